/*
 * Stores the bar's options and pinning, and moves its window between hidden, shown and summoned.
 * Both saves write under the storage lock and tell the windows only after letting it go, so a
 * failed write is not announced. Summon and collapse are a pair sharing SurfaceState: the summon
 * leaves the window to return to in bar_return_foreground, and the collapse takes it out again.
 */
#include "bar/bar.hpp"

#include "app/texts.hpp"

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-storage/settings.hpp"
#include "process/locks.hpp"
#include "process/log.hpp"
#include "shell/shell.hpp"
#include "surfaces/panel_visibility.hpp"
#include "surfaces/spots.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop {
namespace {

constexpr std::string_view kCheckSize = app_texts::kBarSizeInvalid;
constexpr std::string_view kCouldNotLoad = app_texts::kBarOptionsUnreadable;

// A visibility the shell cannot tell counts as hidden, so the bar is shown rather than collapsed.
bool visible(const Surfaces& surfaces, std::string_view label) {
    return surfaces.shell.is_visible(label).value_or(false);
}

}  // namespace

bool is_quickbar_size(std::uint8_t size) { return size == 32 || size == 40 || size == 48; }

std::expected<QuickbarOptions, UiError> read_quickbar_options(storage::Database& db, LogSink& log) {
    const auto to_ui_error = [&](storage::StorageError error) {
        return ui_error_from_storage_error(std::move(error), log);
    };
    OSTREL_TRY_MAP(stored, to_ui_error, storage::read_setting(db, kQuickbarOptionsKey));
    if (!stored) return QuickbarOptions{};
    auto options = core::json::read_json_document_as<QuickbarOptions>(*stored);
    if (!options) return refuse(row_of(app_texts::kTextRows, kCouldNotLoad));
    // Parsing alone does not limit the size: a stored 36 reads well as a number and is refused
    // only here.
    if (!is_quickbar_size(options->size)) return refuse(row_of(app_texts::kTextRows, kCheckSize));
    return *options;
}

std::expected<QuickbarOptions, UiError> load_quickbar_options(const Surfaces& surfaces, LogSink& log) {
    return read_quickbar_options(*take_lock(surfaces.storage), log);
}

bool load_quickbar_position_locked(const Surfaces& surfaces) {
    FileLog log;
    const auto options = load_quickbar_options(surfaces, log);
    return options && options->position_locked;
}

std::expected<QuickbarOptions, UiError> save_quickbar_options(const Surfaces& surfaces,
                                                              const QuickbarOptions& options, LogSink& log) {
    if (!is_quickbar_size(options.size)) return refuse(row_of(app_texts::kTextRows, kCheckSize));
    // The same text is stored and sent, so the windows hear exactly what the settings hold.
    const std::string json = core::json::write_json_document_as(options);
    {
        auto db = take_lock(surfaces.storage);
        OSTREL_TRY_MAP_VOID(from_storage(log), storage::write_setting(*db, kQuickbarOptionsKey, json));
    }
    // The drag ends before the bar is placed; in the other order a drag still under way could pull
    // it off its spot again. Unlocking moves nothing.
    if (options.position_locked) {
        surfaces.state.release_surface("bar");
        place_surface(surfaces, "bar");
    }
    (void)surfaces.shell.emit_all(kQuickbarOptionsEvent, json);
    return options;
}

std::expected<void, UiError> save_quickbar_pinned(const Surfaces& surfaces, bool on, LogSink& log) {
    // The edge handle follows what this write leaves, read in the same hold of the lock.
    SurfaceSettings settings;
    {
        auto db = take_lock(surfaces.storage);
        OSTREL_TRY_MAP_VOID(from_storage(log),
                            storage::write_setting(*db, kQuickbarPinnedKey, on ? "on" : "off"));
        settings = read_surface_settings(*db);
    }
    (void)surfaces.shell.emit_all(kQuickbarPinnedEvent, on ? "true" : "false");
    update_edge_handle(surfaces, settings);
    return {};
}

void summon_or_collapse_bar(const Surfaces& surfaces) {
    if (!surfaces.shell.has_window("bar")) return;
    // A bar shown by show_bar_window counts too, so the first press collapses it although it was
    // never summoned.
    if (visible(surfaces, "bar")) return collapse_bar(surfaces);
    SurfaceState& state = surfaces.state;
    const auto& windows = state.windows;
    const auto bar = surfaces.shell.native_handle("bar");
    // Read before the bar is shown, since afterwards the bar itself would be in front. The bar is
    // never remembered as its own return window.
    if (const auto front = windows ? windows->foreground_window() : std::nullopt; front && front != bar)
        *take_lock(state.bar_return_foreground) = *front;
    // Both flags are set before the window is touched, so the edge handle already leaves it alone
    // while it is placed and shown.
    state.bar_collapsed = false;
    state.bar_summoned = true;
    place_surface(surfaces, "bar");
    (void)surfaces.shell.show("bar");
    prepare_surface_window(surfaces, "bar");
    // The summoned bar takes the keyboard.
    if (windows && bar) windows->clear_no_activate(*bar);
    (void)surfaces.shell.set_focus("bar");
    (void)surfaces.shell.emit_to("bar", kBarSummonedEvent, "null");
}

void collapse_bar(const Surfaces& surfaces) {
    SurfaceState& state = surfaces.state;
    // Set ahead of the window check, so the collapse is recorded even when there is no bar window.
    state.bar_collapsed = true;
    if (!surfaces.shell.has_window("bar")) return;
    (void)surfaces.shell.emit_to("bar", kBarCollapsedEvent, "null");
    state.bar_summoned = false;
    // Taken and cleared in one step, so a remembered window serves one collapse only.
    const auto remembered = std::exchange(*take_lock(state.bar_return_foreground), std::nullopt);
    const auto& windows = state.windows;
    const auto bar = surfaces.shell.native_handle("bar");
    // Must come before the hide, while the bar can still be the foreground window. Summoned over
    // A, then B clicked: B is in front, not the bar, so A is not pulled forward. The remembered
    // window may also have closed meanwhile.
    if (windows && remembered && bar && windows->foreground_window() == *bar && windows->exists(*remembered))
        (void)windows->bring_to_front(*remembered);
    // Undoes the summon's clear_no_activate, so a later show_bar_window does not find a bar that
    // takes the keyboard.
    set_no_activate(surfaces, "bar");
    (void)surfaces.shell.hide("bar");
}

void show_bar_window(const Surfaces& surfaces) {
    if (!surfaces.shell.has_window("bar") || visible(surfaces, "bar")) return;
    // Placed before it is shown, so it does not appear at its former place first.
    place_bar_for_show(surfaces, load_quickbar_position_locked(surfaces));
    (void)surfaces.shell.show("bar");
    prepare_surface_window(surfaces, "bar");
}

}  // namespace ostrel::desktop
