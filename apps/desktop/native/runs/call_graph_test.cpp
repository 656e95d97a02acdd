// The call-graph check over a real library: chains, cycles, depth, the 500-action budget per side,
// mode callees by the caller's version, and templates found without reading the database.
#include "runs/call_graph.hpp"

#include <gtest/gtest.h>

#include "app/testing/app_testing.hpp"
#include "codecs/memory_log.hpp"
#include "ostrel-core/packs/packs.hpp"
#include "ostrel-engine/testing/builders.hpp"
#include "ostrel-storage/skills.hpp"

namespace ostrel::desktop::runs {
namespace {

using engine::testing::as_mode;
using engine::testing::calling_skill;
using engine::testing::numbered_skill;

// One sentence answers both a cycle and a fourth level, so the cases that expect it cannot tell
// which of the two rules refused.
const std::string kCycle = "다른 Skill 호출이 순환하거나 너무 깊습니다";
const std::string kModeCallee = "Mode 안에는 단일 기능 Skill만 넣을 수 있습니다";

// The called ids by their last byte, or the refusal.
std::string outcome(const std::expected<engine::CallableSkills, UiError>& result) {
    // A skill without calls passes with an empty map and so gives an empty string, while a refusal
    // gives its sentence.
    return result ? engine::testing::called_ids(*result) : result.error().message;
}

// Each helper takes the storage lock for its own call and gives it back when the statement ends.
// The log gathers lines over all checks made on the same library.
struct Library {
    testing::AppHarness app{false};
    MemoryLog log;

    void store(const core::Skill& skill) {
        auto stored = storage::store_skill(*take_lock(*app.state->storage), skill);
        // A fatal assertion leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(stored) << stored.error().debug();
    }
    std::string check(const core::Skill& skill) {
        return outcome(check_skill_call_graph(*take_lock(*app.state->storage), skill, log));
    }
};

TEST(CheckSkillCallGraph, FollowsTheCallsThroughTheLibrary) {
    struct Case {
        std::string name;
        core::Skill start;
        std::vector<core::Skill> library;
        std::string result;
    };
    // The skill to check is not stored, only its library is. Three levels pass, 01 to 02 to 03,
    // and the call on to 04 is refused. A callee counts again at each call: 9 × 50 + 49 makes 499
    // in the case named 500, and 9 × 50 + 50 makes 500 in the case named 501, so one more is
    // counted beside the callees.
    const Case cases[] = {
        {"no calls", numbered_skill(0x01, 3), {}, ""},
        {"A calls B calls C",
         calling_skill(0x01, {0x02}),
         {calling_skill(0x02, {0x03}), numbered_skill(0x03, 1)},
         "02 03"},
        {"a fourth level",
         calling_skill(0x01, {0x02}),
         {calling_skill(0x02, {0x03}), calling_skill(0x03, {0x04}), numbered_skill(0x04, 1)},
         kCycle},
        // The version about to be stored is the one on the chain; the stored one is never read.
        {"a skill calling itself", calling_skill(0x01, {0x01}), {numbered_skill(0x01, 1)}, kCycle},
        {"exactly 500 actions",
         calling_skill(0x01, {2, 2, 2, 2, 2, 2, 2, 2, 2, 3}),
         {numbered_skill(0x02, 50), numbered_skill(0x03, 49)},
         "02 03"},
        {"501 actions",
         calling_skill(0x01, {2, 2, 2, 2, 2, 2, 2, 2, 2, 3}),
         {numbered_skill(0x02, 50), numbered_skill(0x03, 50)},
         "호출을 펼친 동작이 500개를 넘습니다"},
        {"an unkinded two-action callee of a version 6 caller",
         calling_skill(0x01, {0x0d}),
         {numbered_skill(0x0d, 2)},
         "0d"},
        {"the same callee of a version 7 mode",
         as_mode(calling_skill(0x01, {0x0d})),
         {numbered_skill(0x0d, 2)},
         kModeCallee},
        {"a callee of kind mode",
         calling_skill(0x01, {0x0c}),
         {as_mode(numbered_skill(0x0c, 1))},
         kModeCallee},
        {"a deleted callee", calling_skill(0x01, {0x09}), {}, "호출할 Skill을 찾지 못했습니다"},
    };
    for (const Case& c : cases) {
        // The cases reuse the same ids with different contents, so each needs a library of its
        // own.
        Library library;
        for (const auto& skill : c.library) library.store(skill);
        EXPECT_EQ(library.check(c.start), c.result) << c.name;
        // Refusals of the graph itself, a missing callee included, leave no log line.
        EXPECT_TRUE(library.log.lines().empty()) << c.name;
    }
}

TEST(CheckSkillCallGraph, ExaminesBothSidesOfAMode) {
    Library library;
    library.store(numbered_skill(0x02, 1));
    library.store(numbered_skill(0x03, 1));
    core::Skill mode = as_mode(calling_skill(0x01, {2, 2}));
    // A second calling skill is built just to borrow its actions. Skill 02 is now called three
    // times over the two sides and is still listed once.
    mode.off_actions = calling_skill(0x01, {3, 2}).actions;
    EXPECT_EQ(library.check(mode), "02 03");

    // The off side is examined after the on side passed; its refusal is the answer.
    mode.off_actions = calling_skill(0x01, {0x09}).actions;
    EXPECT_EQ(library.check(mode), "호출할 Skill을 찾지 못했습니다");
}

TEST(CheckSkillCallGraph, FindsTemplatesWithoutTheDatabaseAndSaysWhenItCannotRead) {
    Library library;
    library.store(numbered_skill(0x02, 1));
    // Without this table a stored skill can no longer be loaded, though the connection still
    // works. That separates the two paths: a template must still be found, a stored skill must
    // fail.
    ASSERT_TRUE(take_lock(*library.app.state->storage)->execute("DROP TABLE actions"));
    const core::Uuid capture = core::find_template("windows.capture-region")->skill.id;
    // The empty call list still leaves a compose action in front, which the std::get below needs;
    // it would throw on another kind.
    core::Skill start = calling_skill(0x01, {});
    std::get<core::action::Compose>(start.actions.front())
        .params.steps.push_back(core::flow_step::Call{capture});
    // Called directly because the test needs the map itself, not the text that check makes of it.
    const auto found = check_skill_call_graph(*take_lock(*library.app.state->storage), start, library.log);
    ASSERT_TRUE(found) << found.error().message;
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->begin()->second.name, "화면 캡처");
    EXPECT_TRUE(library.log.lines().empty());

    EXPECT_EQ(library.check(calling_skill(0x01, {0x02})), "호출할 Skill을 읽지 못했습니다");
    // Exactly one line in total: the failed read wrote it, and the template lookup before added
    // none.
    ASSERT_EQ(library.log.lines().size(), 1u);
    EXPECT_EQ(library.log.lines().front().target, "storage");
}

}  // namespace
}  // namespace ostrel::desktop::runs
