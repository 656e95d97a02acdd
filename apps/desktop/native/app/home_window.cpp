/*
 * Opens, fits and closes the home window and delivers intents to its page. Opening and closing are
 * dispatched to the shell's main context, where a missing window is created, fitted and themed
 * before it is shown and focused. An intent is sent as an event if the page has reported ready;
 * otherwise it waits in the window's locked state until take_pending_main_intent collects it. That
 * call also marks the page ready, so a page has to make it before it can receive intent events.
 */
#include "app/home_window.hpp"

#include <algorithm>
#include <boost/asio/dispatch.hpp>

#include "app/app.hpp"
#include "app/platform_services.hpp"
#include "app/theme.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/support/overloaded.hpp"
#include "process/log.hpp"
#include "shell/pixels.hpp"

namespace ostrel::desktop {
namespace {

constexpr std::string_view kMainLabel = "main";

// The event table is indexed by the variant's index, so a new intent without an entry would read
// past its end. The check covers the length only; the order must match the variant by hand.
static_assert(std::size(kMainIntentEvents) == std::variant_size_v<MainIntent>);

using shell::scaled;

// Plain unsigned subtraction would wrap: 5 - 8 gives a huge number, where this gives 0.
std::uint64_t minus_to_zero(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; }

// The pointer reaches into the shell's own context; it is null when no window is defined under the
// main label.
const config::WindowDefinition* main_definition(const shell::Shell& shell) {
    const auto& windows = shell.context().windows;
    auto it = std::ranges::find(windows, kMainLabel, &config::WindowDefinition::label);
    return it == windows.end() ? nullptr : &*it;
}

void fit_to_screen(shell::Shell& shell, const config::WindowDefinition& definition) {
    // The monitor is wrapped twice: the query can fail, or succeed and name no monitor.
    auto monitor = shell.current_monitor(kMainLabel);
    auto inner = shell.inner_size(kMainLabel);
    auto outer = shell.outer_size(kMainLabel);
    // Without them the window keeps its configured size and place.
    if (!monitor || !*monitor || !inner || !outer) return;
    const HomeWindowFit fit = fit_home_window(definition, **monitor, *inner, *outer);
    (void)shell.set_min_inner_size(kMainLabel, fit.min_inner);
    (void)shell.set_inner_size(kMainLabel, fit.inner);
    (void)shell.set_outer_position(kMainLabel, fit.position);
}

void open_on_main_thread(const Home& home, std::optional<MainIntent> intent) {
    shell::Shell& shell = home.shell;
    if (!shell.has_window(kMainLabel)) {
        const config::WindowDefinition* definition = main_definition(shell);
        if (!definition) return;
        {
            // A new page takes its start intent afresh; one kept for a former window goes.
            auto state = take_lock(home.window.state);
            // Reset before the window is created, because the new page may collect its intent as
            // soon as it exists. A later reset could wipe the ready flag it had just set, and
            // intents would then wait for a collection that had already happened.
            state->ready = false;
            state->pending.reset();
        }
        // On failure the intent is dropped along with the open.
        if (auto made = shell.create_window(*definition); !made) {
            write_log_line("home", "not made: " + made.error().message());
            return;
        }
        fit_to_screen(shell, *definition);
        apply_theme_to_windows(shell, read_stored_theme(home.storage));
        apply_window_icons(home, kMainLabel);
    }
    // An existing window keeps its size and place.
    (void)shell.show(kMainLabel);
    (void)shell.unminimize(kMainLabel);
    (void)shell.set_focus(kMainLabel);
    if (!intent) return;
    {
        // The ready test and the store share one hold of the lock, so an intent cannot slip in
        // just after the page has collected and be left behind. A newer intent replaces one still
        // waiting. The event is sent after the lock is released.
        auto state = take_lock(home.window.state);
        if (!state->ready) {
            state->pending = std::move(intent);
            return;
        }
    }
    (void)shell.emit_all(main_intent_event(*intent), main_intent_payload_json(*intent));
}

}  // namespace

std::string_view main_intent_kind(const MainIntent& intent) { return kMainIntentKinds[intent.index()]; }

std::string_view main_intent_event(const MainIntent& intent) { return kMainIntentEvents[intent.index()]; }

// The result is a JSON text, so an editor id is quoted and escaped: a"b becomes "a\"b". Intents
// without data give null.
std::string main_intent_payload_json(const MainIntent& intent) {
    return std::visit(core::Overloaded{
                          [](const intent::Create& c) { return std::string(c.open ? "\"open\"" : "null"); },
                          [](const intent::Editor& e) {
                              std::string out;
                              core::json::append_json_string(out, e.id);
                              return out;
                          },
                          [](const auto&) { return std::string("null"); },
                      },
                      intent);
}

// Works in physical pixels. Take a work area of 1920x1040 at 0,0, a frame of 16x40 and a scaled
// definition of 1800x1200. The room inside the frame is 1904x1000, so the inner size becomes
// 1800x1000. The outer size is then 1816x1040, which centres at x = 104 / 2 = 52 and y = 0.
HomeWindowFit fit_home_window(const config::WindowDefinition& definition, const shell::MonitorInfo& monitor,
                              shell::PhysicalSize inner, shell::PhysicalSize outer) {
    const double s = monitor.scale_factor;
    const shell::ScreenRect& work = monitor.work_area;
    const std::uint64_t frame_w = minus_to_zero(outer.width, inner.width);
    const std::uint64_t frame_h = minus_to_zero(outer.height, inner.height);
    // At least 1, so a frame as large as the work area does not lead to a zero size.
    const std::uint64_t avail_w = std::max<std::uint64_t>(minus_to_zero(work.width, frame_w), 1);
    const std::uint64_t avail_h = std::max<std::uint64_t>(minus_to_zero(work.height, frame_h), 1);
    // Without a configured minimum, the configured width serves as the minimum.
    const double min_width = definition.min_size ? definition.min_size->width : definition.size.width;
    const auto w =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(scaled(definition.size.width, s), avail_w));
    const auto h =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(scaled(definition.size.height, s), avail_h));
    const auto mw = static_cast<std::uint32_t>(std::min<std::uint64_t>(scaled(min_width, s), avail_w));
    // A monitor left of the primary one has a negative left edge, so the sum is signed: -1920 + 52
    // = -1868. A window wider than the work area gets offset 0 and starts at its left edge.
    const std::int64_t x =
        std::int64_t{work.left} + static_cast<std::int64_t>(minus_to_zero(work.width, w + frame_w) / 2);
    const std::int64_t y =
        std::int64_t{work.top} + static_cast<std::int64_t>(minus_to_zero(work.height, h + frame_h) / 2);
    // The minimum height is the opening height itself; only the width can be made smaller than at
    // the start.
    return {{mw, h}, {w, h}, {shell::saturate_i32(x), shell::saturate_i32(y)}};
}

