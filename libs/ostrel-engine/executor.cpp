/*
 * Runs a single action by visiting its variant with one overload per kind, each calling the
 * platform operations, the tab set lookup or the browser commands from the run context. Checks
 * that need no platform come first, so a refused action has caused no effect. Steps that depend on
 * each other run in sequence and the first failure is returned at once. Success is an empty
 * optional, except for browser commands, which hand back their result inside it.
 */
#include "ostrel-engine/executor.hpp"

#include <optional>
#include <string>
#include <vector>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/web_address.hpp"
#include "ostrel-core/validation/action_validation.hpp"

namespace ostrel::engine {
namespace {

namespace act = core::action;
using Done = std::optional<BrowserCommandResult>;

// A platform result as the executor's: done, or the platform error as `Platform`.
ActionResult done_or_error(PlatformResult<void> result) {
    // Wrapping keeps the platform error whole, so its own sentence and kind remain available to
    // whoever reads the result.
    if (!result) return std::unexpected(ExecutionError(std::move(result).error()));
    return Done{};
}

// Shared answer for kinds that are not run here, for settings that fail validation and for a
// document source that is not fixed.
ActionResult not_runnable() { return std::unexpected(ExecutionError(execution_error::NotRunnable{})); }

// Used for both plain web actions and links, so the two accept the same addresses.
ActionResult open_web_address(const std::string& address, const PlatformOps& platform) {
    if (!core::is_supported_web_address(address))
        return std::unexpected(ExecutionError(execution_error::InvalidWebAddress{}));
    // The platform call takes a list, so the single string is viewed as a span of length one
    // without being copied.
    return done_or_error(platform.open_websites(std::span<const std::string>(&address, 1)));
}

// Each step needs the previous one's answer: the app gives the window, and the window is brought
// forward before the preset is applied. If it cannot be brought forward, its placement is left
// alone.
ActionResult arrange_window(const core::ArrangeWindowParams& params, const PlatformOps& platform) {
    OSTREL_TRY(app, platform.resolve_app(params.target));
    OSTREL_TRY(window, platform.wait_for_window(app, kWindowWaitLimit));
    if (auto front = platform.bring_window_to_front(window); !front) return done_or_error(std::move(front));
    return done_or_error(platform.apply_window_preset(window, params.preset, params.monitor));
}

// Placements of one app go together, apps in the order of their first placement. Only the first
// shortfall is reported; a failure in any group ends the action, and groups already placed stay.
ActionResult arrange_windows(const core::ArrangeWindowsParams& params, const PlatformOps& platform) {
    // The app pointer refers into the caller's params, which outlive this call; the placements are
    // copies.
    struct Group {
        const core::AppRef* app;
        std::vector<core::WindowPlacement> placements;
    };
    std::vector<Group> groups;
    for (const core::WindowPlacement& placement : params.windows) {
        // Apps are the same when their binding ids match, whatever else differs. The linear search
        // keeps groups in order of first appearance: placements A1, B2, A3 become A with 1 and 3,
        // then B with 2.
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const Group& g) { return g.app->binding_id == placement.app.binding_id; });
        // Inserting may move the vector's storage, so the iterator is taken from insert and not
        // reused from the search.
        if (it == groups.end()) it = groups.insert(groups.end(), Group{&placement.app, {}});
        it->placements.push_back(placement);
    }

    // Held back until the loop ends, so a shortfall in one app does not keep the later apps from
    // being placed.
    std::optional<ExecutionError> shortfall;
    for (const Group& group : groups) {
        OSTREL_TRY(app, platform.resolve_app(*group.app));
        OSTREL_TRY(window, platform.find_window(app));
        // No window yet is not an error here, so the app gets time to show one. An ambiguous match
        // is an error and has already returned. The awaited window is not kept, because placing
        // goes by app.
        if (!window.has_value()) {
            OSTREL_TRY_VOID(platform.wait_for_window(app, kWindowWaitLimit));
        }
        OSTREL_TRY(counts, platform.place_window(app, group.placements));
        // If A reports 0 moved and 2 missing and then B reports 1 and 2, the result names A with 0
        // and 2. Should B fail outright instead, the function has returned and A's shortfall is
        // lost.
        if (counts.missing > 0 && !shortfall)
            shortfall =
                execution_error::WindowsPartlyArranged{app.display_name, counts.moved, counts.missing};
    }
    if (shortfall) return std::unexpected(*std::move(shortfall));
    return Done{};
}

// The stored name travels in the action, so the error can name a tab set that no longer exists.
ActionResult open_tab_set(const core::OpenTabSetParams& params, const RunContext& context) {
    auto addresses = context.tab_set_lookup.find_tab_set(params.tab_set_id);
    if (!addresses)
        return std::unexpected(ExecutionError(execution_error::TabSetMissing{params.display_name}));
    // The whole list is checked before anything opens, so one unsupported address means no tab
    // opens at all.
    for (const std::string& address : *addresses)
        if (!core::is_supported_web_address(address))
            return std::unexpected(ExecutionError(execution_error::InvalidWebAddress{}));
    // An empty set counts as done, without a platform call.
    if (addresses->empty()) return Done{};
    return done_or_error(context.platform.open_websites(*addresses));
}

