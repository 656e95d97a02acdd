// One table of shell behaviours, passed by FakeShell and by WebShell (through real WebSockets and the
// control channel).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "ostrel-core/json/value.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-platform-windows/sim/sim_audio.hpp"
#include "ostrel-platform-windows/sim/sim_clipboard.hpp"
#include "ostrel-platform-windows/sim/sim_input.hpp"
#include "ostrel-platform-windows/sim/sim_monitor_config.hpp"
#include "ostrel-platform-windows/sim/sim_shell.hpp"
#include "ostrel-platform-windows/sim/sim_toasts.hpp"
#include "ostrel-platform-windows/sim/sim_wmi.hpp"
#include "shell/shell_testing.hpp"

namespace ostrel::desktop::shell::testing {
namespace {

namespace fs = std::filesystem;
namespace json = core::json;

// Runs each test against a newly made driver for the shell kind in the parameter, over a temporary
// folder of its own, so windows, tray, dialogs and queued events start afresh. Tests act through
// page calls, the control channel or the shell object, and read results back as replies, events or
// JSON state.
class ShellConformance : public ::testing::TestWithParam<ShellKind> {
protected:
    void SetUp() override { driver_ = make_driver(GetParam(), folder_.path()); }
    // The driver was given the folder's path, so it is torn down here while folder_ still exists.
    void TearDown() override { driver_.reset(); }

    // The window's state as the control channel reads it; null when there is no such window.
    json::Value window(std::string_view label) {
        // The channel answers with an array holding one object per window. The match is returned
        // as a copy, so it stays valid after `all` is gone, but it is a snapshot: call again after
        // a change to see the new state.
        auto all = driver_->control(R"({"op":"windows"})");
        for (auto& w : all.as_array())
            if (w.find("label")->as_string() == label) return w;
        return json::Value::null();
    }

