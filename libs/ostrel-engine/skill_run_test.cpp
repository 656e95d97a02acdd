/*
 * Checks both halves of a plain run against fakes. The preflight tests pass a skill and an
 * optional input to preflight_skill and compare the prepared copy, or the text of the refusal,
 * with what is expected. The run tests script a Harness first, pass its context to
 * run_skill_actions, and then read three records of the same run: the returned summary, the events
 * the sink wrote and the calls the platform received. Failures and hooks are matched by the exact
 * call text that FakePlatform records, so a change to that text also changes which scripts here
 * take effect.
 */
#include <gtest/gtest.h>

#include "ostrel-engine/skill_run.hpp"
#include "ostrel-engine/testing/builders.hpp"

namespace ostrel::engine {
namespace {

using namespace testing;
namespace pe = platform_error;
namespace ee = execution_error;

// Turns both outcomes into one string so the case table needs a single expected column. Success
// gives "prepared", and a refusal gives the text shown to the person.
std::string describe(const ExecutionResult<core::Skill>& result) {
    return result ? std::string("prepared") : result.error().display();
}

// Wraps the steps in a single ApplyEnvironment action in a version 8 skill with its kind set. The
// tests rely on this shape: the preflight rewrites it, and the run reports its steps instead of
// the one action.
core::Skill environment_skill(std::vector<core::FlowStep> steps) {
    core::Skill skill = plain_skill({core::Action(act::ApplyEnvironment{flow(std::move(steps))})}, 8);
    skill.kind = core::SkillKind::Skill;
    return skill;
}

TEST(PreflightSkill, RefusalsAndBindings) {
    TempFolder root;
    root.write("a.pdf", "%PDF-1.7");
    const std::string text_1000(1000, 'a');
    // Each of these characters takes three bytes in UTF-8, so the string is 3000 bytes long but
    // 1000 characters. Its case passes only if the limit counts characters and not bytes.
    const std::string hangul_1000 = [] {
        std::string s;
        for (int i = 0; i < 1000; ++i) s += "가";
        return s;
    }();
    // A name made of one space makes the skill itself invalid, so it is refused although its
    // action needs no input and nothing on the platform is missing.
    core::Skill unnamed = plain_skill({copy_text("x")});
    unnamed.name = " ";

    struct Case {
        std::string name;
        core::Skill skill;
        std::optional<RunInput> input;
        std::string result;
    };
    // Expected texts are compared whole, so rewording a message breaks its rows. The text rows
    // mark the limits of an accepted input: 1000 characters pass and 1001 do not, a line feed
    // passes, while a tab, a carriage return, a C1 control or nothing but spaces (the wide U+3000
    // included) is refused. An input that no action takes is refused too, and so is an input of
    // the wrong kind. In the row where the walk stops, both the app and the document are missing,
    // and the app is reported because its action comes first.
    const Case cases[] = {
        {"invalid skill", unnamed, std::nullopt, "실행할 PDF와 연결된 앱을 확인하세요"},
        {"environment with input",
         environment_skill({step(open_web("https://a.example"), core::FailurePolicy::Continue)}),
         RunInput(run_input::Text{"x"}), "이 버튼이 받는 재료가 아닙니다"},
        {"version 1 with input", plain_skill({open_web("https://a.example")}, 1),
         RunInput(run_input::Web{"https://b.example"}), "이 버튼이 받는 재료가 아닙니다"},
        {"text wanted, none given", plain_skill({type_text_input()}), std::nullopt,
         "이 버튼은 브라우저에서 보낸 글자이(가) 있어야 실행됩니다"},
        {"address wanted, none given", plain_skill({copy_text("x"), open_link_input()}), std::nullopt,
         "이 버튼은 브라우저에서 보낸 주소이(가) 있어야 실행됩니다"},
        {"document wanted, none given", plain_skill({open_document_input()}), std::nullopt,
         "이 버튼은 PDF를 넣어야 실행됩니다. 내 버튼 관리에서 넣으세요"},
        {"input of another kind", plain_skill({type_text_input()}),
         RunInput(run_input::Web{"https://a.example"}), "이 버튼이 받는 재료가 아닙니다"},
        {"input nobody takes", plain_skill({copy_text("x")}), RunInput(run_input::Web{"https://a.example"}),
         "이 버튼이 받는 재료가 아닙니다"},
        {"1000 characters", plain_skill({type_text_input()}), RunInput(run_input::Text{text_1000}),
         "prepared"},
        {"1000 hangul characters", plain_skill({type_text_input()}), RunInput(run_input::Text{hangul_1000}),
         "prepared"},
        {"1001 characters", plain_skill({type_text_input()}), RunInput(run_input::Text{text_1000 + "b"}),
         "실행할 PDF와 연결된 앱을 확인하세요"},
        {"only spaces", plain_skill({type_text_input()}), RunInput(run_input::Text{" \u3000 "}),
         "실행할 PDF와 연결된 앱을 확인하세요"},
        {"a tab", plain_skill({type_text_input()}), RunInput(run_input::Text{"a\tb"}),
         "실행할 PDF와 연결된 앱을 확인하세요"},
        {"line feeds", plain_skill({type_text_input()}), RunInput(run_input::Text{"a\nb\n"}), "prepared"},
        {"carriage return and line feed", plain_skill({type_text_input()}),
         RunInput(run_input::Text{"a\r\nb"}), "실행할 PDF와 연결된 앱을 확인하세요"},
        {"C1 control", plain_skill({type_text_input()}), RunInput(run_input::Text{"a\u0085b"}),
         "실행할 PDF와 연결된 앱을 확인하세요"},
        {"document input checked", plain_skill({open_document_input()}),
         RunInput(run_input::Document{"C:\\a.pdf"}), "prepared"},
        {"document input missing", plain_skill({open_document_input()}),
         RunInput(run_input::Document{"C:\\b.pdf"}), "그 파일이나 폴더를 이 PC에서 찾지 못했습니다"},
#ifndef _WIN32  // Windows file names ignore case: there a.pdf is a.PDF
        {"fixed documents checked in order",
         plain_skill({open_document("C:\\a.PDF"), open_document("C:\\a.pdf")}), std::nullopt,
         "그 파일이나 폴더를 이 PC에서 찾지 못했습니다"},
#endif
        {"link input refused", plain_skill({open_link_input()}),
         RunInput(run_input::Web{"javascript:alert(1)"}), "이 웹 주소는 열 수 없습니다"},
        {"missing app", plain_skill({copy_text("x"), open_app("gone")}), std::nullopt,
         "'앱 gone' 앱을 이 PC에서 찾지 못했습니다"},
        {"missing app to arrange", plain_skill({arrange_window("gone")}), std::nullopt,
         "'앱 gone' 앱을 이 PC에서 찾지 못했습니다"},
        {"missing folder",
         plain_skill({act::OpenFileOrFolder{{core::LocalPath{"C:\\nope", core::LocalPathKind::Folder}}}}),
         std::nullopt, "그 파일이나 폴더를 이 PC에서 찾지 못했습니다"},
        {"the walk stops at the first failing action",
         plain_skill({open_app("gone"), open_document("C:\\b.pdf")}), std::nullopt,
         "'앱 gone' 앱을 이 PC에서 찾지 못했습니다"},
    };
    for (const auto& c : cases) {
        // A new platform for each case keeps recorded calls and scripts from leaking into the next
        // one. With the drive root set, "C:\a.pdf" resolves to the file written above, and
        // "C:\b.pdf" resolves to nothing.
        FakePlatform platform;
        platform.drive_root = root.path();
        platform.missing_apps.insert("gone");
        EXPECT_EQ(describe(preflight_skill(c.skill, c.input, platform)), c.result) << c.name;
    }
}

TEST(PreflightSkill, BindsTheInputIntoACopy) {
    FakePlatform platform;
    const core::Skill skill = plain_skill({copy_text("x"), type_text_input()});
    auto prepared = preflight_skill(skill, RunInput(run_input::Text{"안녕\n하세요"}), platform);
    // This has to be an ASSERT, because the lines below read through the result, which holds no
    // skill when the preflight refuses.
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->actions[1], type_text("안녕\n하세요"));
    EXPECT_EQ(skill.actions[1], type_text_input());  // the caller's skill is unchanged
    EXPECT_EQ(prepared->id, skill.id);

