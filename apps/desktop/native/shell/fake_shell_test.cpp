// The simulated desktop's window model and the shell's edges, on FakeShell (the same code serves
// WebShell; the behaviour table runs on both).
#include "shell/fake_shell.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "config/permissions.hpp"
#include "ostrel-core/support/clock.hpp"
#include "shell/plugin_commands.hpp"

namespace ostrel::desktop::shell {
namespace {

// What one window event said, copied out because the handler gets the event by reference and the
// tests read it later.
struct Recorded {
    std::string label;
    WindowEventKind kind;
    double scale = 0;
    bool focused = false;
};

// A shell on a simulated desktop the test can reach directly. Tests add the monitors they need,
// and the handler set in SetUp() records the window events in their order of arrival.
class FakeShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell_.set_window_event_handler([this](std::string_view label, WindowEvent& e) {
            events_.push_back({std::string(label), e.kind(), e.scale_factor(), e.gained_focus()});
        });
    }
    const config::WindowDefinition& main_definition() { return *config::find_window_definition("main"); }
    void add_monitor(platform::sim::NewMonitor wanted) { desktop_.add_monitor(wanted); }
    // One 1920 × 1080 monitor, its work area above a 40-pixel taskbar.
    void add_plain_monitor() { add_monitor({.primary = true}); }

    // Declared before shell_, so that the desktop is built first and destroyed after the shell
    // that works on it.
    platform::sim::SimDesktop desktop_{core::system_clock()};
    FakeShell shell_{desktop_};
    std::vector<Recorded> events_;
};

TEST_F(FakeShellTest, TheHomeWindowFittedToAScaledWorkArea) {
    // The worked case: scale 1.5, a 1920 × 1032 work area, a frame of 16 × 39.
    add_monitor({.bounds = {0, 0, 1920, 1080},
                 .work = platform::sim::Rect{0, 0, 1920, 1032},
                 .primary = true,
                 .scale = 1.5});
    ASSERT_TRUE(shell_.create_window(main_definition()));
    // At scale 1.5 the inner 1680 × 1080 is 1120 × 720 logical. The frame makes the outer size
    // 1680 + 16 = 1696 by 1080 + 39 = 1119, which is taller than the work area of 1032.
    EXPECT_EQ(shell_.inner_size("main"), (PhysicalSize{1680, 1080}));
    EXPECT_EQ(shell_.outer_size("main"), (PhysicalSize{1696, 1119}));
    EXPECT_EQ(shell_.scale_factor("main"), 1.5);
    const auto monitor = shell_.current_monitor("main");
    ASSERT_TRUE(monitor && *monitor);
    EXPECT_EQ((*monitor)->work_area, (ScreenRect{0, 0, 1920, 1032}));

    // The work area's height less the frame, 1032 - 39, leaves an inner height of 993. The window
    // is then centred across the monitor: (1920 - 1696) / 2 = 112.
    ASSERT_TRUE(shell_.set_min_inner_size("main", PhysicalSize{1590, 993}));
    ASSERT_TRUE(shell_.set_inner_size("main", {1680, 993}));
    ASSERT_TRUE(shell_.set_outer_position("main", {0 + (1920 - 1696) / 2, 0}));
    const auto state = shell_.window_state("main");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->inner, (PhysicalSize{1680, 993}));
    EXPECT_EQ(state->settings.min_inner, (PhysicalSize{1590, 993}));
    EXPECT_EQ(state->position, (PhysicalPosition{112, 0}));
    EXPECT_TRUE(state->visible);
    EXPECT_TRUE(state->focused);
    // The size limits hold whoever asks: at most 1600 × 1200 logical, here 2400 × 1800.
    ASSERT_TRUE(shell_.set_inner_size("main", {4000, 4000}));
    EXPECT_EQ(shell_.inner_size("main"), (PhysicalSize{2400, 1800}));
    // A size that is too small is raised to the minimum set above, not refused.
    ASSERT_TRUE(shell_.set_inner_size("main", {10, 10}));
    EXPECT_EQ(shell_.inner_size("main"), (PhysicalSize{1590, 993}));
}

