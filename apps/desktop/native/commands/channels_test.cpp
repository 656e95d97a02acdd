// The program's commands answered alike by the in-process shell and over the loopback WebShell, where
// a page's real WebSocket client makes each call: the same bytes, call after call.
#include <gtest/gtest.h>

#include <boost/asio/post.hpp>
#include <future>

#include "commands/command_testing.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::Outcome;
using testing::refused;
using testing::refused_text;
using testing::WebCommandProgram;

// One call and the reply it must give. The call's texts are views, so they have to point at
// literals or other storage that outlives the table; a text joined at run time fits only in the
// answer.
struct Step {
    // The window the call comes from. State is shared across windows: a theme set from main is
    // read back from bar.
    std::string_view window;
    std::string_view name;
    // Usually the JSON of the arguments, but the raw payload when bytes is set.
    std::string_view args;
    Outcome answer;  // "$APPDATA" stands for the program's APPDATA folder
    // Sends args as a bytes payload and not as JSON. Such a call has no keys to read, so a command
    // that needs one refuses it with its own wording.
    bool bytes = false;
};

// Replaces the program's own folder with a fixed mark, since the two programs run in different
// folders and their replies could not be compared otherwise. For example, the library path in the
// reply to "about" becomes "$APPDATA/com.ostrel.desktop/ostrel.db".
std::string with_appdata(std::string json, const std::filesystem::path& appdata) {
    const std::string folder = appdata.string();
    // Searches from the start after each replacement and ends when the folder no longer occurs.
    // This relies on the folder being a non-empty path that the mark itself does not contain.
    for (std::size_t at; (at = json.find(folder)) != std::string::npos;)
        json.replace(at, folder.size(), "$APPDATA");
    return json;
}

// Expected both from reading and from adjusting a device that does not exist.
constexpr char kDeviceUnfinished[] = R"({"message":"기기 설정를 끝내지 못했습니다","repairable":false})";
// Expected from saving an app binding whose kind is written "Path" with a capital, and from asking
// for the icon of a kind "site": kinds are matched exactly.
constexpr char kUnknownAppKind[] = R"({"message":"알 수 없는 앱 종류입니다","repairable":false})";

// The built-in templates' rows of the button details, which follow the stored buttons.
constexpr char kBuiltInDetails[] =
    R"({"id":"b10c0000-0000-4000-8000-000000000001","action":{"type":"capture","params":{"area":"region"}}},)"
    R"({"id":"b10c0000-0000-4000-8000-000000000002","action":{"type":"send_hotkey","params":{"chord":)"
    R"({"modifiers":["win"],"key":"V"}}}},)"
    R"({"id":"b10c0000-0000-4000-8000-000000000004","action":{"type":"send_hotkey","params":{"chord":)"
    R"({"modifiers":["win"],"key":"D"}}}},)"
    R"({"id":"b10c0000-0000-4000-8000-000000000007","action":{"type":"send_hotkey","params":{"chord":)"
    R"({"modifiers":["win"],"key":"Left"}}}},)"
    R"({"id":"b10c0000-0000-4000-8000-000000000008","action":{"type":"send_hotkey","params":{"chord":)"
    R"({"modifiers":["win"],"key":"Right"}}}},)"
    R"({"id":"b10d0000-0000-4000-8000-000000000004","action":{"type":"device_control","params":)"
    R"({"command":"toggle_mute"}}})";

