#pragma once
// The quick-access bar: its options (size and position lock) and its pinning in the settings, its
// summon and collapse, and showing it without the keyboard. A summon remembers the window in front and
// gives the bar the keyboard; a collapse hands the foreground back when the bar still has it, and hides
// the bar. While the bar is summoned or collapsed the edge handle leaves its window alone.
#include <string_view>

#include "codecs/bar_records.hpp"
#include "codecs/log_sink.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-storage/database.hpp"
#include "surfaces/surface_state.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kQuickbarOptionsKey = "quickbar_options_v1";
inline constexpr std::string_view kBarSummonedEvent = "ostrel://bar-summoned";
inline constexpr std::string_view kBarCollapsedEvent = "ostrel://bar-collapsed";
inline constexpr std::string_view kQuickbarOptionsEvent = "ostrel://quickbar-options";
inline constexpr std::string_view kQuickbarPinnedEvent = "ostrel://quickbar-pinned";

// Only these sizes are valid.
bool is_quickbar_size(std::uint8_t size);

// The stored options; absent: the defaults. A text that does not read, or a size outside 32, 40, 48,
// is refused with its sentence; a storage failure with the storage one. The caller holds the lock.
std::expected<QuickbarOptions, UiError> read_quickbar_options(storage::Database& db, LogSink& log);
std::expected<QuickbarOptions, UiError> load_quickbar_options(const Surfaces& surfaces, LogSink& log);
// Whether the bar's position is locked; false when the options cannot be read.
bool load_quickbar_position_locked(const Surfaces& surfaces);
// Stores valid options and tells every window; a locked position ends a drag under way and puts the
// bar back on its spot.
std::expected<QuickbarOptions, UiError> save_quickbar_options(const Surfaces& surfaces,
                                                              const QuickbarOptions& options, LogSink& log);
// Stores the pinning and tells every window, then brings the edge handle in line; a failed write sends
// nothing.
std::expected<void, UiError> save_quickbar_pinned(const Surfaces& surfaces, bool on, LogSink& log);

// Collapses the bar when it is shown, else summons it: placed, shown, styled, taking the keyboard.
void summon_or_collapse_bar(const Surfaces& surfaces);
// Collapses the bar: marks it collapsed, tells its page, gives the foreground back to the window the
// summon remembered when the bar is in front, makes it non-activating and hides it.
void collapse_bar(const Surfaces& surfaces);
// Shows a hidden bar where the person is, without the keyboard and without touching the flags.
void show_bar_window(const Surfaces& surfaces);

}  // namespace ostrel::desktop
