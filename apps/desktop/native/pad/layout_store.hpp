#pragma once
// The pad's layout, its key positions, its control decorations and the quick-access bar's selection
// in the settings store. Every operation takes the open library, which the caller holds under the
// `storage` lock for the whole operation, and the log its storage failures go to; it answers a record
// or the UiError the page shows. Loading never writes; a refused operation writes nothing.
//
//   pad_layout_v3        the layout, always without positions
//   pad_positions_v1     {fingerprint, positions}: used only while the fingerprint matches the layout's
//   pad_layout_v2/_v1    older forms, read while pad_layout_v3 is absent, upgraded on every read and
//                        stored in the current form by the next save
//   quickbar_layout_v1   the bar's selection, or the text null
//
// Windows that edit the pad at once are kept apart by the placement each save expects: a save based on
// a placement that has since moved on is refused with the code `pad_layout_conflict`. Skills the
// library keeps but does not show keep their place in the order, on the grid and on the bar, although
// no page ever sends them back.
#include <optional>
#include <string_view>
#include <vector>

#include "codecs/log_sink.hpp"
#include "ostrel-storage/database.hpp"
#include "pad/layout_model.hpp"

namespace ostrel::desktop::pad {

inline constexpr std::string_view kPadLayoutKey = "pad_layout_v3";
inline constexpr std::string_view kPadPositionsKey = "pad_positions_v1";
inline constexpr std::string_view kPadLayoutV2Key = "pad_layout_v2";
inline constexpr std::string_view kPadLayoutV1Key = "pad_layout_v1";
inline constexpr std::string_view kQuickbarLayoutKey = "quickbar_layout_v1";

// The stored layout with its positions; an older or missing one upgraded, with every control and
// saved skill completed into its order.
PadResult<PadLayout> load_pad_layout(storage::Database& db, LogSink& log);

// Saves `next` when the stored placement equals `expected`, carrying the stored look and the hidden
// skills over, and taking the controls it drops off the bar in the same transaction.
PadResult<PadLayout> save_pad_placement(storage::Database& db, LogSink& log, PadPlacement next,
                                        const PadPlacement& expected);

// Sets one control's decoration; with `add`, also puts the control on the pad, after every saved skill
// the order does not hold yet. No expected value: the last writer wins.
PadResult<PadLayout> set_pad_control_decoration(storage::Database& db, LogSink& log, std::string_view control,
                                                PadDecoration decoration, bool add);

PadResult<std::optional<QuickbarLayout>> load_quickbar_layout(storage::Database& db, LogSink& log);
// Stores the selection (none: the bar follows the pad) with the hidden skills it had put back.
PadResult<std::optional<QuickbarLayout>> save_quickbar_layout(storage::Database& db, LogSink& log,
                                                              std::optional<QuickbarLayout> selection);

// Checks the layout, then writes it, its positions and, when given, the bar's ids in one transaction.
PadResult<void> store_pad_layout(storage::Database& db, LogSink& log, const PadLayout& layout,
                                 const std::optional<std::vector<std::string>>& bar_ids);

}  // namespace ostrel::desktop::pad
