/*
 * Seeds and tracks the pad's first-run tips, and opens, toggles and closes the "popup" window. The
 * tip state lives in settings rows: a one-time step writes the starting values, and the calls that
 * take the app lock the storage themselves to read, advance, dismiss or reset them. The window
 * half works on two remembered foreground windows in the shared surface state. Opening sets both,
 * remember_outside_foreground can replace one of them later, and closing uses them to hand the
 * front back to another program.
 */
#include "app/pad_entry.hpp"

#include <charconv>
#include <cmath>

#include "app/ui_locale.hpp"
#include "app/window_events.hpp"
#include "ostrel-core/json/document.hpp"
#include "ostrel-storage/settings.hpp"
#include "process/log.hpp"
#include "surfaces/spots.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop {
namespace {

constexpr std::string_view kFirstSuccessKey = "first_success_v1";
// "on" means done with in this key and the four below; dismiss_pad_onboarding writes it.
constexpr std::string_view kAfterSuccessTipKey = "after_success_tip_v1";
constexpr std::string_view kQuickbarGuideKey = "quickbar_guide_v2";
constexpr std::string_view kGallerySeenKey = "pad_gallery_seen";
constexpr std::string_view kReturnTipSeenKey = "pad_return_tip_seen";
constexpr std::string_view kBarTipSeenKey = "bar_tip_seen";

constexpr std::string_view kStageUnreadable = "처음 안내 상태를 불러오지 못했습니다.";
constexpr std::string_view kCheckStage = "처음 안내 단계를 확인하세요.";
constexpr std::string_view kNoSuchPart = "안내 항목을 찾지 못했습니다";
constexpr std::string_view kNoDrawer = "패드를 찾지 못했습니다";

constexpr std::string_view kEmptyPadLayout = R"({"version":3,"controls":[],"order":[],"sizes":{}})";
constexpr std::string_view kOneCellFrame = R"({"columns":1,"rows":1})";

storage::StorageResult<bool> has(storage::Database& db, std::string_view key) {
    auto value = storage::read_setting(db, key);
    if (!value) return std::unexpected(std::move(value.error()));
    return value->has_value();
}

// Keeps a value that is already stored, whatever it says, so defaults never overwrite a choice.
// The caller's transaction must cover both the check and the write.
storage::StorageResult<void> write_if_absent(storage::Database& db, std::string_view key,
                                             std::string_view value) {
    auto present = has(db, key);
    if (!present) return std::unexpected(std::move(present.error()));
    if (*present) return {};
    return storage::write_setting(db, key, value);
}

// The stored text compared with `wanted`; a storage failure as its display text.
std::expected<bool, std::string> stored_is(storage::Database& db, std::string_view key,
                                           std::string_view wanted) {
    auto value = storage::read_setting(db, key);
    if (!value) return std::unexpected(value.error().display());
    // A missing row is an empty optional, which equals no text, so the answer is false for either
    // "on" or "off".
    return *value == wanted;
}

// Accepts 0 to 3 with at most one leading plus: "2" and "+2" give 2, while "", "+", "-1", "2x",
// "4" and "300" give none. from_chars does not take a plus itself, hence the strip.
std::optional<std::uint8_t> parse_stage(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    std::uint8_t stage = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stage);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || stage > 3)
        return std::nullopt;
    return stage;
}

// None when there is no windows object, just as when no window is in front.
std::optional<platform::win::Hwnd> foreground(const App& app) {
    const auto& windows = app.surfaces.state.windows;
    return windows ? windows->foreground_window() : std::nullopt;
}

// True implies that the windows object exists; close_pad relies on this when it dereferences it.
bool other_program(const App& app, std::optional<platform::win::Hwnd> window) {
    const auto& windows = app.surfaces.state.windows;
    return windows && windows->is_other_program_window(window);
}

}  // namespace