// The executor's piece for each kind of action; the kinds without one of their own are not run here.
struct Execute {
    // Must stay declared before platform, whose initializer reads it. Both are references, so the
    // visitor must not outlive the context.
    const RunContext& context;
    const PlatformOps& platform = context.platform;

    // Environments and compositions run through the flow runner; schedules through the desktop's
    // reservation watcher.
    ActionResult operator()(const act::ApplyEnvironment&) const { return not_runnable(); }
    ActionResult operator()(const act::Compose&) const { return not_runnable(); }
    ActionResult operator()(const act::ProgramSchedule&) const { return not_runnable(); }

    ActionResult operator()(const act::WindowsUtility& a) const {
        return done_or_error(platform.run_windows_utility(a.params));
    }
    ActionResult operator()(const act::SetDevice& a) const {
        // Validation happens before the device is touched: a volume of 101 or a percent value for
        // a mute setting ends here.
        if (!core::validate_set_device(a.params)) return not_runnable();
        return done_or_error(platform.apply_device_settings(a.params));
    }
    ActionResult operator()(const act::ToggleAudioDevice& a) const {
        if (!core::validate_toggle_audio_device(a.params)) return not_runnable();
        return done_or_error(platform.switch_audio_device(a.params));
    }
    ActionResult operator()(const act::StudyMode& a) const {
        return done_or_error(platform.start_study_mode(a.params));
    }
    ActionResult operator()(const act::OpenDocument& a) const {
        // A source still waiting for input holds no path, so it cannot be run.
        const auto* fixed = std::get_if<core::document_source::Fixed>(&a.params.source);
        if (!fixed) return not_runnable();
        // From here on the path returned by the check is used, not the one stored in the action.
        OSTREL_TRY(path, platform.check_document(fixed->path));
        return done_or_error(platform.open_path(path, false));
    }
    ActionResult operator()(const act::OpenApp& a) const {
        OSTREL_TRY(app, platform.resolve_app(a.params.app));
        return done_or_error(platform.launch_app(app));
    }
    ActionResult operator()(const act::OpenWeb& a) const { return open_web_address(a.params.url, platform); }
    ActionResult operator()(const act::OpenFileOrFolder& a) const {
        OSTREL_TRY(path, platform.resolve_local_path(a.params.target));
        // Whether to open as a folder comes from the stored kind; nothing here looks at the disk
        // to decide.
        return done_or_error(platform.open_path(path, a.params.target.kind == core::LocalPathKind::Folder));
    }
    ActionResult operator()(const act::OpenTabSet& a) const { return open_tab_set(a.params, context); }
    ActionResult operator()(const act::SendHotkey& a) const {
        return done_or_error(platform.press_key_chord(a.params.chord));
    }
    ActionResult operator()(const act::ArrangeWindow& a) const { return arrange_window(a.params, platform); }
    ActionResult operator()(const act::ArrangeWindows& a) const {
        return arrange_windows(a.params, platform);
    }
    ActionResult operator()(const act::CopyText& a) const {
        return done_or_error(platform.copy_text_to_clipboard(a.params.text));
    }
    ActionResult operator()(const act::Notify& a) const {
        return done_or_error(platform.show_notification(a.params.title, a.params.message));
    }
    ActionResult operator()(const act::BrowserUtility& a) const {
        // A result that lists errors of its own still counts as success here; only a command that
        // failed as a whole returns an error.
        OSTREL_TRY(result, context.browser.run_browser_command(a.params));
        return Done{std::move(result)};
    }
    ActionResult operator()(const act::DeviceControl& a) const {
        return done_or_error(platform.run_device_command(a.params));
    }
    ActionResult operator()(const act::Capture& a) const {
        return done_or_error(platform.capture_screen(a.params));
    }
    ActionResult operator()(const act::TypeText& a) const {
        // Unlike a document, unbound text reports which kind of input is needed, so the user can
        // be told what to send.
        const auto* fixed = std::get_if<core::text_source::Fixed>(&a.params.source);
        if (!fixed) return std::unexpected(ExecutionError(execution_error::InputRequired{InputKind::Text}));
        return done_or_error(platform.send_text_input(fixed->text));
    }
    ActionResult operator()(const act::FileWork& a) const {
        return done_or_error(platform.run_file_operation(a.params));
    }
    ActionResult operator()(const act::OpenLink& a) const {
        const auto* fixed = std::get_if<core::link_source::Fixed>(&a.params.source);
        if (!fixed)
            return std::unexpected(ExecutionError(execution_error::InputRequired{InputKind::WebAddress}));
        return open_web_address(fixed->url, platform);
    }
};

}  // namespace

std::string_view action_kind_name(const core::Action& action) { return core::name_of(action); }

ActionResult execute_action(const core::Action& action, const RunContext& context) {
    // There is no catch-all overload, so a new action kind stops the build here until it gets one.
    return std::visit(Execute{context}, static_cast<const core::Action::Variant&>(action));
}

}  // namespace ostrel::engine