TEST_F(FakeShellTest, MovingToAMonitorOfAnotherScaleRaisesTheScaleChange) {
    add_monitor({.bounds = {0, 0, 1920, 1080}, .primary = true, .device = u"left", .scale = 1.0});
    add_monitor({.bounds = {1920, 0, 4480, 1440}, .device = u"right", .scale = 2.0});
    shell_.start();
    shell_.drain();
    // Drops what the start raised, so that the indexes below count the move's events alone.
    events_.clear();
    // x = 2500 lies on the right monitor, which begins at 1920. The move is reported first, then
    // the change of scale from 1.0 to 2.0.
    ASSERT_TRUE(shell_.set_outer_position("bar", {2500, 100}));
    shell_.drain();
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[0].kind, WindowEventKind::Moved);
    EXPECT_EQ(events_[1].kind, WindowEventKind::ScaleFactorChanged);
    EXPECT_EQ(events_[1].scale, 2.0);
    EXPECT_EQ(shell_.scale_factor("bar"), 2.0);
    EXPECT_EQ((*shell_.current_monitor("bar"))->name, "right");
    // Off every monitor, a window belongs to the nearest one.
    ASSERT_TRUE(shell_.set_outer_position("bar", {-10000, -10000}));
    // From x = -10000 the left monitor's edge at 0 is nearer than the right one's at 1920, so the
    // window is back at scale 1.0.
    EXPECT_EQ((*shell_.current_monitor("bar"))->name, "left");
    EXPECT_EQ(shell_.scale_factor("bar"), 1.0);
}

TEST_F(FakeShellTest, FocusFollowsVisibilityAndTheForeground) {
    add_plain_monitor();
    shell_.start();
    shell_.drain();
    // Starting makes the windows but gives none of them the foreground.
    EXPECT_EQ(shell_.foreground_window(), std::nullopt);
    ASSERT_TRUE(shell_.set_focus("popup"));  // hidden: nothing happens
    EXPECT_EQ(shell_.is_focused("popup"), false);
    ASSERT_TRUE(shell_.show("popup"));
    ASSERT_TRUE(shell_.set_focus("popup"));
    EXPECT_EQ(shell_.foreground_window(), shell_.native_handle("popup"));
    ASSERT_TRUE(shell_.show("bar"));
    ASSERT_TRUE(shell_.set_focus("bar"));
    // Hidden, the bar gives the foreground to the next window that can take it.
    ASSERT_TRUE(shell_.hide("bar"));
    shell_.drain();
    // A change of focus is a pair, the loss before the gain. The popup gains with no partner, as
    // nothing had the focus; the popup loses and the bar gains; then the bar is hidden, loses, and
    // the popup gains: 1 + 2 + 2 = 5.
    ASSERT_EQ(events_.size(), 5u);
    EXPECT_EQ(events_[0].label, "popup");
    EXPECT_TRUE(events_[0].focused);
    EXPECT_EQ(events_[1].label, "popup");
    EXPECT_FALSE(events_[1].focused);
    EXPECT_EQ(events_[2].label, "bar");
    EXPECT_TRUE(events_[2].focused);
    EXPECT_EQ(events_[3].label, "bar");
    EXPECT_FALSE(events_[3].focused);
    EXPECT_EQ(events_[4].label, "popup");
    EXPECT_TRUE(events_[4].focused);
    EXPECT_EQ(shell_.foreground_window(), shell_.native_handle("popup"));
    // With the desktop itself in front, the foreground belongs to no window, though the popup is
    // still visible.
    shell_.focus_desktop();
    EXPECT_EQ(shell_.foreground_window(), std::nullopt);
}