// Runs its work once per database, guarded by the initialized row. That row is written last and in
// the same transaction, and the commit is reached only when each step succeeded, so a failed run
// does not count as done.
storage::StorageResult<void> init_pad_entry_defaults(storage::Database& db) {
    auto transaction = db.begin(storage::TransactionMode::Immediate);
    if (!transaction) return std::unexpected(std::move(transaction.error()));
    auto initialized = has(db, kPadEntryInitializedKey);
    if (!initialized) return std::unexpected(std::move(initialized.error()));
    if (*initialized) return {};
    auto basics = has(db, storage::kBrowserBasicsInitializedKey);
    if (!basics) return std::unexpected(std::move(basics.error()));
    // New means created by this run and without the browser basics row. Whatever writes that row
    // must therefore come after this step, or a fresh database would be treated as an existing
    // one.
    const bool is_new = db.was_created() && !*basics;
    if (is_new) {
        // A layout under any of the three versions blocks the empty one, so a stored pad is not
        // hidden behind a blank layout. The frame default goes with the empty layout and is
        // skipped along with it.
        bool any_layout = false;
        for (std::string_view key : {"pad_layout_v1", "pad_layout_v2", "pad_layout_v3"}) {
            auto present = has(db, key);
            if (!present) return std::unexpected(std::move(present.error()));
            any_layout = any_layout || *present;
        }
        if (!any_layout) {
            if (auto w = storage::write_setting(db, "pad_layout_v3", kEmptyPadLayout); !w) return w;
            if (auto w = write_if_absent(db, "pad_frame_v1", kOneCellFrame); !w) return w;
        }
        if (auto w = write_if_absent(db, "bar_visible", "off"); !w) return w;
        if (auto w = write_if_absent(db, "edge_handle_v1", "off"); !w) return w;
    }
    // A new user gets "off", which get_pad_onboarding reports as a tip to show; an existing user
    // gets "on" and is not shown the gallery or return tip.
    const std::string_view tips = is_new ? "off" : "on";
    if (auto w = write_if_absent(db, kGallerySeenKey, tips); !w) return w;
    if (auto w = write_if_absent(db, kReturnTipSeenKey, tips); !w) return w;
    if (auto w = storage::write_setting(db, kPadEntryInitializedKey, "1"); !w) return w;
    return transaction->commit();
}

// A stored stage wins; without one the stage is derived from the older switches: after-success tip
// "on" gives 3, otherwise first success "on" gives 2, otherwise 0. A stored but unreadable stage
// is an error and does not fall back to the switches. The callers here pass a database they have
// already locked.
std::expected<std::uint8_t, std::string> read_onboarding_stage(storage::Database& db, LogSink& log) {
    const auto storage_text = [&](storage::StorageError error) {
        return std::unexpected(ui_error_from_storage_error(std::move(error), log).message);
    };
    auto stored = storage::read_setting(db, kOnboardingStageKey);
    if (!stored) return storage_text(std::move(stored.error()));
    if (*stored) {
        if (const auto stage = parse_stage(**stored)) return *stage;
        return std::unexpected(std::string(kStageUnreadable));
    }
    auto after_tip = storage::read_setting(db, kAfterSuccessTipKey);
    if (!after_tip) return storage_text(std::move(after_tip.error()));
    if (*after_tip == "on") return 3;
    auto success = storage::read_setting(db, kFirstSuccessKey);
    if (!success) return storage_text(std::move(success.error()));
    return *success == "on" ? 2 : 0;
}

