// The application state: the exclusive-action slot under contention, app bindings, and what a broken
// lock does.
#include "app/app_state.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <mutex>
#include <thread>

#include "app/testing/app_testing.hpp"

namespace ostrel::desktop {
namespace {

using namespace std::chrono_literals;
using testing::AppHarness;

TEST(ExclusiveAction, OneOfManySimultaneousClaimsWinsTheOthersAreBusy) {
    AppHarness h(false);
    constexpr int kClaims = 16;
    std::barrier start(kClaims);
    std::atomic<int> won{0};
    std::atomic<int> busy{0};
    std::optional<UiError> refusal;
    std::mutex refusal_mutex;
    std::vector<std::optional<ExclusiveActionGuard>> guards(kClaims);
    std::vector<std::thread> claims;
    for (int i = 0; i < kClaims; ++i) {
        claims.emplace_back([&, i] {
            start.arrive_and_wait();
            auto claim = begin_exclusive_action(h.state->active_run);
            if (claim) {
                ++won;
                guards[i].emplace(std::move(*claim));  // held until the end of the test's count
            } else {
                ++busy;
                std::lock_guard lock(refusal_mutex);
                refusal = claim.error();
            }
        });
    }
    for (auto& c : claims) c.join();
    EXPECT_EQ(won, 1);
    EXPECT_EQ(busy, kClaims - 1);
    EXPECT_EQ(refusal, (UiError{"다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요", false,
                                UiErrorCode::Busy, "codecs.busy"}));

    // The slot's token is the winner's: cancelling through the slot reaches it.
    auto& winner = *std::ranges::find_if(guards, [](const auto& g) { return g.has_value(); });
    cancel_exclusive_action(*h.state->active_run);
    EXPECT_TRUE(winner->token().is_cancelled());

    winner.reset();  // given up: the slot is empty again
    auto next = begin_exclusive_action(h.state->active_run);
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->token().is_cancelled());  // a new action gets a new token
    EXPECT_FALSE(begin_exclusive_action(h.state->active_run));
}

TEST(AppBindings, ThePlatformFindsStoredBindingsThroughTheState) {
    AppHarness h(false);
    ASSERT_TRUE(storage::upsert_app_binding(
        *take_lock(*h.state->storage), {"b-1", "Notepad", storage::AppBindingKind::Path, "C:\\notepad.exe"}));
    EXPECT_EQ(find_app_binding(*h.state->storage, "b-1")->display_name, "Notepad");
    EXPECT_EQ(find_app_binding(*h.state->storage, "b-2"), std::nullopt);

    // The state hands its platform a lookup that reaches the same storage.
    engine::AppLookup lookup;
    auto state = new_app_state(
        std::move(*storage::open_database(h.data_folder / "ostrel.db")),
        [&](engine::AppLookup l) {
            lookup = std::move(l);
            return std::make_shared<engine::testing::NoopPlatform>();
        },
        h.clock);
    ASSERT_TRUE(state->platform);
    ASSERT_TRUE(lookup);
    const auto app = lookup("b-1");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->target, (engine::AppTarget{engine::app_target::Path{"C:\\notepad.exe"}}));
    EXPECT_EQ(lookup("b-2"), std::nullopt);

    // A broken storage lock is "no binding" here, never the end of the program.
    state->storage->mark_broken();
    EXPECT_EQ(lookup("b-1"), std::nullopt);
}

TEST(BrokenLock, EndsTheProgramWithTheLockName) {
    AppHarness h(false);
    h.state->storage->mark_broken();
    EXPECT_EXIT((void)take_lock(*h.state->storage), ::testing::ExitedWithCode(101), "^storage lock\n$");
    h.surface_state.surfaces.mark_broken();
    EXPECT_EXIT((void)h.surface_state.is_surface_held("bar"), ::testing::ExitedWithCode(101),
                "^surface lock\n$");
}

TEST(InstalledApps, TheFirstListStoredWins) {
    OnceCell<std::vector<engine::InstalledApp>> cell;
    EXPECT_EQ(cell.get(), nullptr);
    EXPECT_TRUE(cell.set({{"Notepad", engine::app_target::Path{"n.exe"}}}));
    EXPECT_FALSE(cell.set({}));
    ASSERT_NE(cell.get(), nullptr);
    EXPECT_EQ(cell.get()->size(), 1u);
}

}  // namespace
}  // namespace ostrel::desktop
