/*
 * Keeps the first-run guide in the settings table and moves the drawer window on and off the
 * screen. The guide's functions read and write "on"/"off" texts and a stage number under the
 * storage lock, and the stage falls back to two success flags while none is stored. The drawer's
 * functions share two remembered windows in the surface state: opening fills both, losing the
 * focus updates one, and closing empties them to hand the keyboard back. Opening must therefore
 * note the window in front before the drawer is shown.
 */
#include "pad_entry/pad_entry.hpp"

#include <charconv>
#include <cmath>

#include "app/texts.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-core/json/document.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-storage/settings.hpp"
#include "process/locks.hpp"
#include "process/log.hpp"
#include "process/ui_locale.hpp"
#include "shell/shell.hpp"
#include "surfaces/spots.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop {
namespace {

// In the first two settings "on" also feeds the fallback stage; in the other four "on" hides that
// part of the guide. An absent text is not the same for each: the quickbar guide and the bar tip
// are then shown, the gallery and the return tip are not.
constexpr std::string_view kFirstSuccessKey = "first_success_v1";
constexpr std::string_view kAfterSuccessTipKey = "after_success_tip_v1";
constexpr std::string_view kQuickbarGuideKey = "quickbar_guide_v2";
constexpr std::string_view kGallerySeenKey = "pad_gallery_seen";
constexpr std::string_view kReturnTipSeenKey = "pad_return_tip_seen";
constexpr std::string_view kBarTipSeenKey = "bar_tip_seen";

namespace pe = pad_entry_error;

constexpr std::string_view kEmptyPadLayout = R"({"version":3,"controls":[],"order":[],"sizes":{}})";
constexpr std::string_view kOneCellFrame = R"({"columns":1,"rows":1})";

storage::StorageResult<bool> has(storage::Database& db, std::string_view key) {
    return OSTREL_TRY_EXPR(storage::read_setting(db, key)).has_value();
}

// Presence decides, not content: a key stored with an empty text is kept as it is.
storage::StorageResult<void> write_if_absent(storage::Database& db, std::string_view key,
                                             std::string_view value) {
    if (OSTREL_TRY_EXPR(has(db, key))) return {};
    return storage::write_setting(db, key, value);
}

// A storage failure with its own sentence.
PadEntryError storage_failed(const storage::StorageError& error) { return pe::Storage{error.display()}; }

// The stored text compared with `wanted`.
PadEntryResult<bool> stored_is(storage::Database& db, std::string_view key, std::string_view wanted) {
    // An absent setting equals no text, so it is neither "on" nor "off" here.
    return OSTREL_TRY_MAP_EXPR(storage_failed, storage::read_setting(db, key)) == wanted;
}

// Accepts one leading plus sign and then digits up to the end of the text. "03" gives 3; "3x"
// stops early, "300" overflows the byte and "4" is past the last stage, so each gives nullopt. A
// minus sign fails because from_chars does not take one for an unsigned type.
std::optional<std::uint8_t> parse_stage(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    std::uint8_t stage = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stage);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || stage > 3)
        return std::nullopt;
    return stage;
}

std::optional<platform::win::Hwnd> foreground(const Surfaces& surfaces) {
    const auto& windows = surfaces.state.windows;
    return windows ? windows->foreground_window() : std::nullopt;
}

// True only when the window service exists, so a caller that got true may use `windows` without
// checking it again.
bool other_program(const Surfaces& surfaces, std::optional<platform::win::Hwnd> window) {
    const auto& windows = surfaces.state.windows;
    return windows && windows->is_other_program_window(window);
}

}  // namespace