    auto link = preflight_skill(plain_skill({open_link_input()}),
                                RunInput(run_input::Web{"https://a.example"}), platform);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->actions[0], open_link("https://a.example"));
}

// An environment comes back as a version 6 skill without a kind, whose one action is a Compose
// holding the same steps. The run can then treat it like any other composition.
TEST(PreflightSkill, EnvironmentBecomesAComposition) {
    FakePlatform platform;
    const auto steps =
        std::vector<core::FlowStep>{step(open_web("https://a.example"), core::FailurePolicy::Continue)};
    auto prepared = preflight_skill(environment_skill(steps), std::nullopt, platform);
    ASSERT_TRUE(prepared) << prepared.error().display();
    EXPECT_EQ(prepared->schema_version, 6u);
    EXPECT_FALSE(prepared->kind.has_value());
    ASSERT_EQ(prepared->actions.size(), 1u);
    EXPECT_EQ(prepared->actions[0], core::Action(act::Compose{flow(steps)}));
    // No platform call was made, so the web step inside the environment was not looked up during
    // the preflight.
    EXPECT_TRUE(platform.calls().empty());
}

// The app is missing, yet a version 1 skill is still prepared. The empty call list shows that the
// app was not even looked up, so a missing target of such a skill first shows when its action
// runs.
TEST(PreflightSkill, VersionOneIsNeitherCheckedNorBound) {
    FakePlatform platform;
    platform.missing_apps.insert("gone");
    EXPECT_TRUE(preflight_skill(plain_skill({open_app("gone")}, 1), std::nullopt, platform));
    EXPECT_TRUE(platform.calls().empty());
}