std::expected<PadOnboarding, std::string> get_pad_onboarding(const App& app, LogSink& log) {
    // Held across all the reads, so the flags and the stage belong to the same moment for everyone
    // who uses this lock.
    auto db = take_lock(*app.state.storage);
    PadOnboarding out;
    auto guide_done = stored_is(*db, kQuickbarGuideKey, "on");
    if (!guide_done) return std::unexpected(std::move(guide_done.error()));
    out.quickbar_guide = !*guide_done;
    auto stage = read_onboarding_stage(*db, log);
    if (!stage) return std::unexpected(std::move(stage.error()));
    out.tip_stage = *stage;
    // Each row names the text to compare with, and whether to invert the result. This decides what
    // a missing row means: gallery and return_tip need an explicit "off" and become false, while
    // bar_tip is inverted and becomes true until "on" is stored.
    for (auto [key, wanted, member, negate] :
         {std::tuple{kGallerySeenKey, "off", &PadOnboarding::gallery, false},
          std::tuple{kReturnTipSeenKey, "off", &PadOnboarding::return_tip, false},
          std::tuple{kBarTipSeenKey, "on", &PadOnboarding::bar_tip, true},
          std::tuple{kFirstSuccessKey, "on", &PadOnboarding::first_success, false},
          std::tuple{kAfterSuccessTipKey, "on", &PadOnboarding::after_success_tip, false}}) {
        auto is = stored_is(*db, key, wanted);
        if (!is) return std::unexpected(std::move(is.error()));
        out.*member = negate ? !*is : *is;
    }
    return out;
}

std::expected<std::uint8_t, std::string> advance_pad_onboarding(const App& app, std::uint32_t stage,
                                                                LogSink& log) {
    // Checked before the narrowing to eight bits below, where 256 would turn into 0 and pass as a
    // valid stage.
    if (stage > 3) return std::unexpected(std::string(kCheckStage));
    auto db = take_lock(*app.state.storage);
    auto current = read_onboarding_stage(*db, log);
    if (!current) return std::unexpected(std::move(current.error()));
    // The stage never moves back here: asking for 1 when 2 is stored writes and returns 2. Reading
    // and writing under one lock keeps two callers from undoing each other's step.
    const std::uint8_t next = std::max(static_cast<std::uint8_t>(stage), *current);
    if (auto written = storage::write_setting(*db, kOnboardingStageKey, std::to_string(next)); !written)
        return std::unexpected(written.error().display());
    return next;
}

std::expected<void, std::string> dismiss_pad_onboarding(const App& app, std::string_view part) {
    std::string_view key;
    if (part == "gallery") key = kGallerySeenKey;
    if (part == "return_tip") key = kReturnTipSeenKey;
    if (part == "bar_tip") key = kBarTipSeenKey;
    if (part == "quickbar") key = kQuickbarGuideKey;
    if (part == "after_success_tip") key = kAfterSuccessTipKey;
    // An unknown part leaves the key empty and is refused before anything is written.
    if (key.empty()) return std::unexpected(std::string(kNoSuchPart));
    if (auto written = storage::write_setting(*take_lock(*app.state.storage), key, "on"); !written)
        return std::unexpected(written.error().display());
    return {};
}

// Clears first success, the after-success tip, the quickbar guide and the stage; the gallery,
// return and bar tips keep their state. The first failed write ends the call, and no event is
// sent.
std::expected<void, std::string> reset_onboarding(const App& app) {
    {
        auto db = take_lock(*app.state.storage);
        for (std::string_view key : {kFirstSuccessKey, kAfterSuccessTipKey, kQuickbarGuideKey})
            if (auto written = storage::write_setting(*db, key, "off"); !written)
                return std::unexpected(written.error().display());
        // The explicit "0" is needed because a stored stage takes precedence over the switches
        // cleared above.
        if (auto written = storage::write_setting(*db, kOnboardingStageKey, "0"); !written)
            return std::unexpected(written.error().display());
    }
    // Sent after the block has released the storage lock, so a receiver that reads the settings
    // need not wait for this call.
    if (auto sent = app.shell.emit_all(kOnboardingResetEvent, "null"); !sent)
        return std::unexpected(sent.error().message);
    return {};
}

// Records the front window only if it belongs to another program. When the labelled window itself
// or another of the program's windows is in front, the earlier value stays.
void remember_outside_foreground(const App& app, std::string_view label) {
    const auto front = foreground(app);
    const auto own = app.shell.native_handle(label);
    if (front && front == own) return;
    if (!own && !front) return;
    if (other_program(app, front)) *take_lock(app.surfaces.state.last_outside_foreground) = *front;
}

