/*
 * Stores the quick bar's options and pinned flag, and shows, summons and collapses its window.
 * Each save writes under the storage lock, lets it go, and then tells the pages and adjusts the
 * surfaces. A summon remembers the window in front and gives the bar the keyboard; the matching
 * collapse hands the foreground back. The plain show does neither and leaves the summoned and
 * collapsed flags alone.
 */
#include "app/bar.hpp"

#include "ostrel-core/json/document.hpp"
#include "ostrel-storage/settings.hpp"
#include "process/log.hpp"
#include "surfaces/panel_visibility.hpp"
#include "surfaces/spots.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop {
namespace {

constexpr std::string_view kCheckSize = "빠른 실행바 크기를 확인하세요.";
constexpr std::string_view kCouldNotLoad = "빠른 실행바 설정을 불러오지 못했습니다.";

// A failed visibility query counts as hidden, so a summon then goes on to show the bar.
bool visible(const App& app, std::string_view label) { return app.shell.is_visible(label).value_or(false); }

}  // namespace

// These three sizes are the whole set, not a range: 36 is refused. Both the read and the save
// check against it.
bool is_quickbar_size(std::uint8_t size) { return size == 32 || size == 40 || size == 48; }

// The caller holds the storage lock. A missing row gives the default options, while a failed read,
// an unreadable document and a size outside the set each give an error.
std::expected<QuickbarOptions, UiError> read_quickbar_options(storage::Database& db, LogSink& log) {
    auto stored = storage::read_setting(db, kQuickbarOptionsKey);
    if (!stored) return storage_failure(std::move(stored.error()), log);
    if (!*stored) return QuickbarOptions{};
    auto options = core::json::read_json_document_as<QuickbarOptions>(**stored);
    if (!options) return refuse(kCouldNotLoad);
    if (!is_quickbar_size(options->size)) return refuse(kCheckSize);
    return *options;
}

std::expected<QuickbarOptions, UiError> load_quickbar_options(const App& app, LogSink& log) {
    // The temporary lock lives to the end of the full expression, so it covers the whole read.
    return read_quickbar_options(*take_lock(*app.state.storage), log);
}

// Any load error counts as not locked; the caller sees no failure.
bool load_quickbar_position_locked(const App& app) {
    FileLog log;
    const auto options = load_quickbar_options(app, log);
    return options && options->position_locked;
}

std::expected<QuickbarOptions, UiError> save_quickbar_options(const App& app, const QuickbarOptions& options,
                                                              LogSink& log) {
    // Checked before the write, so a refused size leaves the stored row as it was.
    if (!is_quickbar_size(options.size)) return refuse(kCheckSize);
    const std::string json = core::json::write_json_document_as(options);
    {
        auto db = take_lock(*app.state.storage);
        if (auto written = storage::write_setting(*db, kQuickbarOptionsKey, json); !written)
            return storage_failure(std::move(written.error()), log);
    }
    // Only a locked position places the bar again here; saving an unlocked one makes no surface
    // call.
    if (options.position_locked) {
        app.surfaces.state.release_surface("bar");
        place_surface(app.surfaces, "bar");
    }
    (void)app.shell.emit_all(kQuickbarOptionsEvent, json);
    return options;
}

std::expected<void, UiError> save_quickbar_pinned(const App& app, bool on, LogSink& log) {
    // The edge handle follows what this write leaves, read in the same hold of the lock.
    SurfaceSettings settings;
    {
        auto db = take_lock(*app.state.storage);
        // The row holds on or off, while the event below carries the JSON values true or false.
        if (auto written = storage::write_setting(*db, kQuickbarPinnedKey, on ? "on" : "off"); !written)
            return storage_failure(std::move(written.error()), log);
        settings = read_surface_settings(*db);
    }
    (void)app.shell.emit_all(kQuickbarPinnedEvent, on ? "true" : "false");
    update_edge_handle(app.surfaces, settings);
    return {};
}

void summon_or_collapse_bar(const App& app) {
    if (!app.shell.has_window("bar")) return;
    if (visible(app, "bar")) return collapse_bar(app);
    SurfaceState& floating = app.surfaces.state;
    const auto& windows = floating.windows;
    const auto bar = app.shell.native_handle("bar");
    // The bar itself is never remembered, or a collapse would try to give the foreground back to
    // the window it is hiding.
    if (const auto front = windows ? windows->foreground_window() : std::nullopt; front && front != bar)
        *take_lock(floating.bar_return_foreground) = *front;
    floating.bar_collapsed = false;
    floating.bar_summoned = true;
    place_surface(app.surfaces, "bar");
    (void)app.shell.show("bar");
    prepare_surface_window(app.surfaces, "bar");
    // The summoned bar takes the keyboard.
    if (windows && bar) windows->clear_no_activate(*bar);
    (void)app.shell.set_focus("bar");
    (void)app.shell.emit_to("bar", kBarSummonedEvent, "null");
}

void collapse_bar(const App& app) {
    SurfaceState& floating = app.surfaces.state;
    // Set before the window check, so a collapse counts even when there is no bar window.
    floating.bar_collapsed = true;
    if (!app.shell.has_window("bar")) return;
    (void)app.shell.emit_to("bar", kBarCollapsedEvent, "null");
    floating.bar_summoned = false;
    // Takes the handle and empties the field in one hold of the lock, so a remembered window
    // serves one collapse at most.
    const auto remembered = std::exchange(*take_lock(floating.bar_return_foreground), std::nullopt);
    const auto& windows = floating.windows;
    const auto bar = app.shell.native_handle("bar");
    // The foreground goes back only while the bar still has it; if the user has moved to another
    // window, that one keeps it. The remembered window may have closed since the summon, hence the
    // exists test. This has to come before the hide, which takes the bar out of the foreground.
    if (windows && remembered && bar && windows->foreground_window() == *bar && windows->exists(*remembered))
        (void)windows->bring_to_front(*remembered);
    // Takes back the clear_no_activate of a summon, so the next plain show starts from a bar that
    // does not activate.
    set_no_activate(app.surfaces, "bar");
    (void)app.shell.hide("bar");
}

void show_bar_window(const App& app) {
    if (!app.shell.has_window("bar") || visible(app, "bar")) return;
    place_bar_for_show(app.surfaces, load_quickbar_position_locked(app));
    (void)app.shell.show("bar");
    prepare_surface_window(app.surfaces, "bar");
}

}  // namespace ostrel::desktop