TEST_F(FakeShellTest, WindowOperationsOnAMissingWindowAndOddValues) {
    // Every operation that can return an error gives this same refusal for an unknown label.
    // native_handle() has no error to return and gives nullopt.
    const ShellError missing = shell_error::Refused{"window main not found"};
    EXPECT_EQ(shell_.show("main"), std::unexpected(missing));
    EXPECT_EQ(shell_.is_visible("main"), std::unexpected(missing));
    EXPECT_EQ(shell_.scale_factor("main"), std::unexpected(missing));
    EXPECT_EQ(shell_.destroy("main"), std::unexpected(missing));
    EXPECT_EQ(shell_.native_handle("main"), std::nullopt);
    EXPECT_EQ(shell_.request_close("main"), std::unexpected(missing));

    add_plain_monitor();
    ASSERT_TRUE(shell_.create_window(main_definition()));
    const RgbaImage small_icon = *config::program_icon(24);
    const RgbaImage big_icon = *config::program_icon(48);
    ASSERT_TRUE(shell_.set_icons("main", small_icon, big_icon));
    EXPECT_EQ(shell_.window_state("main")->settings.small_icon, 24u);
    EXPECT_EQ(shell_.window_state("main")->settings.big_icon, 48u);
    // One byte short, the pixels no longer fill the icon's width and height, and the pair is
    // refused although the big icon is sound.
    RgbaImage broken = small_icon;
    broken.rgba.pop_back();
    EXPECT_FALSE(shell_.set_icons("main", broken, big_icon));
    ASSERT_TRUE(shell_.set_theme("main", Theme::Dark));
    EXPECT_EQ(shell_.window_state("main")->settings.theme, Theme::Dark);
    // nullopt is a value of its own here: it takes the window's theme setting away again.
    ASSERT_TRUE(shell_.set_theme("main", std::nullopt));
    EXPECT_EQ(shell_.window_state("main")->settings.theme, std::nullopt);
    ASSERT_TRUE(shell_.destroy("main"));
    // Window events reach the handler on the main thread, so the loop has to run before events_ is
    // read.
    shell_.drain();
    EXPECT_EQ(events_.back().kind, WindowEventKind::Destroyed);
    EXPECT_FALSE(shell_.has_window("main"));
}

TEST_F(FakeShellTest, DialogsWaitForThePersonAndMessageBoxesFallBackToTheirSafeButton) {
    // Two layers of optional: the outer one tells whether the callback has run at all, the inner
    // one is its answer, where nullopt stands for no choice.
    std::optional<std::optional<std::vector<std::string>>> opened;
    shell_.open_dialog({}, [&](std::optional<std::vector<std::string>> paths) { opened = std::move(paths); });
    // Draining does not answer a dialog: it stays open, and counted, until answer_dialog() is
    // called.
    shell_.drain();
    EXPECT_FALSE(opened);
    EXPECT_EQ(shell_.open_dialog_count(), 1u);
    shell_.answer_dialog({std::vector<std::string>{"/doc.txt"}, std::nullopt});
    shell_.drain();
    ASSERT_TRUE(opened && *opened);
    EXPECT_EQ(**opened, std::vector<std::string>{"/doc.txt"});

    std::vector<MessageAnswer> answers;
    auto box = [&](MessageButtons buttons) {
        shell_.message_dialog({"KESTOVAN", "?", MessageKind::Warning, buttons, true},
                              [&](MessageAnswer a) { answers.push_back(a); });
    };
    box(MessageButtons::YesNo);
    box(MessageButtons::OkCancel);
    box(MessageButtons::Ok);
    // An empty answer names no button, so each box falls back: YesNo to No, OkCancel to Cancel,
    // and Ok to its single button.
    for (int i = 0; i < 3; ++i) shell_.answer_dialog({});
    shell_.answer_dialog({std::nullopt, MessageAnswer::Yes});  // queued for the next box
    // Opened after its answer was given, this box takes the waiting Yes, the fourth entry in the
    // list below.
    box(MessageButtons::YesNo);
    // Starts as a text, so that the nullopt checked below can only have come from the callback.
    std::optional<std::string> saved = "unset";
    shell_.save_dialog({}, [&](std::optional<std::string> path) { saved = std::move(path); });
    shell_.answer_dialog({});
    shell_.drain();
    EXPECT_EQ(answers, (std::vector<MessageAnswer>{MessageAnswer::No, MessageAnswer::Cancel,
                                                   MessageAnswer::Ok, MessageAnswer::Yes}));
    EXPECT_EQ(saved, std::nullopt);
    // One open dialog, four message boxes and one save dialog.
    EXPECT_EQ(shell_.dialog_history().size(), 6u);
}