std::expected<void, std::string> open_popup_pad(const App& app, bool from_hotkey) {
    SurfaceState& floating = app.surfaces.state;
    if (app.shell.has_window("popup")) {
        // Read before the popup is shown and focused, since afterwards the popup itself would be
        // in front. A front window that is the popup or not another program's is stored as none,
        // which also clears what an earlier opening left.
        auto front = foreground(app);
        if (front == app.shell.native_handle("popup") || !other_program(app, front)) front.reset();
        *take_lock(floating.last_outside_foreground) = front;
        *take_lock(floating.popup_return_foreground) = front;
    }
    if (!app.shell.has_window("popup")) return std::unexpected(std::string(kNoDrawer));
    floating.drawer_from_hotkey = from_hotkey;
    place_surface(app.surfaces, "popup");
    clear_system_backdrop(app.surfaces, "popup");
    if (const auto& windows = floating.windows)
        if (const auto handle = app.shell.native_handle("popup")) windows->set_topmost(*handle, true);
    if (auto shown = app.shell.show("popup"); !shown) return std::unexpected(shown.error().message);
    apply_tool_window_style(app.surfaces, "popup");
    if (auto focused = app.shell.set_focus("popup"); !focused)
        return std::unexpected(focused.error().message);
    const auto size = app.shell.outer_size("popup");
    if (!size) return std::unexpected(size.error().message);
    const auto clamp = [](std::uint32_t v) {
        // Caps the value so the cast cannot turn negative: 4294967295 becomes 2147483647.
        return static_cast<std::int32_t>(std::min<std::uint32_t>(v, 0x7fffffff));
    };
    const DrawerPlacement drawer = drawer_position(app.surfaces, clamp(size->width), clamp(size->height));
    const double scale = app.shell.scale_factor("popup").value_or(1.0);
    // Divides the anchor by the window's scale, so 300 at scale 1.5 is sent as 200. An unknown
    // scale counts as 1, and a result that is not finite, as from a scale of 0, leaves the anchor
    // empty.
    const double anchor = drawer.anchor / scale;
    const PopupOpened opened{std::string(edge_name(drawer.edge)),
                             std::isfinite(anchor) ? std::optional<double>(anchor) : std::nullopt,
                             from_hotkey};
    if (auto sent = app.shell.emit_all(kPopupOpenedEvent, core::json::write_json_document_as(opened)); !sent)
        return std::unexpected(sent.error().message);
    return {};
}

void toggle_popup_pad(const App& app, bool from_hotkey) {
    if (!app.shell.has_window("popup")) return;
    // A visible popup is only asked to close through an event, not hidden here. Unknown visibility
    // counts as hidden and leads to opening.
    if (app.shell.is_visible("popup").value_or(false)) {
        (void)app.shell.emit_to("popup", kSurfaceCloseRequestedEvent, "null");
        return;
    }
    if (auto opened = open_popup_pad(app, from_hotkey); !opened) write_log_line("drawer", opened.error());
}

std::expected<void, std::string> close_pad(const App& app) {
    if (!app.shell.has_window("popup")) return {};
    const auto own = app.shell.native_handle("popup");
    // The front is handed over only while the popup holds it. If the user has already moved to
    // another window, that window keeps the front and both remembered values stay.
    if (own && foreground(app) == own) {
        // Each exchange reads and empties its slot under one lock, so a window is used for one
        // return only.
        const auto last = std::exchange(*take_lock(app.surfaces.state.last_outside_foreground), std::nullopt);
        const auto back = std::exchange(*take_lock(app.surfaces.state.popup_return_foreground), std::nullopt);
        const auto& windows = app.surfaces.state.windows;
        // The later window is preferred. If the pad opened over A and B was recorded since, B
        // comes forward, or A if B no longer counts as another program's window. This happens
        // before the hide, because hiding the active window lets Windows pick the next one itself.
        if (other_program(app, last))
            (void)windows->bring_to_front(*last);
        else if (other_program(app, back))
            (void)windows->bring_to_front(*back);
    }
    if (auto hidden = app.shell.hide("popup"); !hidden) return std::unexpected(hidden.error().message);
    return {};
}

}  // namespace ostrel::desktop