// The marker key is tested first and written last, inside one transaction: a failure on the way
// leaves no marker, and the next start runs the whole step again.
storage::StorageResult<void> init_pad_entry_defaults(storage::Database& db) {
    OSTREL_TRY(transaction, db.begin(storage::TransactionMode::Immediate));
    if (OSTREL_TRY_EXPR(has(db, kPadEntryInitializedKey))) return {};
    OSTREL_TRY(basics, has(db, storage::kBrowserBasicsInitializedKey));
    // A file created in this run still counts as old once the browser basics marker is in it.
    const bool is_new = db.was_created() && !basics;
    if (is_new) {
        bool any_layout = false;
        // A layout of an older version also counts, so a library holding only pad_layout_v2 gets
        // neither the empty layout nor the one-cell frame, but still gets the bar and the handle
        // set to "off".
        for (std::string_view key : {"pad_layout_v1", "pad_layout_v2", "pad_layout_v3"})
            any_layout = OSTREL_TRY_EXPR(has(db, key)) || any_layout;
        if (!any_layout) {
            OSTREL_TRY_VOID(storage::write_setting(db, "pad_layout_v3", kEmptyPadLayout));
            OSTREL_TRY_VOID(write_if_absent(db, "pad_frame_v1", kOneCellFrame));
        }
        OSTREL_TRY_VOID(write_if_absent(db, "bar_visible", "off"));
        OSTREL_TRY_VOID(write_if_absent(db, "edge_handle_v1", "off"));
    }
    // "off" means not seen yet, so a new library shows these tips and an older one does not.
    const std::string_view tips = is_new ? "off" : "on";
    OSTREL_TRY_VOID(write_if_absent(db, kGallerySeenKey, tips));
    OSTREL_TRY_VOID(write_if_absent(db, kReturnTipSeenKey, tips));
    OSTREL_TRY_VOID(storage::write_setting(db, kPadEntryInitializedKey, "1"));
    return transaction.commit();
}

// A stored text wins over the flags even when it cannot be read: that is an error, not a reason to
// fall back. Without a stored text, the after-success flag gives 3, the first-success flag alone
// gives 2, and neither gives 0; stage 1 comes only from a stored text.
PadEntryResult<std::uint8_t> read_onboarding_stage(storage::Database& db, LogSink& log) {
    const auto storage_text = [&](storage::StorageError error) -> PadEntryError {
        return pe::Storage{ui_error_from_storage_error(std::move(error), log).message};
    };
    OSTREL_TRY_MAP(stored, storage_text, storage::read_setting(db, kOnboardingStageKey));
    if (stored) {
        if (const auto stage = parse_stage(*stored)) return *stage;
        return std::unexpected(PadEntryError(pe::StageUnreadable{}));
    }
    if (OSTREL_TRY_MAP_EXPR(storage_text, storage::read_setting(db, kAfterSuccessTipKey)) == "on") return 3;
    return OSTREL_TRY_MAP_EXPR(storage_text, storage::read_setting(db, kFirstSuccessKey)) == "on" ? 2 : 0;
}

// The lock is held over the whole run of reads, so the answer is one consistent picture with
// regard to others who take the same lock.
PadEntryResult<PadOnboarding> get_pad_onboarding(core::NamedLock<storage::Database>& storage, LogSink& log) {
    auto db = take_lock(storage);
    PadOnboarding out;
    out.quickbar_guide = !OSTREL_TRY_EXPR(stored_is(*db, kQuickbarGuideKey, "on"));
    out.tip_stage = OSTREL_TRY_EXPR(read_onboarding_stage(*db, log));
    // Each row is the key, the text to compare with, the field to fill and whether to turn the
    // answer round. The bar tip is turned round so that an absent setting shows it; the gallery
    // and the return tip need a stored "off".
    for (auto [key, wanted, member, negate] :
         {std::tuple{kGallerySeenKey, "off", &PadOnboarding::gallery, false},
          std::tuple{kReturnTipSeenKey, "off", &PadOnboarding::return_tip, false},
          std::tuple{kBarTipSeenKey, "on", &PadOnboarding::bar_tip, true},
          std::tuple{kFirstSuccessKey, "on", &PadOnboarding::first_success, false},
          std::tuple{kAfterSuccessTipKey, "on", &PadOnboarding::after_success_tip, false}}) {
        const bool is = OSTREL_TRY_EXPR(stored_is(*db, key, wanted));
        out.*member = negate ? !is : is;
    }
    return out;
}

