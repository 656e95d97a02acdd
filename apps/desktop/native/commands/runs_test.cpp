// The mode slots and the start-shortcut status, as the main-thread commands read them.
#include "commands/runs.hpp"

#include <gtest/gtest.h>

#include "commands/command_testing.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;

constexpr std::string_view kMode = "0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f";

TEST(ModeCommands, AnswerTheSlotsOrNull) {
    CommandHarness h;
    EXPECT_EQ(h.call("panel", "get_active_mode", R"({"ignored":1})"), answered("null"));
    EXPECT_EQ(h.call("panel", "get_mode_transition"), answered("null"));

    *take_lock(h.app.state->modes->active_mode) =
        ActiveMode{std::string(kMode), "공부", ActiveModeState::Active, {}};
    *take_lock(h.app.state->modes->mode_transition) =
        ModeTransition{std::string(kMode), "공부", ModeTransitionPhase::Applying, false, {}};
    // A mode without an error has no `error` key; a transition always has one.
    EXPECT_EQ(h.call("main", "get_active_mode"),
              answered(R"({"id":"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f","name":"공부","state":"active"})"));
    EXPECT_EQ(h.call("main", "get_mode_transition"),
              answered(R"({"id":"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f","name":"공부","phase":"applying",)"
                       R"("finished":false,"error":null})"));

    *take_lock(h.app.state->modes->active_mode) = ActiveMode{
        std::string(kMode), "공부", ActiveModeState::NeedsAttention, "소리 장치를 찾지 못했습니다"};
    *take_lock(h.app.state->modes->mode_transition) = ModeTransition{
        std::string(kMode), "공부", ModeTransitionPhase::Restoring, true, "되돌리지 못했습니다"};
    EXPECT_EQ(
        h.call("main", "get_active_mode"),
        answered(R"({"id":"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f","name":"공부","state":"needs_attention",)"
                 R"("error":"소리 장치를 찾지 못했습니다"})"));
    EXPECT_EQ(h.call("main", "get_mode_transition"),
              answered(R"({"id":"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f","name":"공부","phase":"restoring",)"
                       R"("finished":true,"error":"되돌리지 못했습니다"})"));
}

TEST(GetShortcutStatus, ListsTheFailedShortcutsInIdOrder) {
    CommandHarness h;
    EXPECT_EQ(h.call("main", "get_shortcut_status"), answered("[]"));
    {
        auto status = take_lock(h.app.state->shortcut_status);
        status->emplace("f0000000-0000-4000-8000-000000000000", "이 키는 단축키로 지정할 수 없습니다.");
        status->emplace("0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f",
                        "다른 프로그램이 이미 이 키를 쓰고 있습니다.");
    }
    EXPECT_EQ(
        h.call("main", "get_shortcut_status"),
        answered(
            R"([{"id":"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f","message":"다른 프로그램이 이미 이 키를 쓰고 )"
            R"(있습니다."},{"id":"f0000000-0000-4000-8000-000000000000","message":"이 키는 단축키로 )"
            R"(지정할 수 없습니다."}])"));
}

}  // namespace
}  // namespace ostrel::desktop::commands