TEST(FakeShellDialogs, ABareNameGivenOrAnsweredIsTakenInsideTheDialogFolder) {
    platform::sim::SimDesktop desktop{core::system_clock()};
    FakeShell shell(desktop, "/home/me/Documents");
    // The path the program proposes, the one the dialog shows, the one the person answers and the
    // one the callback receives.
    struct Case {
        std::optional<std::string> proposed, shown, answered, saved;
    };
    // A relative path is joined to the folder both when proposed and when answered, and its own
    // subfolder is kept: sub/b.json becomes /home/me/Documents/sub/b.json. Paths that begin with a
    // slash, a drive letter or a double backslash count as absolute and pass unchanged, so both
    // Unix and Windows forms are covered. No proposal stays none instead of turning into the
    // folder.
    const Case cases[] = {
        {"ostrel-events.json", "/home/me/Documents/ostrel-events.json", "events.json",
         "/home/me/Documents/events.json"},
        {"/tmp/a.json", "/tmp/a.json", "sub/b.json", "/home/me/Documents/sub/b.json"},
        {std::nullopt, std::nullopt, "/elsewhere/c.json", "/elsewhere/c.json"},
        {"C:\\Users\\me\\d.json", "C:\\Users\\me\\d.json", "D:\\e.json", "D:\\e.json"},
        {"f.json", "/home/me/Documents/f.json", "\\\\host\\share\\g.json", "\\\\host\\share\\g.json"},
    };
    for (const Case& c : cases) {
        std::optional<std::string> saved = "unset";
        shell.save_dialog({.title = "", .filters = {}, .default_path = c.proposed},
                          [&](std::optional<std::string> path) { saved = std::move(path); });
        // Stops the test on failure, since the next line reads element 0.
        ASSERT_EQ(shell.open_dialogs().size(), 1u);
        EXPECT_EQ(shell.open_dialogs()[0].save.default_path, c.shown) << c.proposed.value_or("none");
        EXPECT_TRUE(shell.answer_open_dialog({std::vector<std::string>{*c.answered}, std::nullopt}));
        shell.drain();
        EXPECT_EQ(saved, c.saved) << *c.answered;
    }
    // An open dialog too.
    std::optional<std::vector<std::string>> opened;
    shell.open_dialog({.title = "", .directory = false, .multiple = true, .filters = {}, .default_path = "x"},
                      [&](std::optional<std::vector<std::string>> paths) { opened = std::move(paths); });
    EXPECT_EQ(shell.open_dialogs()[0].open.default_path, "/home/me/Documents/x");
    // Each path of a multiple answer is judged by itself: a.pdf goes into the folder, /b.pdf is
    // left as it is.
    EXPECT_TRUE(shell.answer_open_dialog({std::vector<std::string>{"a.pdf", "/b.pdf"}, std::nullopt}));
    shell.drain();
    EXPECT_EQ(opened, (std::vector<std::string>{"/home/me/Documents/a.pdf", "/b.pdf"}));
}

