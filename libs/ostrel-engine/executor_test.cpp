/*
 * Runs actions against fakes and compares the platform calls recorded, in order, with the calls
 * expected, along with a short text of the result. One table covers the action kinds with their
 * refusals and failures, another the grouping of several windows by app, and a last test follows a
 * partial placement into the action's status. A new harness for each row keeps calls and scripted
 * answers from leaking into the next.
 */
#include <gtest/gtest.h>

#include "ostrel-engine/executor.hpp"
#include "ostrel-engine/testing/builders.hpp"

namespace ostrel::engine {
namespace {

using namespace testing;
namespace pe = platform_error;
namespace ee = execution_error;

// Flattens the nested result into one comparable string. The outer level says whether the action
// failed, the inner optional whether a browser result came with it.
std::string describe(const ActionResult& result) {
    if (!result) return "error: " + result.error().display();
    // Tests the optional inside the expected, not success, which the line above has already
    // settled.
    if (*result) return fmt::format("done with result ({} errors)", (*result)->errors.size());
    return "done";
}

// Refusal rows expect an empty call list, which proves that the check comes before any platform
// operation. In failure rows the failing call is the last one listed, which proves that nothing
// follows it.
TEST(ExecuteAction, EveryKindCallsItsOperationsInOrder) {
    // Stands in for the C: drive of the fake platform, so document and folder rows work on real
    // files without touching the machine's own.
    TempFolder root;
    // The one file that exists: C:\a.pdf can be opened, while C:\missing.pdf ends with the
    // path-not-found sentence.
    root.write("a.pdf", "%PDF-1.4");
    BrowserCommandResult tabs_result;
    // One error entry, to show that a browser result with errors is still reported as done and
    // that its list arrives intact.
    tabs_result.errors = {"x"};

    struct Case {
        std::string name;
        core::Action action;
        std::vector<std::string> calls;
        std::string result;
    };
    const core::Flow empty_flow;
    // Rows worth knowing before a change: volume 30 passes and 101 is refused. In the document
    // rows the resolve_local_path call is recorded by the fake's own document check, as the
    // executor does not call it for documents. The wait appears as 5000ms, so changing
    // kWindowWaitLimit changes these texts. Browser rows list no calls because only platform calls
    // are compared. The tab set with a control character has a valid first address, yet nothing is
    // opened.
    const Case cases[] = {
        {"apply_environment",
         act::ApplyEnvironment{empty_flow},
         {},
         "error: 실행할 PDF와 연결된 앱을 확인하세요"},
        {"windows_utility",
         act::WindowsUtility{core::windows_utility::Notepad{}},
         {"run_windows_utility(notepad)"},
         "done"},
        {"program_schedule",
         act::ProgramSchedule{{app("b1"), 100, std::nullopt}},
         {},
         "error: 실행할 PDF와 연결된 앱을 확인하세요"},
        {"set_device", set_volume("spk", 30), {"apply_device_settings(volume:spk)"}, "done"},
        {"set_device broken", set_volume("spk", 101), {}, "error: 실행할 PDF와 연결된 앱을 확인하세요"},
        {"set_device kind mismatch",
         act::SetDevice{{core::device_setting::OutputMute{"spk"}, core::device_value::Percent{1}}},
         {},
         "error: 실행할 PDF와 연결된 앱을 확인하세요"},
        {"toggle_audio_device",
         act::ToggleAudioDevice{{core::AudioDirection::Output, "a", "b"}},
         {"switch_audio_device(a, b)"},
         "done"},
        {"toggle_audio_device same ids",
         act::ToggleAudioDevice{{core::AudioDirection::Output, "a", "a"}},
         {},
         "error: 실행할 PDF와 연결된 앱을 확인하세요"},
        {"compose", act::Compose{empty_flow}, {}, "error: 실행할 PDF와 연결된 앱을 확인하세요"},
        {"study_mode", study_start(), {"start_study_mode(start)"}, "done"},
        {"open_document",
         open_document("C:\\a.pdf"),
         {"check_document(C:\\a.pdf)", "resolve_local_path(C:\\a.pdf)", "open_path(C:\\a.pdf, file)"},
         "done"},
        {"open_document unbound", open_document_input(), {}, "error: 실행할 PDF와 연결된 앱을 확인하세요"},
        {"open_document not a pdf",
         open_document("C:\\missing.pdf"),
         {"check_document(C:\\missing.pdf)", "resolve_local_path(C:\\missing.pdf)"},
         "error: 그 파일이나 폴더를 이 PC에서 찾지 못했습니다"},
        {"open_app", open_app("b1"), {"resolve_app(b1)", "launch_app(b1)"}, "done"},
        {"open_app missing",
         open_app("gone"),
         {"resolve_app(gone)"},
         "error: '앱 gone' 앱을 이 PC에서 찾지 못했습니다"},
        {"open_web", open_web("https://a.example"), {"open_websites(https://a.example)"}, "done"},
        {"open_web refused", open_web("ftp://a.example"), {}, "error: 이 웹 주소는 열 수 없습니다"},
        {"open_file_or_folder",
         act::OpenFileOrFolder{{core::LocalPath{"C:\\", core::LocalPathKind::Folder}}},
         {"resolve_local_path(C:\\)", "open_path(" + (root.path() / "").string() + ", folder)"},
         "done"},
        {"open_tab_set",
         act::OpenTabSet{{"set1", "업무"}},
         {"open_websites(https://a.example https://b.example)"},
         "done"},
        {"open_tab_set empty", act::OpenTabSet{{"empty", "빈 모음"}}, {}, "done"},
        {"open_tab_set missing",
         act::OpenTabSet{{"nope", "업무"}},
         {},
         "error: '업무' 탭 모음이 이 PC에 더 이상 없습니다"},
        {"open_tab_set control character",
         act::OpenTabSet{{"bad", "업무"}},
         {},
         "error: 이 웹 주소는 열 수 없습니다"},
        {"send_hotkey",
         act::SendHotkey{{core::KeyChord{{core::Modifier::Ctrl}, "C"}}},
         {"press_key_chord(C)"},
         "done"},
        {"arrange_window",
         arrange_window("b1"),
         {"resolve_app(b1)", "wait_for_window(b1, 5000ms)", "bring_window_to_front(7)",
          "apply_window_preset(7, left_half, none)"},
         "done"},
        {"arrange_window with monitor",
         act::ArrangeWindow{{app("b1"), core::WindowPreset::Full, 2}},
         {"resolve_app(b1)", "wait_for_window(b1, 5000ms)", "bring_window_to_front(7)",
          "apply_window_preset(7, full, 2)"},
         "done"},
        {"arrange_window no window",
         arrange_window("late"),
         {"resolve_app(late)", "wait_for_window(late, 5000ms)"},
         "error: '앱 late' 창을 찾지 못했습니다"},
        {"copy_text", copy_text("안녕"), {"copy_text_to_clipboard(안녕)"}, "done"},
        {"notify", notify("제목"), {"show_notification(제목, 본문)"}, "done"},
        {"browser_utility",
         act::BrowserUtility{core::browser_command::CloseDuplicates{}},
         {},
         "done with result (1 errors)"},
        {"browser_utility not connected",
         act::BrowserUtility{core::browser_command::ToggleMute{}},
         {},
         "error: 브라우저 연결을 확인하세요"},
        {"device_control",
         act::DeviceControl{core::device_command::PlayPause{}},
         {"run_device_command(play_pause)"},
         "done"},
        {"capture", act::Capture{core::capture_command::Region{}}, {"capture_screen(region)"}, "done"},
        {"type_text", type_text("hello"), {"send_text_input(hello)"}, "done"},
        {"type_text unbound",
         type_text_input(),
         {},
         "error: 이 버튼은 브라우저에서 보낸 글자이(가) 있어야 실행됩니다"},
        {"file_work",
         act::FileWork{core::file_operation::Copy{"C:\\a.txt", "C:\\b"}},
         {"run_file_operation(copy C:\\a.txt -> C:\\b)"},
         "done"},
        {"open_link", open_link("https://a.example/x"), {"open_websites(https://a.example/x)"}, "done"},
        {"open_link unbound",
         open_link_input(),
         {},
         "error: 이 버튼은 브라우저에서 보낸 주소이(가) 있어야 실행됩니다"},
        {"open_link refused", open_link("https://a.example/\x01"), {}, "error: 이 웹 주소는 열 수 없습니다"},
    };
    // The same setup is given to every row; its keys make each scripted answer reach just the rows
    // that ask for it.
    for (const auto& c : cases) {
        Harness h;
        h.platform.drive_root = root.path();
        h.platform.missing_apps.insert("gone");
        // Failures are keyed by the full recorded text of a call, arguments included, so only the
        // row for the app named late meets this one.
        h.platform.fail("wait_for_window(late, 5000ms)", pe::WindowNotFound{"앱 late"});
        h.tab_sets.sets["set1"] = {"https://a.example", "https://b.example"};
        h.tab_sets.sets["empty"] = {};
        // The bad address comes second on purpose: with it first, the row could not show that the
        // whole list is checked before opening.
        h.tab_sets.sets["bad"] = {"https://a.example", "https://b.example/\x7f"};
        h.browser.answers["close_duplicates"] = tabs_result;
        // A command that fails as a whole, in contrast to the answer above, which succeeds with an
        // error listed inside.
        h.browser.answers["toggle_mute"] = std::unexpected(ExecutionError(ee::BrowserNotConnected{}));
        const ActionResult result = execute_action(c.action, h.context());
        EXPECT_EQ(describe(result), c.result) << c.name;
        // Comparing whole lists checks the order and also that no extra call was made.
        EXPECT_EQ(h.platform.calls(), c.calls) << c.name;
        EXPECT_TRUE(h.sink.events.empty()) << c.name;  // the executor announces nothing
    }
}

// Covers the order of groups, the wait for apps without an open window, and which error wins when
// several apps have trouble.
TEST(ExecuteAction, ArrangeWindowsGroupsByApp) {
    // The script adjusts the fake for its row after the harness is built and before the action
    // runs.
    struct Case {
        std::string name;
        std::vector<core::WindowPlacement> placements;
        std::function<void(FakePlatform&)> script;
        std::vector<std::string> calls;
        std::string result;
    };
    // In the first row A already has a window, so find_window succeeds and no wait follows, while
    // B has none and is waited for. The number after the app in place_window is the count of
    // placements handed over together: A gets 2 in one call although B stood between them. In the
    // last row C is never resolved, because B's failed move ends the action.
    const Case cases[] = {
        {"A, B, A: A's two placements go first, together",
         {placement("A", 1), placement("B", 2), placement("A", 3)},
         [](FakePlatform& p) { p.open_windows["A"] = 11; },
         {"resolve_app(A)", "find_window(A)", "place_window(A, 2)", "resolve_app(B)", "find_window(B)",
          "wait_for_window(B, 5000ms)", "place_window(B, 1)"},
         "done"},
        {"B's failure drops A's shortfall",
         {placement("A"), placement("A"), placement("B")},
         [](FakePlatform& p) {
             // One window moved and one missing. This shortfall is already noted when B's wait
             // fails, yet the failure is what gets reported.
             p.placements["A"] = {1, 1};
             p.fail("wait_for_window(B, 5000ms)", pe::WindowNotFound{"앱 B"});
         },
         {"resolve_app(A)", "find_window(A)", "wait_for_window(A, 5000ms)", "place_window(A, 2)",
          "resolve_app(B)", "find_window(B)", "wait_for_window(B, 5000ms)"},
         "error: '앱 B' 창을 찾지 못했습니다"},
        {"only the first shortfall is reported",
         {placement("A"), placement("A"), placement("B"), placement("B"), placement("B")},
         [](FakePlatform& p) {
             // The pair is moved, then missing. A has 0 and 2, B has 1 and 2; the sentence shows 2
             // missing and 0 moved, so it is A's. B's calls still appear, since a shortfall does
             // not stop the loop.
             p.placements["A"] = {0, 2};
             p.placements["B"] = {1, 2};
         },
         {"resolve_app(A)", "find_window(A)", "wait_for_window(A, 5000ms)", "place_window(A, 2)",
          "resolve_app(B)", "find_window(B)", "wait_for_window(B, 5000ms)", "place_window(B, 3)"},
         "error: '앱 A' 창 2개를 찾지 못해 0개만 옮겼습니다"},
        {"a later group's shortfall is reported when the first had none",
         {placement("A"), placement("B"), placement("B")},
         [](FakePlatform& p) {
             // A has no scripted counts and is placed in full, so B's shortfall is the first one
             // met.
             p.placements["B"] = {1, 1};
         },
         {"resolve_app(A)", "find_window(A)", "wait_for_window(A, 5000ms)", "place_window(A, 1)",
          "resolve_app(B)", "find_window(B)", "wait_for_window(B, 5000ms)", "place_window(B, 2)"},
         "error: '앱 B' 창 1개를 찾지 못해 1개만 옮겼습니다"},
        {"an ambiguous window stops the action before placing",
         {placement("A"), placement("B")},
         [](FakePlatform& p) { p.fail("find_window(A)", pe::WindowAmbiguous{"앱 A"}); },
         {"resolve_app(A)", "find_window(A)"},
         "error: '앱 A'인 창이 여러 개라 어느 것인지 확실하지 않아 옮기지 않았습니다"},
        {"a failed move stops the action; earlier groups stay placed",
         {placement("A"), placement("B"), placement("C")},
         [](FakePlatform& p) { p.fail("place_window(B, 1)", pe::NotSupported{"창 배치"}); },
         {"resolve_app(A)", "find_window(A)", "wait_for_window(A, 5000ms)", "place_window(A, 1)",
          "resolve_app(B)", "find_window(B)", "wait_for_window(B, 5000ms)", "place_window(B, 1)"},
         "error: 이 PC에서는 창 배치를 할 수 없습니다"},
    };
    for (const auto& c : cases) {
        Harness h;
        // Has to run before the action, as the fake answers from what is set at the time of each
        // call.
        c.script(h.platform);
        const ActionResult result = execute_action(arrange_windows(c.placements), h.context());
        EXPECT_EQ(describe(result), c.result) << c.name;
        EXPECT_EQ(h.platform.calls(), c.calls) << c.name;
    }
}

// Checks the step after the executor: a shortfall is an error in the result, but its status must
// be partial and carry the same sentence as the reason.
TEST(ExecuteAction, PartlyArrangedWindowsAreAPartialRun) {
    Harness h;
    // One window moved and one missing for the two placements of A, the case where part of the
    // work was done.
    h.platform.placements["A"] = {1, 1};
    const ActionResult result =
        execute_action(arrange_windows({placement("A"), placement("A")}), h.context());
    // The harness's stop flag is passed along unset, so the status comes from the result alone.
    EXPECT_EQ(describe_status(action_status_of(result, h.cancel)),
              "partial('앱 A' 창 1개를 찾지 못해 1개만 옮겼습니다)");
}

}  // namespace
}  // namespace ostrel::engine