void open_main_window_with_intent(const Home& home, std::optional<MainIntent> intent) {
    // Dispatch runs the handler at once when already on the main context and queues it otherwise.
    // The handler therefore owns copies of home and the intent, as the caller may have returned by
    // then.
    boost::asio::dispatch(home.shell.main_context(), [home, intent = std::move(intent)]() mutable {
        open_on_main_thread(home, std::move(intent));
    });
}

// A second call finds nothing, since the first empties the slot.
std::optional<MainIntent> take_pending_main_intent(HomeWindow& home) {
    auto state = take_lock(home.state);
    state->ready = true;
    return std::exchange(state->pending, std::nullopt);
}

void dismiss_main_window(const Home& home) {
    boost::asio::dispatch(home.shell.main_context(), [home] {
        if (!home.shell.has_window(kMainLabel)) return;
        // Cleared before the destroy, so the closing page no longer counts as listening.
        take_lock(home.window.state)->ready = false;
        (void)home.shell.destroy(kMainLabel);
    });
}

void apply_window_icons(const Home& home, std::string_view label) {
    if (!home.shell.native_handle(label)) return;
    // A failed scale query falls back to 1.0, so the icons are still set.
    const double scale = home.shell.scale_factor(label).value_or(1.0);
    home.platform.set_window_icons(home.shell, label, scale);
}

void on_second_instance(const Home& home, const std::vector<std::string>& argv, const std::string& /*cwd*/) {
    if (has_autostart_argument(argv)) return;  // a start at sign-in while the program runs
    open_main_window_with_intent(home);
}

}  // namespace ostrel::desktop