// The order of the steps is part of the test, because a step sees what the ones before it left
// behind. The locale is read as "ko", set to "en" and then read as "en" from another window;
// "take_whats_new" gives the version once and null the second time. A step added in the middle can
// change the answers after it.
const std::vector<Step>& steps() {
    // Built once, on the first call, and then shared, so both programs are driven by the same
    // table. The later steps follow one button: saved with a shortcut, it is listed ahead of the
    // built-in rows; a save with a blank name is refused; a valid save replaces it; the first
    // deletion answers true and the second false; then the built-in rows remain alone. The last
    // steps show that a command name must match exactly, including its case and a trailing space.
    static const std::vector<Step> kSteps = {
        {"main", "get_ui_locale", "{}", answered(R"("ko")")},
        {"main", "set_ui_locale", R"({"locale":"en"})", answered(R"("en")")},
        {"bar", "get_ui_locale", "{}", answered(R"("en")")},
        {"panel", "set_ui_locale", R"({"locale":"fr"})",
         refused(R"({"message":"Unsupported language. Choose Korean or English.","repairable":false})")},
        {"popup", "set_ui_locale", "{}",
         refused_text(
             "invalid args `locale` for command `set_ui_locale`: command set_ui_locale missing required "
             "key locale")},
        {"main", "set_ui_locale", "en",
         refused_text(
             "invalid args `locale` for command `set_ui_locale`: command set_ui_locale expected a value "
             "for key locale but the IPC call used a bytes payload"),
         true},
        {"main", "take_whats_new", "{}", answered(R"("1.3.2")")},
        {"main", "take_whats_new", "{}", answered("null")},
        {"main", "take_main_intent", R"({"anything":true})", answered("null")},
        {"main", "get_active_mode", "{}", answered("null")},
        {"main", "get_mode_transition", "{}", answered("null")},
        {"bar", "get_shortcut_status", "{}", answered("[]")},
        {"main", "get_theme", "{}", answered("null")},
        {"main", "set_theme", R"({"theme":"dark"})", answered("null")},
        {"bar", "get_theme", "{}", answered(R"("dark")")},
        {"main", "set_theme", R"({"theme":"Dark"})",
         refused(R"({"message":"알 수 없는 화면 모드입니다","repairable":false})")},
        {"main", "set_theme", R"({"theme":null})", answered("null")},
        {"main", "get_autostart", "{}", answered("false")},
        {"main", "set_bar_hotkey", R"({"keys":" Ctrl+Alt+B "})",
         answered(R"({"keys":"Ctrl+Alt+B","error":null})")},
        {"bar", "get_bar_hotkey", "{}", answered(R"({"keys":"Ctrl+Alt+B","error":null})")},
        {"main", "open_site", R"({"page":"updates"})", answered("null")},
        {"main", "open_site", R"({"page":"Home"})",
         refused(R"({"message":"알 수 없는 페이지입니다","repairable":false})")},
        {"main", "about", "{}",
         answered(R"({"version":"1.3.2","library_path":"$APPDATA/com.ostrel.desktop/ostrel.db"})")},
        {"panel", "set_pad_columns", R"({"columns":5})", answered("5")},
        {"popup", "get_pad_columns", "{}", answered("5")},
        {"main", "save_pad_layout",
         R"({"layout":[3,[],[],{}],"expectedPlacement":{"version":2,"controls":[],"order":[],"sizes":{}}})",
         refused(
             R"({"code":"pad_layout_conflict","message":"다른 창에서 배치가 바뀌었습니다. 최신 배치에서 다시 )"
             R"(시도하세요.","repairable":false})")},
        {"main", "get_skill", R"({"id":"x"})",
         refused(R"({"message":"찾을 수 없는 Skill입니다","repairable":false})")},
        {"main", "export_skill", R"({"id":"x","path":""})",
         refused(R"({"message":"찾을 수 없는 Skill입니다","repairable":false})")},
        {"main", "inspect_skill_file", R"({"path":""})",
         refused(R"({"message":"파일을 열지 못했습니다","repairable":false})")},
        {"main", "export_events", R"({"path":""})",
         refused(R"({"message":"파일을 저장하지 못했습니다","repairable":false})")},
        {"main", "list_tab_stashes", "{}", answered("[]")},
        {"main", "rename_tab_stash", R"({"id":"9f0c8a1e-0000-4000-8000-00000000dead","name":"x"})",
         refused(R"({"message":"보관한 묶음을 찾지 못했습니다","repairable":false})")},
        {"bar", "browser_connection", "{}", answered("null")},
        {"main", "snapshot_browser_tabs", R"({"browser":"chrome"})",
         answered(R"({"state":"disconnected","browser":"chrome"})")},
        {"main", "list_tab_sets", "{}", answered("[]")},
        {"main", "stash_link", R"({"url":"mailto:a@b"})",
         refused(R"({"message":"웹 주소만 담을 수 있습니다.","repairable":false})")},
        {"main", "delete_tab_set", R"({"id":"x"})", answered("false")},
        {"main", "monitor_count", "{}", answered("1")},
        {"main", "list_devices", R"({"kind":"output"})", answered("[]")},
        {"bar", "list_windows", "{}",
         answered(
             R"({"monitors":1,"layout":[{"index":0,"primary":true,"x":0,"y":0,"width":1920,"height":1040}],)"
             R"("windows":[]})")},
        {"main", "read_device", R"({"setting":{"kind":"volume","device_id":"none"}})",
         refused(kDeviceUnfinished)},
        {"panel", "adjust_device",
         R"({"command":{"setting":{"kind":"volume","device_id":"none"},"value":["percent",30],"mode":1}})",
         refused_text("invalid args `command` for command `adjust_device`: unknown field `mode`, expected "
                      "`setting` or `value`")},
        {"panel", "adjust_device", R"({"command":[{"kind":"volume","device_id":"none"},["percent",30]]})",
         refused(kDeviceUnfinished)},
        {"main", "study_status", "{}",
         answered(R"({"active":false,"started_at":null,"ends_at":null,"keep_screen_on":false})")},
        {"main", "study_mode", R"({"command":{"operation":"start","minutes":181,"keep_screen_on":true}})",
         refused(R"({"message":"이 PC에서는 이 공부 시간 설정를 할 수 없습니다","repairable":false})")},
        {"main", "remembered_settings", "{}", answered("[]")},
        {"main", "restore_settings", R"({"name":"study","forget":true})", answered("null")},
        {"main", "list_open_apps", "{}", answered("[]")},
        {"main", "inspect_app_file", R"({"path":"C:tool.exe"})",
         refused(R"({"message":"프로그램 파일(.exe)을 선택하세요.","repairable":false})")},
        {"main", "save_app_binding",
         R"({"binding_id":"b1","display_name":"beta","target":"C:\\b.exe","kind":"path"})", answered("null")},
        {"main", "save_app_binding",
         R"({"binding_id":"b2","display_name":"Alpha","target":"A!App","kind":"Path"})",
         refused(kUnknownAppKind)},
        {"main", "list_app_bindings", "{}",
         answered(R"([{"binding_id":"b1","display_name":"beta","kind":"path","target":"C:\\b.exe"}])")},
        {"main", "app_icon", R"({"kind":"site","target":"https://a.example"})", refused(kUnknownAppKind)},
        {"main", "site_icon", R"({"url":"ftp://a.example"})",
         refused(R"({"message":"http:// 또는 https://로 시작하는 주소를 입력하세요.","repairable":false})")},
        {"main", "shelf_list", R"({"offset":0})", answered("[]")},
        {"main", "shelf_disconnect", "{}", answered("null")},
        {"main", "shelf_copy", R"({"id":"9f0c8a1e-0000-4000-8000-00000000dead","indices":[0]})",
         refused(R"({"message":"보관한 묶음을 찾지 못했습니다","repairable":false})")},
        {"main", "save_skill_setup",
         R"({"skill":{"schema_version":7,"id":"9f0c8a1e-0000-4000-8000-0000000000a1","name":"인사",)"
         R"("icon":{"kind":"builtin","value":"note"},"kind":"skill",)"
         R"("actions":[{"type":"copy_text","params":{"text":"안녕"}}]},)"
         R"("appearance":{"background":"#112233","radius":5},"shortcut":"Ctrl+Alt+K","pendingApp":null})",
         answered("null")},
        {"bar", "list_button_details", "{}",
         answered(R"([{"id":"9f0c8a1e-0000-4000-8000-0000000000a1","action":{"type":"copy_text","params":)"
                  R"({"text":"안녕"}},"shortcut":"Ctrl+Alt+K"},)" +
                  std::string(kBuiltInDetails) + "]")},
        {"main", "save_skill",
         R"({"skill":{"schema_version":7,"id":"9f0c8a1e-0000-4000-8000-0000000000a2","name":"  ",)"
         R"("icon":{"kind":"builtin","value":"note"},"kind":"skill",)"
         R"("actions":[{"type":"copy_text","params":{"text":"안녕"}}]}})",
         refused(R"({"message":"이름을 입력하세요","repairable":false})")},
        {"main", "save_skill",
         R"({"skill":{"schema_version":7,"id":"9f0c8a1e-0000-4000-8000-0000000000a1","name":"인사말",)"
         R"("icon":{"kind":"builtin","value":"note"},"kind":"skill",)"
         R"("actions":[{"type":"copy_text","params":{"text":"안녕하세요"}}]}})",
         answered("null")},
        {"main", "delete_skill", R"({"id":"9f0c8a1e-0000-4000-8000-0000000000a1"})", answered("true")},
        {"main", "delete_skill", R"({"id":"9f0c8a1e-0000-4000-8000-0000000000a1"})", answered("false")},
        {"panel", "list_button_details", "{}", answered("[" + std::string(kBuiltInDetails) + "]")},
        {"main", "Get_ui_locale", "{}", refused_text("Command Get_ui_locale not found")},
        {"main", "get_ui_locale ", "{}", refused_text("Command get_ui_locale  not found")},
        {"main", "save_pad_control_appearance_x", "{}",
         refused_text("Command save_pad_control_appearance_x not found")},
    };
    // Handing out a reference is fine, as the static table lives until the program ends.
    return kSteps;
}

// Runs the table twice, first on the harness and then over the web shell. Both programs start
// fresh, so the same steps in the same order must meet the same state and give the same bytes.
TEST(CommandChannels, TheWebShellAnswersByteForByteAsTheInProcessShell) {
    // Keeps the answers that were really given, with the folder already replaced, for the second
    // run to compare with.
    std::vector<Outcome> in_process;
    {
        // The inner scope ends the harness before the web program starts, so the two do not run
        // side by side.
        CommandHarness h;
        for (const Step& step : steps()) {
            // The two kinds of payload go through different calls, so the flag has to be followed
            // here and in the second loop alike.
            Outcome answer = step.bytes ? h.call_bytes(step.window, step.name, std::string(step.args))
                                        : h.call(step.window, step.name, step.args);
            // Must come before the comparison, because the expected answers contain the mark and
            // not a real folder.
            answer.json = with_appdata(std::move(answer.json), h.app.scratch.path());
            EXPECT_EQ(answer, step.answer) << step.window << " " << step.name << " " << step.args;
            // The answer is moved away only after the check above has used it. One is added per
            // step even when that check fails, since EXPECT does not stop the loop, so the
            // positions keep matching the table.
            in_process.push_back(std::move(answer));
        }
    }
    WebCommandProgram web;
    // Counts by index because the step and the answer kept from the first run are found at the
    // same position.
    for (std::size_t i = 0; i < steps().size(); ++i) {
        const Step& step = steps()[i];
        Outcome answer = step.bytes ? web.call_bytes(step.window, step.name, step.args)
                                    : web.call(step.window, step.name, step.args);
        answer.json = with_appdata(std::move(answer.json), web.appdata());
        // Compares with what the harness answered, not with the table. If a command's reply
        // changes, the first loop reports that, and this one still tells whether the two channels
        // agree.
        EXPECT_EQ(answer, in_process[i]) << step.window << " " << step.name << " " << step.args;
    }
}

// Blocks the main thread on purpose and makes calls meanwhile. A command that wrongly needed that
// thread would get no answer here, as the release comes only after these calls.
TEST(CommandChannels, CallsThatNeedNoMainThreadAreAnsweredWhileItIsBusy) {
    WebCommandProgram web;
    // Set by the main thread once it is occupied.
    std::promise<void> holding;
    // Declared after web and so destroyed before it. If the test left early, the abandoned promise
    // would end the wait on the main thread before web is taken down.
    std::promise<void> release;
    // The future is moved into the handler, which then owns its end of the release, while the
    // other promise is captured by reference and has to stay alive until the handler has set it.
    boost::asio::post(web.shell().main_context(), [&holding, released = release.get_future()] {
        holding.set_value();
        released.wait();
    });
    // Without this wait the calls below could be answered before the main thread reached the
    // handler, and the test would show nothing.
    holding.get_future().wait();
    // The main thread waits until released: these answers came without it. A pool's command goes to
    // its pool from where the call arrived; a main-thread one answered on arrival runs there.
    EXPECT_EQ(web.call("main", "get_ui_locale"), answered(R"("ko")"));
    EXPECT_EQ(web.call("bar", "take_main_intent"), answered("null"));
    // No theme was set in this new program, so the answer is null.
    EXPECT_EQ(web.call("main", "get_theme"), answered("null"));
    // A well-formed id with no button behind it answers null, while the table's "x" is refused.
    EXPECT_EQ(web.call("main", "get_skill", testing::id_args(testing::id_text(1))), answered("null"));
    // A main-thread command waits for it.
    auto& channel = web.channel("panel");
    // Sent without waiting for the reply. A call that waits would block this thread before it
    // could release the main one, and neither would go on.
    const auto id = channel.send_call("take_whats_new", "{}");
    release.set_value();
    // The id ties the reply to the call sent above. Here it matters that the call succeeds once
    // the main thread is free; the content of the reply is not compared.
    EXPECT_TRUE(channel.wait_reply(id).ok);
}

}  // namespace
}  // namespace ostrel::desktop::commands