TEST_F(FakeShellTest, CallsFromOutsideTheGrantAndCallsLeftUnanswered) {
    // Returning true claims the call even when nothing has settled it; false leaves it to the
    // shell's not-found answer.
    shell_.set_command_handler([](CommandCall& call) {
        if (call.name == "run_skill") {
            call.reply.resolve_null();
            return true;
        }
        if (call.name == "forget") return true;  // takes the call and drops it
        return false;
    });
    shell_.start();
    // A window of no known label keeps the program's own commands but no plugin command.
    auto own = shell_.call("settings", "run_skill");
    auto plugin = shell_.call("settings", "plugin:event|listen", R"({"event":"x"})");
    // A page that is not one of ours gets no plugin command in any window.
    auto remote = shell_.call("main", "plugin:event|listen", R"({"event":"x"})", config::CallContext::Remote);
    // The handler returns true without settling or keeping the reply, so its last copy dies with
    // the posted task and the destructor sends the rejection.
    auto dropped = shell_.call("bar", "forget");
    // The bar may use this command, so the call passes the permission check and fails at its
    // unfinished JSON, before the command is looked up.
    auto bad = shell_.call("bar", "plugin:window|is_visible", "{");
    // The program's commands and the permitted plugin call wait in the main loop until here; a
    // refusal for lack of permission is settled by the router without it.
    shell_.drain();
    EXPECT_EQ(own->json, "null");
    EXPECT_EQ(plugin->json, R"("plugin:event|listen not allowed on window settings")");
    EXPECT_EQ(remote->json, R"("plugin:event|listen not allowed on window main")");
    EXPECT_FALSE(dropped->ok);
    EXPECT_EQ(dropped->json, R"("the command ended without an answer")");
    EXPECT_FALSE(bad->ok);
    EXPECT_EQ(bad->json, R"("EOF while parsing an object at line 1 column 1")");
}

TEST_F(FakeShellTest, ASetupRoutineThatFailsEndsTheProgram) {
    int ran = 0;
    shell_.set_setup_routine([&]() -> ShellResult<void> {
        ++ran;
        return std::unexpected(ShellError(shell_error::Refused{"the tray could not be built"}));
    });
    shell_.start();
    // start() only queues the setup routine, so the capture has to be in place before drain() runs
    // it and the message is printed.
    testing::internal::CaptureStderr();
    shell_.drain();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "error while running KESTOVAN: the tray could not be built\n");
    // The failure is final: the routine is not tried a second time.
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(shell_.exit_code(), 101);
    // The start windows were made before the routine ran.
    EXPECT_EQ(shell_.window_labels(), (std::vector<std::string>{"bar", "panel", "popup"}));
}

TEST_F(FakeShellTest, TrayRefusals) {
    TrayDefinition tray{"ostrel", "KESTOVAN", config::default_window_icon(), {{"quit", "Quit"}}, false,
                        {},       {}};
    ASSERT_TRUE(shell_.create_tray(tray));
    EXPECT_EQ(shell_.create_tray(tray),
              std::unexpected(ShellError(shell_error::Refused{"a tray icon ostrel exists"})));
    // A new id gets past the check for duplicates, so the refusal that follows comes from the
    // emptied pixels.
    tray.id = "other";
    tray.icon.rgba.clear();
    EXPECT_FALSE(shell_.create_tray(tray));
    // The menu holds the one item "quit", so the tray is found but the item is not.
    EXPECT_EQ(shell_.choose_tray_item("ostrel", "open"),
              std::unexpected(ShellError(shell_error::Refused{"the tray menu has no item open"})));
    // "other" names no tray because its creation was refused above; a failed create_tray() leaves
    // nothing behind.
    EXPECT_EQ(shell_.set_tray_menu("other", {}),
              std::unexpected(ShellError(shell_error::Refused{"tray icon other not found"})));
    // The icon sits in the taskbar at the bottom right of the primary monitor, sized by its scale.
    add_monitor({.primary = true, .scale = 1.25});
    // The top, 1040, is the monitor's height of 1080 less the 40-pixel taskbar. The monitor was
    // added after the tray, so the rectangle must follow the present monitors and not those at
    // creation.
    EXPECT_EQ(shell_.tray_rect("ostrel"), (ScreenRect{1770, 1040, 30, 30}));
}

}  // namespace
}  // namespace ostrel::desktop::shell