TEST(RunSkillActions, TokenSetBeforeTheRun) {
    Harness h;
    h.cancel.cancel();
    const auto summary =
        run_skill_actions(plain_skill({copy_text("1"), copy_text("2"), notify("3")}), h.context());
    // With the token already set, every action still gets a result, so the summary has as many
    // entries as the skill has actions. The sink receives a finish without a start for each, and
    // cancelled actions add to none of the four counts: 0/0/0/0 with a total of 3.
    EXPECT_EQ(statuses(summary), (std::vector<std::string>{"0 copy_text cancelled", "1 copy_text cancelled",
                                                           "2 notify cancelled"}));
    EXPECT_EQ(h.sink.events, (std::vector<std::string>{
                                 "finish 0 copy_text cancelled", "finish 1 copy_text cancelled",
                                 "finish 2 notify cancelled", "summary 0/0/0/0 total=3 cancelled=yes"}));
    EXPECT_TRUE(h.platform.calls_starting("copy_text").empty());
}

TEST(RunSkillActions, AFailedActionDoesNotStopTheRun) {
    Harness h;
    // The key is the full text FakePlatform records for the second copy, so the copies of "1" and
    // "3" are not affected.
    h.platform.fail("copy_text_to_clipboard(2)", pe::Unexpected{"글자 복사하기", "busy"});
    const auto summary =
        run_skill_actions(plain_skill({copy_text("1"), copy_text("2"), copy_text("3")}), h.context());
    EXPECT_EQ(statuses(summary),
              (std::vector<std::string>{"0 copy_text succeeded",
                                        "1 copy_text failed(글자 복사하기를 끝내지 못했습니다)",
                                        "2 copy_text succeeded"}));
    EXPECT_EQ(summary.succeeded, 2u);
    EXPECT_EQ(summary.failed, 1u);
    EXPECT_EQ(summary.total, 3u);
    // This is the fixed id that plain_skill builds: the shared fifteen bytes followed by 0xa0.
    EXPECT_EQ(summary.skill_id, "1ac14e77-02e7-4e5d-b744-2eb1ae5198a0");
    EXPECT_EQ(summary.skill_name, "테스트 버튼");
    EXPECT_FALSE(summary.cancelled);
}