    // Declared before driver_, so that even without TearDown the folder would be destroyed last.
    TemporaryFolder folder_;
    std::unique_ptr<ShellDriver> driver_;
};

// Expected replies hold JSON as text and are compared whole, so key order and spacing in the
// literals matter.
Reply ok(std::string json) { return {true, std::move(json)}; }
Reply refused(std::string json) { return {false, std::move(json)}; }

// Covers the routes of a plain command: answered by the handler, rejected by it, or turned away
// because the name is unknown.
TEST_P(ShellConformance, CommandsReachTheHandlerAndUnknownNamesAreNotFound) {
    auto& d = *driver_;
    // The arguments go in with b first and come back with a first, so this pins the order of keys
    // as well as Korean text, a fraction and null passing through unchanged.
    EXPECT_EQ(d.call("bar", "echo", R"({"b":[1,2.5,null],"a":"텍스트"})"),
              ok(R"({"a":"텍스트","b":[1,2.5,null]})"));
    EXPECT_EQ(d.call("popup", "later", R"({"x":true})"), ok(R"({"x":true})"));
    EXPECT_EQ(d.call("main", "x"), refused(R"("Command x not found")"));
    // Names match exactly: a trailing space or a capital letter makes an unknown command. The
    // message quotes the name as sent, which is why two spaces stand before "not found".
    EXPECT_EQ(d.call("panel", "echo "), refused(R"("Command echo  not found")"));
    EXPECT_EQ(d.call("panel", "Echo"), refused(R"("Command Echo not found")"));
    // A rejection by the handler arrives as an object with a code, while an unknown name gives a
    // bare JSON string.
    EXPECT_EQ(
        d.call("bar", "fail"),
        refused(
            R"({"code":"busy","message":"다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요","repairable":false})"));
    // The length is given because the first byte is zero; built from the literal alone, the string
    // would end there and be empty.
    EXPECT_EQ(d.call_bytes("bar", "echo", std::string("\0\1\2", 3)), ok(R"({"bytes":3})"));
    // Three calls reached the handler: echo, later, fail, echo (bytes); unknown names did not count.
    EXPECT_EQ(d.call("main", "calls"), ok("4"));
}

// Follows plugin calls through their possible ends: refused for the window, carried out, granted
// but not offered by this shell, or granted and then failing on a missing window.
TEST_P(ShellConformance, PluginCommandsPassThePermissionTableFirst) {
    auto& d = *driver_;
    for (std::string_view label : {"main", "bar", "panel", "popup"}) {
        EXPECT_EQ(d.call(label, "plugin:dialog|message", R"({"message":"x"})"),
                  refused("\"plugin:dialog|message not allowed on window " + std::string(label) + "\""));
        // The label in the refusal is the calling window's. "main" is answered too, although its
        // window has not been built yet, so the check goes by label and not by an existing window.
        EXPECT_EQ(
            d.call(label, "plugin:global-shortcut|register", R"({"shortcut":"Alt+K"})"),
            refused("\"plugin:global-shortcut|register not allowed on window " + std::string(label) + "\""));
    }
    // The window plugin is granted command by command: these three are refused to the bar, while
    // inner_size and title below are answered for it.
    for (std::string_view command : {"start_dragging", "set_position", "hide"})
        EXPECT_EQ(d.call("bar", "plugin:window|" + std::string(command)),
                  refused("\"plugin:window|" + std::string(command) + " not allowed on window bar\""));
    // A refused plugin call never reaches the program's handler.
    EXPECT_EQ(d.call("main", "calls"), ok("0"));

    // Without a label in the arguments the calling window is meant. The panel starts hidden, and
    // the program's own show command, sent from the bar, turns the same question's answer to true.
    EXPECT_EQ(d.call("panel", "plugin:window|is_visible"), ok("false"));
    EXPECT_EQ(d.call("bar", "show", R"({"label":"panel"})"), ok("null"));
    EXPECT_EQ(d.call("panel", "plugin:window|is_visible"), ok("true"));
    EXPECT_EQ(d.call("bar", "plugin:window|inner_size"), ok(R"({"width":560,"height":72})"));
    EXPECT_EQ(d.call("bar", "plugin:window|title"), ok(R"("KESTOVAN Bar")"));
    EXPECT_EQ(d.call("bar", "plugin:app|version"), ok(R"("1.3.2")"));
    // The reply to listen is the listener's id as JSON text, so it can be spliced unquoted into
    // the unlisten arguments below.
    auto listener = d.call("popup", "plugin:event|listen", R"({"event":"ostrel://ui-locale-changed"})");
    EXPECT_TRUE(listener.ok);
    EXPECT_EQ(d.call("popup", "plugin:event|unlisten", "{\"eventId\":" + listener.json + "}"), ok("null"));
    // Granted but not something this shell does.
    EXPECT_EQ(d.call("main", "plugin:menu|new"),
              refused(R"("plugin:menu|new is not available in this shell")"));
    // The permission is there, so the call gets as far as looking up the window and fails because
    // main is built on demand. Compare the "not allowed" wording above, which comes before any
    // lookup.
    EXPECT_EQ(d.call("main", "plugin:window|is_visible", R"({"label":"main"})"),
              refused(R"("window main not found")"));
}

// A control request's error, as the channel answers it.
std::string control_error(ShellDriver& d, std::string_view request) {
    // The driver throws a runtime_error when the channel refuses a request, and its text is the
    // channel's message.
    try {
        d.control(request);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // Returned as text so that a request which wrongly succeeds shows up as a plain mismatch in
    // the caller's comparison.
    return "no error";
}

// Keys of the wrong JSON type must act as if they were missing, in plugin calls, dialog options
// and control requests alike: a default applies where there is one, and otherwise the usual
// "needs" error is given.
TEST_P(ShellConformance, TheShellsOwnCallsTakeAKeyOfAnotherTypeAsAbsent) {
    auto& d = *driver_;
    // A label that is no text names the calling window, as none does.
    for (std::string_view args : {R"({"label":5})", R"({"label":null})", R"({"label":["panel"]})"})
        EXPECT_EQ(d.call("bar", "plugin:window|title", args), ok(R"("KESTOVAN Bar")")) << args;
    // An event name has no default, so the number 3 leads to the refusal for a missing name.
    EXPECT_EQ(d.call("bar", "plugin:event|emit", R"({"event":3})"), refused(R"("an event needs its name")"));
    // The label is taken only from a text under "label" in an object: a numeric label, a bare
    // array and null all end in the same refusal.
    for (std::string_view target : {R"({"label":7})", R"(["panel"])", "null"})
        EXPECT_EQ(
            d.call("bar", "plugin:event|emit_to", R"({"event":"e","target":)" + std::string(target) + "}"),
            refused(R"("an event sent to one window needs its label")"))
            << target;
    // The well-formed counterpart goes through, which shows that the refusals above came from the
    // target and not from a missing permission.
    EXPECT_EQ(
        d.call("bar", "plugin:event|emit_to", R"({"event":"ping","target":{"label":"panel"},"payload":[1]})"),
        ok("null"));
    EXPECT_EQ(d.next_event_named("panel", "ping"), (Event{"ping", "[1]"}));

    // A dialog's options of another type keep their defaults; a filter that is no object stays as an
    // empty one, and extensions and answered paths that are no text are left out.
    d.control(R"({"op":"answer_dialog","paths":["/x",5]})");
    // The answer was queued with "/x" and 5, and the 5 is dropped. One path is left, yet the reply
    // is still an array, because "multiple" is a real true and shapes the result.
    EXPECT_EQ(d.call("bar", "plugin:dialog|open",
                     R"({"options":{"title":1,"directory":"yes","multiple":true,)"
                     R"("filters":[7,{"name":"A","extensions":["a",2]}],"defaultPath":false}})"),
              ok(R"(["/x"])"));
    const auto history = d.shell().dialog_history();
    ASSERT_EQ(history.size(), 1u);
    // In order: title, directory, multiple, filters, default path. The title 1 became empty, "yes"
    // left directory false, the filter 7 became an empty filter, ["a",2] kept "a", and the false
    // defaultPath counts as none.
    EXPECT_EQ(history[0].open, (OpenDialogOptions{"", false, true, {{"", {}}, {"A", {"a"}}}, std::nullopt}));

    // The control channel reads its requests by the same rule.
    EXPECT_EQ(control_error(d, R"({"op":5})"), "unknown operation ");
    // A numeric op counts as no name, so the message above ends after its space with nothing
    // quoted. A request that is no object at all has an error of its own.
    EXPECT_EQ(control_error(d, "[1]"), "a request is one JSON object");
    EXPECT_EQ(control_error(d, R"({"op":"add_audio_output","id":3})"), "an audio output needs an id");
    // The "9" is text and counts as absent, which leaves x at 0, while the valid y of 20 is still
    // applied: one bad key does not void the request.
    d.control(R"({"op":"set_cursor","x":"9","y":20})");
    EXPECT_EQ(d.shell().cursor_position(), (PhysicalPosition{0, 20}));
}

// Checks delivery by what each page receives next, in order, so an event sent to the wrong window
// would appear in place of the expected one.
TEST_P(ShellConformance, EventsReachOneWindowOrAll) {
    auto& d = *driver_;
    EXPECT_EQ(d.call("main", "emit_to", R"({"label":"bar","event":"only-bar","payload":{"n":1}})"),
              ok("null"));
    EXPECT_EQ(d.call("main", "emit_all", R"({"event":"everyone","payload":null})"), ok("null"));
    // The bar sees both events in the order they were sent. For panel and popup the first event is
    // already "everyone", so "only-bar" did not reach them.
    EXPECT_EQ(d.next_event("bar"), (Event{"only-bar", R"({"n":1})"}));
    EXPECT_EQ(d.next_event("bar"), (Event{"everyone", "null"}));
    EXPECT_EQ(d.next_event("panel"), (Event{"everyone", "null"}));
    EXPECT_EQ(d.next_event("popup"), (Event{"everyone", "null"}));
    // A page's own emit goes through the event plugin.
    EXPECT_EQ(d.call("popup", "plugin:event|emit_to",
                     R"({"target":{"label":"panel"},"event":"hello","payload":2})"),
              ok("null"));
    EXPECT_EQ(d.call("popup", "plugin:event|emit", R"({"event":"all","payload":"x"})"), ok("null"));
    // The panel gets the addressed event and then the broadcast; the bar gets just the broadcast.
    EXPECT_EQ(d.next_event("panel"), (Event{"hello", "2"}));
    EXPECT_EQ(d.next_event("panel"), (Event{"all", "\"x\""}));
    EXPECT_EQ(d.next_event("bar"), (Event{"all", "\"x\""}));
}

// Pins the start state of bar, panel and popup, then opens the home window and checks its focus,
// frame and placement.
TEST_P(ShellConformance, StartWindowsExistHiddenAndTheHomeWindowIsBuiltOnDemand) {
    auto& d = *driver_;
    // A null value here means that no window carries the label, which differs from a window that
    // exists but is hidden.
    EXPECT_TRUE(window("main").is_null());
    const auto bar = window("bar");
    EXPECT_FALSE(bar.find("visible")->as_bool());
    EXPECT_FALSE(bar.find("focused")->as_bool());
    EXPECT_TRUE(bar.find("always_on_top")->as_bool());
    EXPECT_FALSE(bar.find("decorated")->as_bool());
    // The control channel writes height before width, the reverse of the plugin's inner_size
    // reply, so the two literals cannot be swapped.
    EXPECT_EQ(json::to_compact_json(*bar.find("inner")), R"({"height":72,"width":560})");
    EXPECT_FALSE(window("panel").find("always_on_top")->as_bool());
    EXPECT_FALSE(window("popup").find("visible")->as_bool());

    EXPECT_EQ(d.call("bar", "open_main"), ok("null"));
    // Opening the home window also focuses it, and the bar's page hears of that as a window-event.
    EXPECT_EQ(d.next_event_named("bar", "window-event").payload,
              R"({"label":"main","kind":"focused","focused":true})");
    const auto main = window("main");
    EXPECT_TRUE(main.find("visible")->as_bool());
    EXPECT_TRUE(main.find("focused")->as_bool());
    // Centred in the 1920 × 1040 work area with its frame: (1920 − 1136) / 2, (1040 − 759) / 2.
    EXPECT_EQ(json::to_compact_json(*main.find("position")), R"({"x":392,"y":140})");
    // The frame height of 759 leaves 281 of the 1040, and half of that, 140.5, is cut to the 140
    // in the position above.
    EXPECT_EQ(json::to_compact_json(*main.find("outer")), R"({"height":759,"width":1136})");
    // open_main creates the window and does not bring back an existing one, so a second call fails
    // on the label already in use.
    EXPECT_EQ(d.call("bar", "open_main"), refused(R"("a window labelled main exists")"));
}

// Asks two windows to close: the handler holds the panel open and lets the bar go. The popup
// listens because it outlasts both.
TEST_P(ShellConformance, CloseRequestsArePreventedByTheHandlerOrCloseTheWindow) {
    auto& d = *driver_;
    d.control(R"({"op":"request_close","label":"panel"})");
    EXPECT_EQ(d.next_event_named("popup", "window-event").payload,
              R"({"label":"panel","kind":"close-requested"})");
    // The request was announced, but the window is still there, so closing was prevented.
    EXPECT_FALSE(window("panel").is_null());

    d.control(R"({"op":"request_close","label":"bar"})");
    EXPECT_EQ(d.next_event_named("popup", "window-event").payload,
              R"({"label":"bar","kind":"close-requested"})");
    // The bar gives two events, the request and then its destruction. Waiting for the second one
    // makes the lookup below see the window already gone.
    EXPECT_EQ(d.next_event_named("popup", "window-event").payload, R"({"label":"bar","kind":"destroyed"})");
    EXPECT_TRUE(window("bar").is_null());
}

// Follows the focus of the home window as it is lost to another program's window and won back by a
// click.
TEST_P(ShellConformance, FocusMovesToAnotherProgram) {
    auto& d = *driver_;
    EXPECT_EQ(d.call("bar", "open_main"), ok("null"));
    EXPECT_EQ(d.next_event_named("popup", "window-event").payload,
              R"({"label":"main","kind":"focused","focused":true})");
    // The answer is the handle of the other program's window, kept so that it can be compared with
    // the home window's own below.
    const auto other = d.control(R"({"op":"focus_other_program","title":"Editor"})");
    // The loss of focus is reported under main, the window that lost it, with focused false.
    EXPECT_EQ(d.next_event_named("popup", "window-event").payload,
              R"({"label":"main","kind":"focused","focused":false})");
    EXPECT_FALSE(window("main").find("focused")->as_bool());
    EXPECT_NE(other.as_number().as_unsigned(), window("main").find("handle")->as_number().as_unsigned());

    // A click into the window brings it back to the front.
    EXPECT_TRUE(d.control(R"({"op":"click_window","label":"main"})").is_null());
    EXPECT_EQ(d.next_event_named("popup", "window-event").payload,
              R"({"label":"main","kind":"focused","focused":true})");
    EXPECT_TRUE(window("main").find("focused")->as_bool());
}

// Covers pressing, conflicts and removal of shortcuts, starting with the one that the program
// registers itself.
TEST_P(ShellConformance, ShortcutsRunTheirHandlerOnThePress) {
    auto& d = *driver_;
    EXPECT_EQ(json::to_compact_json(d.control(R"({"op":"shortcuts"})")), R"(["Alt+Shift+Space"])");
    // Accelerators are compared without regard to case or to the order of modifiers:
    // "shift+alt+space" finds "Alt+Shift+Space", and the event carries the registered spelling.
    EXPECT_TRUE(d.control(R"({"op":"press_shortcut","accelerator":"shift+alt+space"})").as_bool());
    EXPECT_EQ(d.next_event_named("bar", "shortcut").payload,
              R"({"accelerator":"Alt+Shift+Space","pressed":true})");
    // One press on the control channel makes two events, the press and then the release.
    EXPECT_EQ(d.next_event_named("bar", "shortcut").payload,
              R"({"accelerator":"Alt+Shift+Space","pressed":false})");
    // Pressing a combination that nobody registered answers false and raises no error.
    EXPECT_FALSE(d.control(R"({"op":"press_shortcut","accelerator":"Alt+K"})").as_bool());
    d.control(R"({"op":"take_shortcut_elsewhere","accelerator":"Ctrl+Alt+K"})");
    auto& shell = d.shell();
    // Another program holds this combination, so registering is refused. The message uses the
    // normal form, so "ctrl+alt+k" comes back as "Ctrl+Alt+K".
    EXPECT_EQ(shell.register_shortcut("ctrl+alt+k", [](std::string_view, ShortcutState) {}),
              std::unexpected(ShellError(shell_error::Refused{"Ctrl+Alt+K is in use by another program"})));
    // A second registration within the program is also refused and does not replace the first
    // handler, with a sentence that tells it from a conflict with another program.
    EXPECT_EQ(shell.register_shortcut("Alt+Shift+Space", [](std::string_view, ShortcutState) {}),
              std::unexpected(ShellError(shell_error::Refused{"Alt+Shift+Space is registered already"})));
    EXPECT_TRUE(shell.unregister_shortcut("Alt+Shift+Space"));
    // After unregistering, the press that answered true at the start of the test answers false.
    EXPECT_FALSE(d.control(R"({"op":"press_shortcut","accelerator":"Alt+Shift+Space"})").as_bool());
}

// Reads the tray as the program set it up, clicks it with both buttons, chooses an item and
// replaces the menu.
TEST_P(ShellConformance, TrayClicksAndMenuItems) {
    auto& d = *driver_;
    const auto tray = d.control(R"({"op":"tray","id":"ostrel"})");
    EXPECT_EQ(tray.find("tooltip")->as_string(), "KESTOVAN");
    EXPECT_EQ(
        json::to_compact_json(*tray.find("menu")),
        R"([{"id":"open","label":"열기"},{"id":"settings","label":"설정"},{"id":"pad","label":"임시 패드"},{"id":"quit","label":"종료"}])");
    EXPECT_EQ(json::to_compact_json(*tray.find("icon")), R"({"height":16,"width":16})");

    d.control(R"({"op":"click_tray","id":"ostrel","button":"left","state":"up"})");
    // The payload tells which button it was and whether it was released; a right click gives left
    // false in the same shape.
    EXPECT_EQ(d.next_event_named("bar", "tray-icon").payload, R"({"left":true,"up":true})");
    // The menu stays closed on a left click, and opens on a right one.
    EXPECT_FALSE(d.control(R"({"op":"tray","id":"ostrel"})").find("menu_open")->as_bool());
    d.control(R"({"op":"click_tray","id":"ostrel","button":"right","state":"up"})");
    EXPECT_EQ(d.next_event_named("bar", "tray-icon").payload, R"({"left":false,"up":true})");
    EXPECT_TRUE(d.control(R"({"op":"tray","id":"ostrel"})").find("menu_open")->as_bool());
    d.control(R"({"op":"choose_tray_item","id":"ostrel","item":"settings"})");
    // The page receives the item's id and not its label, so a choice means the same after the menu
    // is relabelled.
    EXPECT_EQ(d.next_event_named("bar", "tray-item").payload, R"("settings")");

    // The program relabels the menu in place.
    auto& shell = d.shell();
    // The given list replaces the whole menu: four items become two, and settings and pad are gone
    // rather than merged.
    EXPECT_TRUE(shell.set_tray_menu(kTrayId, {{"open", "Open"}, {"quit", "Quit"}}));
    EXPECT_TRUE(shell.set_tray_tooltip(kTrayId, "KESTOVAN"));
    EXPECT_EQ(json::to_compact_json(*d.control(R"({"op":"tray","id":"ostrel"})").find("menu")),
              R"([{"id":"open","label":"Open"},{"id":"quit","label":"Quit"}])");
    // These test whether a rectangle is present: an unknown id gives an empty optional, not an
    // error.
    EXPECT_TRUE(shell.tray_rect(kTrayId));
    EXPECT_FALSE(shell.tray_rect("other"));
}

// Shows that the control channel and the simulated platform objects work on the same desktop, in
// both directions.
TEST_P(ShellConformance, TheSimulatedDesktopIsScriptedAndReadThroughTheControlChannel) {
    auto& d = *driver_;
    EXPECT_EQ(json::to_compact_json(d.control(R"({"op":"shell_launches"})")), "[]");
    // The SimShell is a temporary. The launch is kept by the desktop it was built on, which is why
    // the channel still lists it on the next line.
    platform::sim::SimShell(d.shell().desktop()).shell_execute(u"https://example.com/");
    EXPECT_EQ(json::to_compact_json(d.control(R"({"op":"shell_launches"})")), R"(["https://example.com/"])");

    // An unknown output is answered with null, so a reader must check for it before looking up
    // keys.
    EXPECT_TRUE(d.control(R"({"op":"audio_output","id":"spk"})").is_null());
    EXPECT_TRUE(
        d.control(R"({"op":"add_audio_output","id":"spk","name":"Speakers","percent":50})").is_null());
    const auto output = d.control(R"({"op":"audio_output","id":"spk"})");
    ASSERT_EQ(output.kind(), json::Value::Kind::Object);
    // The percentage given on adding is read back as a fraction, 50 becoming 0.5.
    EXPECT_EQ(json::to_compact_json(*output.find("volume")), "0.5");
    EXPECT_FALSE(output.find("muted")->as_bool());
}

// Answers are queued before each dialog is opened, so the page's call can finish without anyone
// acting in between.
TEST_P(ShellConformance, FileDialogsOpenedByPagesTakeThePersonsAnswer) {
    auto& d = *driver_;
    // A single path comes back as bare text, because the options do not ask for multiple; with
    // multiple set, the reply further down is an array.
    d.control(R"({"op":"answer_dialog","paths":["/home/me/report.pdf"]})");
    EXPECT_EQ(d.call("bar", "plugin:dialog|open",
                     R"({"options":{"filters":[{"name":"PDF","extensions":["pdf"]}]}})"),
              ok(R"("/home/me/report.pdf")"));
    // Null paths stand for a cancelled dialog, and the page gets null instead of an error.
    d.control(R"({"op":"answer_dialog","paths":null})");
    EXPECT_EQ(d.call("main", "plugin:dialog|open", R"({"options":{"directory":true}})"), ok("null"));
    d.control(R"({"op":"answer_dialog","paths":["/a","/b"]})");
    EXPECT_EQ(d.call("panel", "plugin:dialog|open", R"({"options":{"multiple":true}})"),
              ok(R"(["/a","/b"])"));
    d.control(R"({"op":"answer_dialog","paths":["/out.json"]})");
    EXPECT_EQ(d.call("popup", "plugin:dialog|save", "{}"), ok(R"("/out.json")"));
    // Three open dialogs and one save dialog were opened, and with every answer used none is still
    // open.
    EXPECT_EQ(json::to_compact_json(d.control(R"({"op":"dialogs"})")), R"({"open":0,"opened":4})");
    const auto history = d.shell().dialog_history();
    ASSERT_EQ(history.size(), 4u);
    // The history keeps the order of opening: entry 0 is the PDF dialog and entry 1 the folder
    // dialog.
    EXPECT_EQ(history[0].open.filters, (std::vector<FileFilter>{{"PDF", {"pdf"}}}));
    EXPECT_TRUE(history[1].open.directory);
}

// Leaves dialogs open on purpose to read them from outside, then answers them one at a time.
// Unlike answer_dialog, answer_open_dialog needs a dialog that is already waiting.
TEST_P(ShellConformance, OpenDialogsAreReadAndAnsweredOnlyWhileOpen) {
    auto& d = *driver_;
    EXPECT_EQ(json::to_compact_json(d.control(R"({"op":"open_dialogs"})")), "[]");
    // With nothing open, the answer is refused and not kept for the next dialog.
    EXPECT_FALSE(d.control(R"({"op":"answer_open_dialog","paths":["/early.json"]})").as_bool());

    // The callbacks hold the promises by reference, so both must live until the answers have been
    // delivered.
    std::promise<std::optional<std::string>> saved;
    d.shell().save_dialog(
        {.title = "내보내기", .filters = {{"Skill", {"ostrel"}}}, .default_path = "a.ostrel"},
        [&saved](std::optional<std::string> path) { saved.set_value(std::move(path)); });
    std::promise<MessageAnswer> asked;
    d.shell().message_dialog({.title = "삭제",
                              .message = "지울까요?",
                              .kind = MessageKind::Warning,
                              .buttons = MessageButtons::YesNo},
                             [&asked](MessageAnswer answer) { asked.set_value(answer); });
    // Open dialogs are listed oldest first, each with the fields of its kind: a save dialog has
    // filters and a default path, a message has buttons and text.
    EXPECT_EQ(json::to_compact_json(d.control(R"({"op":"open_dialogs"})")),
              R"([{"default_path":"a.ostrel","filters":[{"extensions":["ostrel"],"name":"Skill"}],)"
              R"("kind":"save","title":"내보내기"},)"
              R"({"buttons":"yes_no","kind":"message","message":"지울까요?","title":"삭제"}])");

    // The answer goes to the oldest open dialog, so the save dialog closes and the message stays
    // in the list.
    EXPECT_TRUE(d.control(R"({"op":"answer_open_dialog","paths":["/out/a.ostrel"]})").as_bool());
    EXPECT_EQ(json::to_compact_json(d.control(R"({"op":"open_dialogs"})")),
              R"([{"buttons":"yes_no","kind":"message","message":"지울까요?","title":"삭제"}])");
    // A message is answered with a button name where a file dialog takes paths.
    EXPECT_TRUE(d.control(R"({"op":"answer_open_dialog","button":"yes"})").as_bool());
    EXPECT_EQ(d.call("main", "calls"), ok("0"));  // the answers have reached the main thread
    auto saved_path = saved.get_future();
    auto answer = asked.get_future();
    // With a zero wait, a callback that has not run fails the test at once; calling get() straight
    // away would block.
    ASSERT_EQ(saved_path.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(saved_path.get(), std::optional<std::string>("/out/a.ostrel"));
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(answer.get(), MessageAnswer::Yes);
    EXPECT_EQ(json::to_compact_json(d.control(R"({"op":"dialogs"})")), R"({"open":0,"opened":2})");
}

// Acts on the desktop as a skill would, through the simulated platform objects, and checks what
// the control channel reports for each part, beginning with the empty state.
TEST_P(ShellConformance, WhatASkillDidToTheSimulatedDesktopIsRead) {
    auto& d = *driver_;
    auto& desktop = d.shell().desktop();
    EXPECT_EQ(json::to_compact_json(d.control(R"({"op":"notifications"})")), "[]");
    EXPECT_EQ(json::to_compact_json(d.control(R"({"op":"clipboard"})")), R"({"image":false,"text":null})");
    EXPECT_EQ(json::to_compact_json(d.control(R"({"op":"typed"})")), R"({"lines":[],"received":[]})");
    EXPECT_EQ(json::to_compact_json(d.control(R"({"op":"brightness"})")), R"({"monitors":[],"panels":[]})");

    // Typed keys go to the window in front, so another program's window is added and focused
    // before any input is sent.
    const auto editor = desktop.add_app_window({.image_path = u"C:\\Windows\\notepad.exe"},
                                               {.class_name = u"Notepad", .title = u"메모"});
    desktop.focus(editor);
    namespace key_flag = platform::win::key_flag;
    // Six inputs give four marks. The character and Enter are each a press with a release that
    // adds nothing, and Ctrl and V are presses alone, so the line reads 안, Enter, Ctrl, V.
    const std::vector<platform::win::KeyboardInput> keys = {
        {.virtual_key = 0, .scan = u'안', .flags = key_flag::kUnicode},
        {.virtual_key = 0, .scan = u'안', .flags = key_flag::kUnicode | key_flag::kKeyUp},
        {.virtual_key = 0x0D},
        {.virtual_key = 0x0D, .flags = key_flag::kKeyUp},
        {.virtual_key = 0x11},
        {.virtual_key = 'V'},
    };
    // The return value is the number of inputs accepted, so equality means that none was dropped.
    EXPECT_EQ(platform::sim::SimInput(desktop).send_input(keys), keys.size());
    const auto typed = d.control(R"({"op":"typed"})");
    EXPECT_EQ(json::to_compact_json(*typed.find("lines")), R"(["안⟨Enter⟩⟨Ctrl⟩⟨V⟩"])");
    EXPECT_EQ(typed.find("received")->as_array().at(0).find("title")->as_string(), "메모");

    const auto front = d.control(R"({"op":"desktop"})");
    // The title and the foreground mark must hold for the same window, so both are tested inside
    // one pass over the list.
    bool in_front = false;
    for (const auto& w : front.find("windows")->as_array())
        in_front |= w.find("title")->as_string() == "메모" && w.find("foreground")->as_bool();
    EXPECT_TRUE(in_front);
    bool listed = false;
    for (const auto& p : front.find("processes")->as_array())
        listed |= p.find("image")->as_string() == "C:\\Windows\\notepad.exe" && !p.find("own")->as_bool();
    EXPECT_TRUE(listed);

    ASSERT_TRUE(platform::sim::SimClipboard(desktop).set_unicode_text(u"복사한 글"));
    EXPECT_EQ(json::to_compact_json(d.control(R"({"op":"clipboard"})")),
              R"({"image":false,"text":"복사한 글"})");
    // The toast names no app, and the channel reports that as an empty text rather than leaving
    // the key out.
    ASSERT_TRUE(platform::sim::SimToasts(desktop).show({.title = u"완료", .text = u"버튼이 끝났습니다"}));
    EXPECT_EQ(json::to_compact_json(d.control(R"({"op":"notifications"})")),
              R"([{"app":"","text":"버튼이 끝났습니다","title":"완료"}])");

    d.control(R"({"op":"add_audio_output","id":"spk","name":"Speakers","percent":40})");
    platform::sim::SimAudio(desktop).add_endpoint({.id = u"mic", .flow = platform::win::DataFlow::Capture});
    // The microphone was added with just an id and a flow, so its name falls back to the id and
    // its level to 50. Each flow has its own default device, which is why both entries say default
    // true.
    EXPECT_EQ(
        json::to_compact_json(d.control(R"({"op":"audio_outputs"})")),
        R"([{"active":true,"default":true,"flow":"render","id":"spk","muted":false,"name":"Speakers","percent":40},)"
        R"({"active":true,"default":true,"flow":"capture","id":"mic","muted":false,"name":"mic","percent":50}])");

    platform::sim::SimWmi(desktop).add_panel({.instance_name = u"DISPLAY\\SIM0001", .brightness = 70});
    // Monitor levels and panel brightness are separate lists: a raw level of 30 in a range of 0 to
    // 100 appears under monitors, the 70 under panels.
    platform::sim::SimMonitorConfig(desktop).add_physical_monitor(desktop.monitors().at(0).handle,
                                                                  {.raw = 30});
    EXPECT_EQ(json::to_compact_json(d.control(R"({"op":"brightness"})")),
              R"({"monitors":[{"description":"Generic PnP Monitor","level":30,"maximum":100,"minimum":0}],)"
              R"("panels":[{"active":true,"brightness":70,"name":"DISPLAY\\SIM0001"}]})");
}

// Takes one app through its life on the desktop: installed, started, found by its window and
// process, and closed again.
TEST_P(ShellConformance, AppsInstalledOnTheDesktopStartWithAWindowAndCloseFromTheChannel) {
    auto& d = *driver_;
    // The name is given with spaces around it and listed without them; a name of spaces alone is
    // therefore empty and refused below.
    const std::string id = d.control(R"({"op":"install_app","name":" 그림판 "})").as_string();
    EXPECT_THROW(d.control(R"({"op":"install_app","name":"  "})"), std::runtime_error);
    // An id that belongs to no installed app is an error, not a null answer.
    EXPECT_THROW(d.control(R"({"op":"start_app","id":"Nothing!App"})"), std::runtime_error);
    const auto listed = d.control(R"({"op":"desktop"})").find("apps")->as_array();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].find("name")->as_string(), "그림판");

    // Started by hand: a process and its window in front, and nothing asked of the shell.
    const std::string pid = json::to_compact_json(d.control(R"({"op":"start_app","id":")" + id + R"("})"));
    const auto started = d.control(R"({"op":"desktop"})");
    // Set only when title, foreground, owner and process id all match one window. It holds JSON
    // text, ready to be spliced into the close request.
    std::optional<std::string> handle;
    for (const auto& w : started.find("windows")->as_array())
        if (w.find("title")->as_string() == "그림판" && w.find("foreground")->as_bool() &&
            !w.find("own")->as_bool() && json::to_compact_json(*w.find("pid")) == pid)
            handle = json::to_compact_json(*w.find("handle"));
    ASSERT_TRUE(handle);
    EXPECT_EQ(json::to_compact_json(d.control(R"({"op":"shell_launches"})")), "[]");

    // Closed from the page: its window goes, and its process with it; an own window is not closed so.
    const json::Value bar = window("bar");
    // Without this check, the lookup of the handle below would go through a missing key if the bar
    // did not exist.
    ASSERT_FALSE(bar.is_null());
    EXPECT_THROW(d.control(R"({"op":"close_program_window","handle":)" +
                           json::to_compact_json(*bar.find("handle")) + "}"),
                 std::runtime_error);
    EXPECT_TRUE(d.control(R"({"op":"close_program_window","handle":)" + *handle + "}").is_null());
    // Read again after closing, because the earlier answer is a snapshot that still lists the
    // window and its process.
    const auto closed = d.control(R"({"op":"desktop"})");
    for (const auto& w : closed.find("windows")->as_array())
        EXPECT_NE(w.find("title")->as_string(), "그림판");
    for (const auto& p : closed.find("processes")->as_array())
        EXPECT_NE(json::to_compact_json(*p.find("pid")), pid);
}

// Compares the combined state answer, part by part, with the single requests it stands for.
TEST_P(ShellConformance, OneStateSnapshotHoldsEveryReadOfTheDesktop) {
    auto& d = *driver_;
    // One launch is made first, so that at least this part is compared on real content.
    platform::sim::SimShell(d.shell().desktop()).shell_execute(u"https://example.com/");
    const auto state = d.control(R"({"op":"state","tray":"ostrel"})");
    // Pairs each key of the snapshot with the request that must give the same value. The key
    // "dialogs" matches the open_dialogs list, not the counts that the dialogs request returns.
    const std::pair<std::string_view, std::string_view> parts[] = {
        {"windows", R"({"op":"windows"})"},
        {"tray", R"({"op":"tray","id":"ostrel"})"},
        {"shortcuts", R"({"op":"shortcuts"})"},
        {"dialogs", R"({"op":"open_dialogs"})"},
        {"launches", R"({"op":"shell_launches"})"},
        {"desktop", R"({"op":"desktop"})"},
        {"typed", R"({"op":"typed"})"},
        {"clipboard", R"({"op":"clipboard"})"},
        {"audio", R"({"op":"audio_outputs"})"},
        {"brightness", R"({"op":"brightness"})"},
        {"notifications", R"({"op":"notifications"})"},
    };
    // Equal sizes together with the lookups below mean that the snapshot has these keys and no
    // others, so a part added to it needs a row here.
    ASSERT_EQ(state.as_object().size(), std::size(parts));
    for (const auto& [key, alone] : parts) {
        const json::Value* part = state.find(key);
        ASSERT_NE(part, nullptr) << key;
        // Nothing acts on the desktop between the snapshot and these reads, so the texts must be
        // identical.
        EXPECT_EQ(json::to_compact_json(*part), json::to_compact_json(d.control(alone))) << key;
    }
    EXPECT_EQ(json::to_compact_json(*state.find("launches")), R"(["https://example.com/"])");
}

// The second start's arguments and working folder are passed in directly, without another process,
// and must reach the page unchanged, with the program path first in argv.
TEST_P(ShellConformance, ASecondStartReachesItsHandlerOnTheMainThread) {
    auto& d = *driver_;
    d.shell().notify_second_instance({"/opt/ostrel-desktop", "--autostart"}, "/home/me");
    EXPECT_EQ(d.next_event_named("bar", "second-instance").payload,
              R"({"argv":["/opt/ostrel-desktop","--autostart"],"cwd":"/home/me"})");
}

// Runs the whole table once per shell kind. A new kind needs a value here and a name of its own
// below.
INSTANTIATE_TEST_SUITE_P(Shells, ShellConformance, ::testing::Values(ShellKind::Fake, ShellKind::Web),
                         [](const auto& info) {
                             // Names the kind in the test's title, in letters alone because
                             // GoogleTest does not take other signs freely in parameter names.
                             return info.param == ShellKind::Fake ? "FakeShell" : "WebShell";
                         });

}  // namespace
}  // namespace ostrel::desktop::shell::testing