PadEntryResult<std::uint8_t> advance_pad_onboarding(core::NamedLock<storage::Database>& storage,
                                                    std::uint32_t stage, LogSink& log) {
    // Checked before the cast to one byte, where 256 would become 0 and pass.
    if (stage > 3) return std::unexpected(PadEntryError(pe::CheckStage{}));
    auto db = take_lock(storage);
    // Read and written under the same lock, so two callers cannot both start from the old stage
    // and store the smaller one last. With 2 stored, asking for 1 stores and returns 2.
    const std::uint8_t current = OSTREL_TRY_EXPR(read_onboarding_stage(*db, log));
    const std::uint8_t next = std::max(static_cast<std::uint8_t>(stage), current);
    OSTREL_TRY_MAP_VOID(storage_failed,
                        storage::write_setting(*db, kOnboardingStageKey, std::to_string(next)));
    return next;
}

PadEntryResult<void> dismiss_pad_onboarding(core::NamedLock<storage::Database>& storage,
                                            std::string_view part) {
    std::string_view key;
    if (part == "gallery") key = kGallerySeenKey;
    if (part == "return_tip") key = kReturnTipSeenKey;
    if (part == "bar_tip") key = kBarTipSeenKey;
    if (part == "quickbar") key = kQuickbarGuideKey;
    if (part == "after_success_tip") key = kAfterSuccessTipKey;
    // An unknown name leaves the key empty and is refused before the storage is locked.
    if (key.empty()) return std::unexpected(PadEntryError(pe::NoSuchPart{}));
    OSTREL_TRY_MAP_VOID(storage_failed, storage::write_setting(*take_lock(storage), key, "on"));
    return {};
}

// Puts back the stage, the success flags and the quickbar guide; the gallery, return tip and bar
// tip settings stay as they are.
PadEntryResult<void> reset_onboarding(core::NamedLock<storage::Database>& storage, shell::Shell& shell) {
    {
        // This block releases the storage lock before the event goes out, so a listener that reads
        // the settings does not have to wait for this function.
        auto db = take_lock(storage);
        for (std::string_view key : {kFirstSuccessKey, kAfterSuccessTipKey, kQuickbarGuideKey})
            OSTREL_TRY_MAP_VOID(storage_failed, storage::write_setting(*db, key, "off"));
        OSTREL_TRY_MAP_VOID(storage_failed, storage::write_setting(*db, kOnboardingStageKey, "0"));
    }
    OSTREL_TRY_MAP_VOID(pad_entry_shell_error, shell.emit_all(kOnboardingResetEvent, "null"));
    return {};
}

void remember_outside_foreground(const Surfaces& surfaces, std::string_view label) {
    const auto front = foreground(surfaces);
    const auto own = surfaces.shell.native_handle(label);
    // The named window is itself in front, so there is no outside window to note.
    if (front && front == own) return;
    if (!own && !front) return;
    // When one of our own windows is in front, the earlier note stays, and closing can still go
    // back to it.
    if (other_program(surfaces, front)) *take_lock(surfaces.state.last_outside_foreground) = *front;
}