TEST(RunSkillActions, CancelledDuringTheSecondOfFour) {
    Harness h;
    // The hook runs inside the second action's platform call, before that call answers. The token
    // is therefore set while the action is under way, and the action still finishes as succeeded.
    // Cancellation takes effect from the third action on, which gets a finish without a start.
    h.platform.on_call = [&](const std::string& call) {
        if (call == "copy_text_to_clipboard(2)") h.cancel.cancel();
    };
    const auto summary = run_skill_actions(
        plain_skill({copy_text("1"), copy_text("2"), copy_text("3"), copy_text("4")}), h.context());
    EXPECT_EQ(h.sink.events, (std::vector<std::string>{
                                 "start 0 copy_text", "finish 0 copy_text succeeded", "start 1 copy_text",
                                 "finish 1 copy_text succeeded", "finish 2 copy_text cancelled",
                                 "finish 3 copy_text cancelled", "summary 2/0/0/0 total=4 cancelled=yes"}));
    EXPECT_EQ(h.platform.calls_starting("copy_text").size(), 2u);
    EXPECT_TRUE(summary.cancelled);
}

// Starting study mode is held back when an earlier action ended partial or failed. The copy
// between the arrangement and the start succeeds in every case, so a later success does not clear
// the earlier trouble.
TEST(RunSkillActions, StudyModeAfterAnUnfinishedPreparation) {
    struct Case {
        std::string name;
        std::function<void(FakePlatform&)> script;
        std::string first;
        std::string study;
    };
    const Case cases[] = {
        {"after a partial arrangement",
         [](FakePlatform& p) {
             // Two windows are asked for and the script answers one placed and one not found,
             // which the engine reports as partial.
             p.placements["A"] = {1, 1};
         },
         "partial('앱 A' 창 1개를 찾지 못해 1개만 옮겼습니다)",
         "failed(앞선 준비를 끝내지 못해 공부 모드를 켜지 않았습니다, repairable)"},
        {"after a failure",
         [](FakePlatform& p) { p.fail("place_window(A, 2)", pe::NotSupported{"창 배치"}); },
         "failed(이 PC에서는 창 배치를 할 수 없습니다)",
         "failed(앞선 준비를 끝내지 못해 공부 모드를 켜지 않았습니다, repairable)"},
        {"after success", [](FakePlatform&) {}, "succeeded", "succeeded"},
    };
    for (const auto& c : cases) {
        Harness h;
        c.script(h.platform);
        const auto summary = run_skill_actions(
            plain_skill({arrange_windows({placement("A"), placement("A")}), copy_text("x"), study_start()}),
            h.context());
        ASSERT_EQ(summary.results.size(), 3u) << c.name;
        EXPECT_EQ(describe_status(summary.results[0].status), c.first) << c.name;
        EXPECT_EQ(describe_status(summary.results[2].status), c.study) << c.name;
        // The status alone would not prove that study mode stayed off, so the platform calls are
        // counted as well: one call when the start succeeded, none when it was held back.
        EXPECT_EQ(h.platform.calls_starting("start_study_mode").size(), c.study == "succeeded" ? 1u : 0u)
            << c.name;
    }
}

// The counterpart of the test above: after a failed copy, a Stop command still goes through,
// because the hold applies to starting and not to ending a study session.
TEST(RunSkillActions, StoppingTheStudyIsNeverHeldBack) {
    Harness h;
    h.platform.fail("copy_text_to_clipboard(x)", pe::Unexpected{"글자 복사하기", ""});
    const auto summary = run_skill_actions(
        plain_skill({copy_text("x"), act::StudyMode{core::study_command::Stop{}}}), h.context());
    EXPECT_EQ(describe_status(summary.results[1].status), "succeeded");
}

// run_skill_actions does the preflight itself. When that refuses, no action reaches the platform,
// not even the copy that stands before the missing app, and each one fails with the same general
// text in place of the app's own message.
TEST(RunSkillActions, PreflightFailureMakesEveryActionNotRunnable) {
    Harness h;
    h.platform.missing_apps.insert("gone");
    const auto summary =
        run_skill_actions(plain_skill({copy_text("1"), open_app("gone"), notify("3")}), h.context());
    const std::string not_runnable = "failed(실행할 PDF와 연결된 앱을 확인하세요, repairable)";
    EXPECT_EQ(statuses(summary),
              (std::vector<std::string>{"0 copy_text " + not_runnable, "1 open_app " + not_runnable,
                                        "2 notify " + not_runnable}));
    EXPECT_EQ(h.sink.events.front(), "start 0 copy_text");  // each still announced
    EXPECT_TRUE(h.platform.calls_starting("copy_text").empty());
    EXPECT_TRUE(h.platform.calls_starting("show_notification").empty());
    EXPECT_EQ(summary.failed, 3u);
}