namespace ostrel::desktop::shell {
namespace {

TEST_F(FakeShellTest, TheProgramsWindowsAreWindowsOfTheSharedDesktop) {
    const auto primary = desktop_.add_monitor({.primary = true});
    shell_.start();
    // The fourth window beside bar, panel and popup, which gives the z-order its count of 4.
    // Unlike the hidden bar it takes the foreground.
    ASSERT_TRUE(shell_.create_window(main_definition()));
    shell_.drain();
    events_.clear();

    // The platform layer sees the same windows: the program's own process, titles, the bar on top.
    const auto bar = desktop_.window(*shell_.native_handle("bar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->pid, desktop_.own_pid());
    EXPECT_EQ(bar->title, u"KESTOVAN Bar");
    EXPECT_TRUE(bar->topmost);
    EXPECT_FALSE(bar->visible);
    EXPECT_EQ(desktop_.foreground(), shell_.native_handle("main"));
    EXPECT_EQ(desktop_.z_order().size(), 4u);

    // What happens on the desktop reaches the window-event handler on the main thread.
    desktop_.set_monitor_scale(primary, 1.5);
    // Another program's window is activated and takes the foreground from main, which is the one
    // Focused event expected.
    desktop_.add_app_window({.image_path = u"C:\\Tools\\editor.exe"}, {.title = u"Editor", .activate = true});
    // A close request has two steps: the handler hears CloseRequested and could prevent it; as it
    // does not, the window is destroyed and raises the second event.
    desktop_.request_close(*shell_.native_handle("bar"));
    shell_.drain();
    std::vector<std::pair<std::string, WindowEventKind>> seen;
    for (const auto& e : events_) seen.emplace_back(e.label, e.kind);
    const std::vector<std::pair<std::string, WindowEventKind>> expected{
        {"main", WindowEventKind::ScaleFactorChanged},
        {"bar", WindowEventKind::ScaleFactorChanged},
        {"panel", WindowEventKind::ScaleFactorChanged},
        {"popup", WindowEventKind::ScaleFactorChanged},
        {"main", WindowEventKind::Focused},
        {"bar", WindowEventKind::CloseRequested},
        {"bar", WindowEventKind::Destroyed},
    };
    // Compared as multisets: each event must occur exactly as often as listed, while the order
    // between windows is left open.
    EXPECT_EQ(std::multiset(seen.begin(), seen.end()), std::multiset(expected.begin(), expected.end()));
    EXPECT_FALSE(shell_.has_window("bar"));  // no handler prevented the close
    EXPECT_EQ(shell_.scale_factor("main"), 1.5);
}

// A page's arguments always come as an object; a call made otherwise reads as one without keys.
TEST_F(FakeShellTest, PluginArgumentsThatAreNoObjectNameNothing) {
    shell_.start();
    // An array and a bare string are valid JSON, so neither call is refused. With no key to name a
    // window, the command answers for the calling one, which is why even the text "panel" gets the
    // bar's title.
    auto array = shell_.call("bar", "plugin:window|title", "[1]");
    auto text = shell_.call("bar", "plugin:window|title", R"("panel")");
    shell_.drain();
    EXPECT_EQ(array->json, R"("KESTOVAN Bar")");
    EXPECT_EQ(text->json, R"("KESTOVAN Bar")");
}

// Each of the shell's own commands is one row, and a page can reach it: its full name is granted.
TEST(ShellPluginCommands, EveryRowIsGrantedAndNamedOnce) {
    std::set<std::string_view> names;
    // The search below is a binary one, so this list has to be in ascending order; a misplaced
    // name could be reported as not granted.
    const auto allowed = config::allowed_plugin_commands();
    for (const PluginRow& row : plugin_commands()) {
        // insert() gives false in `second` for a name already in the set, which exposes a
        // duplicate row.
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        const std::string full = std::string(config::kPluginPrefix) + std::string(row.name);
        EXPECT_TRUE(std::ranges::binary_search(allowed, std::string_view(full))) << full;
        // Compared by address: the lookup must return this very row. The loop therefore takes its
        // rows by reference, as a copy would have an address of its own.
        EXPECT_EQ(find_plugin_command(row.name), &row);
    }
    // A name without a row gives null, which the router turns into its "not available in this
    // shell" answer.
    EXPECT_EQ(find_plugin_command("menu|new"), nullptr);
}

}  // namespace
}  // namespace ostrel::desktop::shell
