#pragma once
// The pad's commands. Each runs its store operation on the blocking pool under the `storage` lock,
// and a setter that succeeds tells every window, the caller's included, with
// ostrel://pad-layout-changed (payload null) once the lock is released and before it replies; a
// refused call stores nothing and tells no one.
//   get_pad_layout                                  the layout with its positions
//   save_pad_layout {layout, expectedPlacement}     saves while the stored placement is the expected
//                                                   one, else `pad_layout_conflict`
//   save_pad_control_appearance {control, appearance, add?}
//                                                   one control's decoration; with add, the control too
//   get_quickbar_layout / set_quickbar_layout {layout?}
//                                                   the bar's selection, null when it follows the pad
//   get_pad_frame / set_pad_frame {frame, expected} the frame, grown to fit on a read; a set compares
//                                                   the expected frame (`pad_frame_conflict`)
//   get_pad_columns / set_pad_columns {columns}     the column count, 2 to 6, 4 when none is stored
#include <span>
#include <string_view>

#include "commands/command_table.hpp"

namespace ostrel::desktop::commands {

inline constexpr std::string_view kPadLayoutChangedEvent = "ostrel://pad-layout-changed";

std::span<const CommandRow> pad_commands();

}  // namespace ostrel::desktop::commands