// A cancellation reported by the platform is treated as a cancellation of the whole run. The
// action that met it ends as cancelled and not failed, the engine sets the run's token, and the
// next action never reaches the platform.
TEST(RunSkillActions, PlatformCancelledStopsTheRun) {
    Harness h;
    h.platform.fail("send_text_input(a)", pe::Cancelled{});
    const auto summary = run_skill_actions(plain_skill({type_text("a"), copy_text("b")}), h.context());
    EXPECT_EQ(statuses(summary),
              (std::vector<std::string>{"0 type_text cancelled", "1 copy_text cancelled"}));
    EXPECT_TRUE(summary.cancelled);
    EXPECT_TRUE(h.cancel.is_cancelled());
    EXPECT_TRUE(h.platform.calls_starting("copy_text").empty());
}

TEST(RunSkillActions, BrowserResultWithErrorsIsPartialAndKept) {
    Harness h;
    BrowserCommandResult result;
    result.errors = {"탭 하나를 닫지 못했습니다"};
    result.changed_count = 3;
    h.browser.answers["close_duplicates"] = result;
    const auto summary = run_skill_actions(
        plain_skill({act::BrowserUtility{core::browser_command::CloseDuplicates{}}}), h.context());
    ASSERT_EQ(summary.results.size(), 1u);
    EXPECT_EQ(describe_status(summary.results[0].status),
              "partial(일부 탭을 처리하지 못했습니다. 결과를 확인하세요)");
    // The whole browser result is kept beside the partial status, so the error list and the
    // changed count of 3 are still there to be shown.
    EXPECT_EQ(summary.results[0].detail, result);
    EXPECT_EQ(summary.partial, 1u);
}

TEST(RunSkillActions, NoTimeOrCountLimit) {
    Harness h;
    // Each action takes 200 s of fake time, far past a flow's limit, and 60 actions run.
    h.platform.on_call = [&](const std::string&) { h.clock.advance(std::chrono::seconds(200)); };
    std::vector<core::Action> actions(50, copy_text("x"));
    // The context carries the same fake clock that the hook advances, so a time limit measured on
    // it would be reached here without any real waiting.
    const auto summary = run_skill_actions(plain_skill(actions), h.context());
    EXPECT_EQ(summary.succeeded, 50u);
    EXPECT_FALSE(summary.cancelled);
}

// Without a preflight the missing app is found only when its action runs. That action then fails
// with the message naming the app, and the web page after it still opens, unlike the version 6 run
// above where everything fails together.
TEST(RunSkillActions, VersionOneRunsAsStored) {
    Harness h;
    h.platform.missing_apps.insert("gone");
    const auto summary =
        run_skill_actions(plain_skill({open_app("gone"), open_web("https://a.example")}, 1), h.context());
    EXPECT_EQ(
        statuses(summary),
        (std::vector<std::string>{"0 open_app failed('앱 gone' 앱을 이 PC에서 찾지 못했습니다, repairable)",
                                  "1 open_web succeeded"}));
}

TEST(RunSkillActions, SingleEnvironmentGoesToTheFlowRunner) {
    Harness h;
    // The key follows setting_text, the setting's name and then the device id. Since 40 is also
    // the value the step asks for, the step is skipped and nothing is applied.
    h.platform.device_values["volume:spk"] = core::device_value::Percent{40};
    const auto summary = run_skill_actions(
        environment_skill({step(set_volume("spk", 40), core::FailurePolicy::Continue),
                           step(open_web("https://a.example"), core::FailurePolicy::Continue)}),
        h.context());
    // Results are numbered by step, so the total is 2 although the skill holds a single action.
    EXPECT_EQ(statuses(summary), (std::vector<std::string>{"0 set_device skipped(이미 저장한 값과 같습니다.)",
                                                           "1 open_web succeeded"}));
    EXPECT_TRUE(h.platform.calls_starting("apply_device_settings").empty());
    EXPECT_EQ(summary.skipped, 1u);
    EXPECT_EQ(summary.total, 2u);
}

}  // namespace
}  // namespace ostrel::engine
