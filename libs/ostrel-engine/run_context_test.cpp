/*
 * Pins down how results become statuses, which failures a person can repair, how cancel tokens
 * share their flag, how outcomes are counted and what the environment memory refuses. The status
 * tests compare whole text, so they cover the message shown to the user as well as the kind of
 * status. Rewording a message therefore means changing its row here.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ostrel-engine/run_context.hpp"
#include "ostrel-engine/testing/fake_platform.hpp"

namespace ostrel::engine {
namespace {

namespace pe = platform_error;
namespace ee = execution_error;
using testing::describe_status;

// Lets a table row name just the error; a PlatformError is wrapped into an ExecutionError by the
// conversion of the argument.
ActionResult failed_with(ExecutionError error) { return std::unexpected(std::move(error)); }

TEST(ActionStatus, ResultsBecomeStatuses) {
    BrowserCommandResult clean;
    BrowserCommandResult with_error;
    // A single tab error is enough to turn a successful browser result into a partial one.
    with_error.errors = {"탭 하나를 닫지 못했습니다"};
    struct Case {
        ActionResult result;
        std::string status;
        // Whether action_status_of is expected to set the run's token.
        bool sets_token;
    };
    // The first three rows are successes: no browser result, one without errors and one with an
    // error. In the row with WindowsPartlyArranged{"메모장", 1, 2}, the message says that 1 window
    // was moved and 2 were not found. A failure text ends in "repairable" only when the flag is
    // set.
    const Case cases[] = {
        {std::optional<BrowserCommandResult>{}, "succeeded", false},
        {std::optional(clean), "succeeded", false},
        {std::optional(with_error), "partial(일부 탭을 처리하지 못했습니다. 결과를 확인하세요)", false},
        {failed_with(PlatformError(pe::Cancelled{})), "cancelled", true},
        {failed_with(ee::WindowsPartlyArranged{"메모장", 1, 2}),
         "partial('메모장' 창 2개를 찾지 못해 1개만 옮겼습니다)", false},
        {failed_with(ee::NotStarted{}),
         "failed(앞선 준비를 끝내지 못해 공부 모드를 켜지 않았습니다, repairable)", false},
        {failed_with(ee::NotRunnable{}), "failed(실행할 PDF와 연결된 앱을 확인하세요, repairable)", false},
        {failed_with(ee::DocumentRequired{}),
         "failed(이 버튼은 PDF를 넣어야 실행됩니다. 내 버튼 관리에서 넣으세요, repairable)", false},
        {failed_with(ee::InputRequired{InputKind::Text}),
         "failed(이 버튼은 브라우저에서 보낸 글자이(가) 있어야 실행됩니다, repairable)", false},
        {failed_with(ee::InputNotAccepted{}), "failed(이 버튼이 받는 재료가 아닙니다, repairable)", false},
        {failed_with(ee::TabSetMissing{"업무"}),
         "failed('업무' 탭 모음이 이 PC에 더 이상 없습니다, repairable)", false},
        {failed_with(ee::BrowserNotConnected{}), "failed(브라우저 연결을 확인하세요, repairable)", false},
        {failed_with(ee::InvalidWebAddress{}), "failed(이 웹 주소는 열 수 없습니다)", false},
        {failed_with(ee::BrowserNoResponse{}), "failed(브라우저에서 응답하지 않았습니다. 다시 실행하세요)",
         false},
        {failed_with(ee::TabStashFailed{}), "failed(탭을 보관하지 못했습니다. 탭은 닫지 않았습니다)", false},
        {failed_with(PlatformError(pe::DestinationExists{"a.txt"})),
         "failed('a.txt'이(가) 이미 있어서 덮어쓰지 않았습니다, repairable)", false},
        {failed_with(PlatformError(pe::AppNotFound{"메모장"})),
         "failed('메모장' 앱을 이 PC에서 찾지 못했습니다, repairable)", false},
        {failed_with(PlatformError(pe::PathNotFound{"C:\\x"})),
         "failed(그 파일이나 폴더를 이 PC에서 찾지 못했습니다, repairable)", false},
        {failed_with(PlatformError(pe::WindowAmbiguous{"메모장"})),
         "failed('메모장'인 창이 여러 개라 어느 것인지 확실하지 않아 옮기지 않았습니다, repairable)", false},
        {failed_with(PlatformError(pe::WindowNotFound{"메모장"})), "failed('메모장' 창을 찾지 못했습니다)",
         false},
        {failed_with(PlatformError(pe::StudyAlreadyActive{})),
         "failed(공부 모드가 이미 켜져 있습니다. 먼저 끈 뒤 다시 시작하세요)", false},
        {failed_with(PlatformError(pe::InvalidDocument{})), "failed(읽을 수 있는 로컬 PDF 파일을 선택하세요)",
         false},
        {failed_with(PlatformError(pe::Timeout{"입력할 창으로 돌아가기"})),
         "failed(입력할 창으로 돌아가기에 시간이 너무 걸려 멈췄습니다)", false},
        {failed_with(PlatformError(pe::Unexpected{"앱 열기", "x"})), "failed(앱 열기를 끝내지 못했습니다)",
         false},
    };
    for (const auto& c : cases) {
        // Each row needs its own token. The flag stays set once the Cancelled row has run, so a
        // shared token would fail the rows after it.
        CancelToken token;
        EXPECT_EQ(describe_status(action_status_of(c.result, token)), c.status);
        EXPECT_EQ(token.is_cancelled(), c.sets_token) << c.status;
    }
}

TEST(ActionStatus, RepairableTableCoversEveryPlatformKind) {
    // The errors carry empty details because the answer depends on the kind alone. WindowAmbiguous
    // is repairable while WindowNotFound is not, so the two must not be merged.
    const std::pair<PlatformError, bool> cases[] = {
        {pe::Cancelled{}, false},
        {pe::StudyAlreadyActive{}, false},
        {pe::InvalidDocument{}, false},
        {pe::StartupDisabledByUser{}, false},
        {pe::StartupManagedByPolicy{}, false},
        {pe::DestinationExists{}, true},
        {pe::AppNotFound{}, true},
        {pe::WindowNotFound{}, false},
        {pe::WindowAmbiguous{}, true},
        {pe::PathNotFound{}, true},
        {pe::Timeout{}, false},
        {pe::PermissionDenied{}, false},
        {pe::NotSupported{}, false},
        {pe::Unexpected{}, false},
    };
    // Wrapping the error gives it the kind Platform, which sends is_repairable to its inner check
    // of the platform kind.
    for (const auto& [error, repairable] : cases)
        EXPECT_EQ(is_repairable(ExecutionError(error)), repairable) << error.debug();
}

TEST(CancelToken, ClonesShareOneFlagThatStaysSet) {
    CancelToken token = new_cancel_token();
    CancelToken clone = token;
    EXPECT_FALSE(is_cancelled(token));
    // The lambda holds a further copy of the token, so the flag has to reach the original across
    // both a copy and a thread.
    std::thread other([clone] { cancel_run_token(clone); });
    // Joining first guarantees that the other thread's change is visible to the check below.
    other.join();
    EXPECT_TRUE(is_cancelled(token));
    cancel_run_token(token);  // twice changes nothing
    EXPECT_TRUE(is_cancelled(clone));
    // A new token has a flag of its own, untouched by the cancelled one.
    EXPECT_FALSE(is_cancelled(new_cancel_token()));
}

// Six outcomes go in and the counts add up to 2 + 1 + 1 + 1 = 5; the cancelled one is the
// difference.
TEST(ExecutionSummary, CancelledOutcomesCountInNoBucket) {
    ExecutionSummary summary;
    const ActionStatus statuses[] = {action_status::Succeeded{},  action_status::Failed{"x", true},
                                     action_status::Skipped{"y"}, action_status::Partial{"z"},
                                     action_status::Cancelled{},  action_status::Succeeded{}};
    // The index stays 0 throughout, as counting looks only at the status.
    for (const auto& s : statuses) summary.results.push_back(ActionOutcome{0, "open_app", s, std::nullopt});
    count_outcomes(summary);
    EXPECT_EQ(summary.succeeded, 2u);
    EXPECT_EQ(summary.failed, 1u);
    EXPECT_EQ(summary.skipped, 1u);
    EXPECT_EQ(summary.partial, 1u);
}

TEST(EnvironmentSettingsMemory, RefusesToRememberAndRestore) {
    EnvironmentSettingsMemory memory;
    const core::DeviceSetting settings[] = {core::device_setting::Volume{"spk"}};
    EXPECT_EQ(memory.remember_settings("a", settings).error().display(),
              "작업 환경 적용은 복원을 저장하지 않습니다");
    EXPECT_EQ(memory.reapply_remembered_settings("a").error().display(),
              "작업 환경 적용은 이전 상태를 복원하지 않습니다");
    const core::SetDevice change{core::device_setting::Volume{"spk"}, core::device_value::Percent{10}};
    // Checking and recording succeed, unlike the two calls above, so an environment can still
    // change devices. The record call passes false for skip, so its success does not come from
    // being skipped.
    EXPECT_TRUE(memory.check_remembered_settings(change));
    EXPECT_TRUE(memory.record_setting_change(change, false));
}

}  // namespace
}  // namespace ostrel::engine
