#pragma once
// Test support for the skill-side stores: a library on a settable clock, skills of the shapes the
// stores treat apart, and one-cell queries to look at the rows as they are stored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-core/model/skill.hpp"
#include "ostrel-storage/database.hpp"
#include "ostrel-storage/skills.hpp"
#include "ostrel-storage/testing/storage_testing.hpp"

namespace ostrel::storage::testing {

using core::testing::uuid_ending;

// 2023-11-14 22:13:20 UTC, in ms.
inline constexpr std::int64_t kStartMs = 1'700'000'000'000;

class LibraryTest : public ::testing::Test {
protected:
    TempDir dir;
    ManualClock clock{kStartMs};
    Database db = open_or_fail(dir / "ostrel.db", clock);

    void store(const core::Skill& skill) {
        auto stored = store_skill(db, skill);
        ASSERT_TRUE(stored) << stored.error().debug();
    }

    // The first column of the first row as text ("NULL" for NULL, numbers in decimal); "<no row>" when
    // there is none.
    std::string cell(std::string_view sql) {
        auto stmt = db.prepare(sql);
        if (!stmt) {
            ADD_FAILURE() << sql << ": " << stmt.error().debug();
            return {};
        }
        auto row = stmt->step();
        if (!row || !*row) return "<no row>";
        if (stmt->column_type(0) == 5 /* SQLITE_NULL */) return "NULL";
        if (auto text = stmt->text_column(0)) return *text;
        return std::to_string(stmt->int64_column(0).value_or(-1));
    }

    void exec(std::string_view sql) {
        auto done = db.execute(sql);
        ASSERT_TRUE(done) << sql << ": " << done.error().debug();
    }
};

// Skills of the shapes the stores tell apart, each valid for its schema version.
inline core::Skill skill_with(std::uint8_t n, std::uint32_t version, std::vector<core::Action> actions,
                              std::optional<core::SkillKind> kind = std::nullopt,
                              std::vector<core::Action> off = {}) {
    core::Skill skill = core::testing::plain_skill(version, std::move(actions), kind, std::move(off));
    skill.id = uuid_ending(n);
    skill.name = "Skill " + std::to_string(n);
    return skill;
}

// A current plain skill: version 9, kind skill, one action.
inline core::Skill plain_skill(std::uint8_t n, core::Action action = core::testing::open_web()) {
    return skill_with(n, core::kMaxSchemaVersion, {std::move(action)}, core::SkillKind::Skill);
}

inline core::Action schedule_action(std::optional<std::int64_t> start_at,
                                    std::optional<std::int64_t> close_at,
                                    core::AppRef app = {"app-1", "Notes"}) {
    return core::action::ProgramSchedule{{std::move(app), start_at, close_at}};
}

inline core::Skill schedule_skill(std::uint8_t n, std::optional<std::int64_t> start_at,
                                  std::optional<std::int64_t> close_at) {
    return plain_skill(n, schedule_action(start_at, close_at));
}

// A version 7 mode.
inline core::Skill mode_skill(std::uint8_t n, std::vector<core::Action> actions,
                              std::vector<core::Action> off) {
    return skill_with(n, 7, std::move(actions), core::SkillKind::Mode, std::move(off));
}

// The environment setup as earlier versions saved it: a version 6 skill without kind whose only action
// is a compose of setup-shaped steps.
inline core::Flow legacy_setup_flow() {
    using namespace core;
    namespace ct = core::testing;
    const AppRef player{"binding-player", "Player"};
    return ct::flow_of({
        ct::action_step(ct::set_volume(30), FailurePolicy::Continue),
        ct::action_step(ct::open_web("https://example.com/radio"), FailurePolicy::Continue),
        flow_step::If{
            condition::AppRunning{player},
            {ct::wait_ms(0)},
            {ct::action_step(ct::open_app(player.binding_id, player.display_name), FailurePolicy::Continue)}},
    });
}

inline core::Skill legacy_setup_skill(std::uint8_t n, core::Flow flow = legacy_setup_flow()) {
    return skill_with(n, 6, {core::testing::compose(std::move(flow))});
}

}  // namespace ostrel::storage::testing