PadEntryResult<void> open_popup_pad(const Surfaces& surfaces, bool from_hotkey) {
    SurfaceState& state = surfaces.state;
    if (surfaces.shell.has_window("popup")) {
        // Taken before the drawer is shown, since afterwards the drawer itself would be in front.
        // If that window is the drawer or not another program's, both notes are emptied, so that
        // closing does not go back to a window left from an earlier opening.
        auto front = foreground(surfaces);
        if (front == surfaces.shell.native_handle("popup") || !other_program(surfaces, front)) front.reset();
        *take_lock(state.last_outside_foreground) = front;
        *take_lock(state.popup_return_foreground) = front;
    }
    if (!surfaces.shell.has_window("popup")) return std::unexpected(PadEntryError(pe::NoDrawer{}));
    // Must be set before the placement: place_surface and drawer_position are not handed
    // `from_hotkey`, so the shared state carries it.
    state.drawer_from_hotkey = from_hotkey;
    // One read of the settings places the drawer and tells its page where it went.
    const SurfaceSettings settings = load_surface_settings(surfaces);
    place_surface(surfaces, settings, "popup");
    clear_system_backdrop(surfaces, "popup");
    if (const auto& windows = state.windows)
        if (const auto handle = surfaces.shell.native_handle("popup")) windows->set_topmost(*handle, true);
    OSTREL_TRY_MAP_VOID(pad_entry_shell_error, surfaces.shell.show("popup"));
    apply_tool_window_style(surfaces, "popup");
    OSTREL_TRY_MAP_VOID(pad_entry_shell_error, surfaces.shell.set_focus("popup"));
    OSTREL_TRY_MAP(size, pad_entry_shell_error, surfaces.shell.outer_size("popup"));
    // Keeps a size beyond the signed range from turning negative: 4000000000 becomes 2147483647.
    const auto clamp = [](std::uint32_t v) {
        return static_cast<std::int32_t>(std::min<std::uint32_t>(v, 0x7fffffff));
    };
    const DrawerPlacement drawer = drawer_position(surfaces, settings, clamp(size.width), clamp(size.height));
    // The anchor is divided by the window's scale before it goes to the page: 300 at a scale of
    // 1.5 becomes 200. An unknown scale counts as 1.
    const double scale = surfaces.shell.scale_factor("popup").value_or(1.0);
    const double anchor = drawer.anchor / scale;
    // JSON has no infinity or NaN, so an anchor that is not finite is sent as absent.
    const PopupOpened opened{std::string(edge_name(drawer.edge)),
                             std::isfinite(anchor) ? std::optional<double>(anchor) : std::nullopt,
                             from_hotkey};
    OSTREL_TRY_MAP_VOID(
        pad_entry_shell_error,
        surfaces.shell.emit_all(kPopupOpenedEvent, core::json::write_json_document_as(opened)));
    return {};
}

void toggle_popup_pad(const Surfaces& surfaces, bool from_hotkey) {
    if (!surfaces.shell.has_window("popup")) return;
    // A visibility that cannot be read counts as hidden, so the drawer is opened.
    if (surfaces.shell.is_visible("popup").value_or(false)) {
        (void)surfaces.shell.emit_to("popup", kSurfaceCloseRequestedEvent, "null");
        return;
    }
    if (auto opened = open_popup_pad(surfaces, from_hotkey); !opened)
        write_log_line("drawer", opened.error().display());
}

PadEntryResult<void> close_pad(const Surfaces& surfaces) {
    // No drawer window counts as already closed.
    if (!surfaces.shell.has_window("popup")) return {};
    const auto own = surfaces.shell.native_handle("popup");
    // The keyboard is handed back only while the drawer holds it; otherwise the person has already
    // moved to another window, which must not be pulled away from them.
    if (own && foreground(surfaces) == own) {
        // Both notes are emptied, and each lock is released at the end of its own statement,
        // before a window is brought forward. The latest outside window is tried first: opened
        // over A and later left for B, the drawer returns to B, and to A only if B no longer
        // counts as another program's window.
        const auto last = std::exchange(*take_lock(surfaces.state.last_outside_foreground), std::nullopt);
        const auto back = std::exchange(*take_lock(surfaces.state.popup_return_foreground), std::nullopt);
        const auto& windows = surfaces.state.windows;
        if (other_program(surfaces, last))
            (void)windows->bring_to_front(*last);
        else if (other_program(surfaces, back))
            (void)windows->bring_to_front(*back);
    }
    // Hidden last, because hiding the window in front would make Windows choose the next one
    // itself.
    OSTREL_TRY_MAP_VOID(pad_entry_shell_error, surfaces.shell.hide("popup"));
    return {};
}

}  // namespace ostrel::desktop
