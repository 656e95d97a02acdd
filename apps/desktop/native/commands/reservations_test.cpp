// Program reservations: the watcher on the fake clock (the start-up sweep, the late-tick and late-row
// rules, a slot held by a run, a start and a close in one tick, the failure messages) opening and
// closing programs on the simulated desktop, and the two commands that read and cancel the rows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>

#include "app/reservation_watcher.hpp"
#include "commands/command_testing.hpp"
#include "library/saves.hpp"
#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-platform-windows/utf16.hpp"
#include "ostrel-storage/bindings.hpp"
#include "ostrel-storage/reservations.hpp"

namespace ostrel::desktop::commands {
namespace {

using namespace std::chrono_literals;
using testing::answered;
using testing::CommandHarness;
using testing::kBusy;
using testing::refused;

constexpr std::string_view kNotepad = "C:\\Tools\\notepad.exe";

class Reservations : public ::testing::Test {
protected:
    Reservations() {
        h.sim.bind("app-1", "메모장", engine::app_target::Path{std::string(kNotepad)});
        h.sim.write_file(kNotepad);
    }

    std::int64_t now() const { return h.app.clock.wall_s(); }
    void advance(std::chrono::seconds by) { h.app.clock.advance(by); }

    // A program-schedule skill saved with its setup, as the editor saves it.
    void schedule(std::uint8_t id, std::optional<std::int64_t> start, std::optional<std::int64_t> close,
                  std::string binding = "app-1") {
        core::Skill skill = core::testing::plain_skill(
            9, {core::action::ProgramSchedule{{core::AppRef{std::move(binding), "메모장"}, start, close}}},
            core::SkillKind::Skill);
        skill.id = core::testing::uuid_ending(id);
        auto saved = storage::save_skill_setup_records(*take_lock(*h.app.state->storage), skill,
                                                       "button_appearances_v1", "{}", std::nullopt, now());
        ASSERT_TRUE(saved) << saved.error().debug();
    }

    // "operation state[ message]" of each row of the skill, earliest first.
    std::vector<std::string> rows(std::uint8_t id) {
        auto listed = storage::list_skill_reservations(*take_lock(*h.app.state->storage),
                                                       core::testing::uuid_ending(id));
        EXPECT_TRUE(listed);
        std::vector<std::string> out;
        for (const auto& row : *listed)
            out.push_back(row.operation + " " + row.state + (row.message ? " " + *row.message : ""));
        return out;
    }

    std::vector<std::string> launched() const {
        std::vector<std::string> files;
        for (const auto& launch : h.sim.sims.shell.launches())
            files.push_back(platform::from_utf16(launch.file));
        return files;
    }

    std::size_t changes_heard() {
        std::size_t n = 0;
        h.app.shell.drain();
        for (const auto& line : h.app.heard("bar")) n += line == "ostrel://reservations-changed null";
        return n;
    }

    CommandHarness h;
    ReservationWatcher watcher{h.handle().shell, h.handle().state};
};

TEST_F(Reservations, AReservedStartOpensTheProgramOnTheDesktopAtItsSecond) {
    schedule(1, now() + 2, std::nullopt);
    ASSERT_TRUE(watcher.start());
    advance(1s);
    watcher.tick();
    EXPECT_TRUE(launched().empty());
    EXPECT_EQ(rows(1), std::vector<std::string>{"start pending"});
    advance(1s);
    watcher.tick();
    EXPECT_EQ(launched(), std::vector<std::string>{std::string(kNotepad)});
    EXPECT_EQ(rows(1), std::vector<std::string>{"start completed"});
    EXPECT_EQ(changes_heard(), 1u);
    EXPECT_FALSE(take_lock(*h.app.state->active_run)->has_value());
}

TEST_F(Reservations, TheStartUpSweepSettlesClaimedRowsAndRowsAlreadyDue) {
    schedule(1, now() + 1, std::nullopt);
    schedule(2, now() + 1, now() + 9);
    {
        auto db = take_lock(*h.app.state->storage);
        auto listed = storage::list_skill_reservations(*db, core::testing::uuid_ending(1));
        ASSERT_TRUE(storage::set_reservation_state(*db, listed->front(), "claimed", std::nullopt));
    }
    advance(1s);  // the program was not running when they fell due
    ASSERT_TRUE(watcher.start());
    EXPECT_EQ(rows(1), std::vector<std::string>{"start needs_attention 실행 결과를 확인하세요."});
    EXPECT_EQ(rows(2), (std::vector<std::string>{"start missed", "close pending"}));
    EXPECT_EQ(changes_heard(), 0u);
}

TEST_F(Reservations, ATickMoreThanFiveSecondsAfterThePreviousMissesEveryRowDueThen) {
    schedule(1, now() + 6, std::nullopt);
    ASSERT_TRUE(watcher.start());
    advance(6s);  // the computer slept through the ticks
    watcher.tick();
    EXPECT_EQ(rows(1), std::vector<std::string>{"start missed"});
    EXPECT_TRUE(launched().empty());
}

TEST_F(Reservations, ARowDueWhileARunHoldsTheSlotRunsWhenTheSlotIsFreeWithinFiveSeconds) {
    schedule(1, now() + 2, std::nullopt);
    schedule(2, now() + 3, std::nullopt);
    ASSERT_TRUE(watcher.start());
    {
        auto run = begin_exclusive_action(h.app.state->active_run);
        ASSERT_TRUE(run);
        for (int i = 0; i < 4; ++i) {
            advance(1s);
            watcher.tick();  // busy: nothing touched, nothing said
        }
        EXPECT_EQ(rows(1), std::vector<std::string>{"start pending"});
        EXPECT_TRUE(take_lock(*h.app.state->active_run)->has_value());
    }
    advance(4s);  // 4 s after the last tick; 6 s after the first row's time, 5 s after the second's
    watcher.tick();
    EXPECT_EQ(rows(1), std::vector<std::string>{"start missed"});
    EXPECT_EQ(rows(2), std::vector<std::string>{"start completed"});
    EXPECT_EQ(launched().size(), 1u);

    schedule(3, now() + 1, std::nullopt);
    {
        auto run = begin_exclusive_action(h.app.state->active_run);
        advance(1s);
        watcher.tick();
    }
    advance(4s);  // 5 s after its time: still in time
    watcher.tick();
    EXPECT_EQ(rows(3), std::vector<std::string>{"start completed"});
    EXPECT_EQ(launched().size(), 2u);
}

// A save that lands while the watcher's statements run: each statement the tick sends tries to claim the
// slot as a save would, and counts the refusals.
struct SaveDuringStatements {
    std::shared_ptr<ExclusiveActionGuard::Slot> slot;
    int refused = 0;
    int statements = 0;

    static int on_statement(unsigned, void* self, void*, void*) {
        auto& saves = *static_cast<SaveDuringStatements*>(self);
        ++saves.statements;
        if (!begin_exclusive_action(saves.slot)) ++saves.refused;
        return 0;
    }
};

TEST_F(Reservations, AnIdleCheckNeverHoldsTheSlotWhileARowDueDoes) {
    schedule(1, now() + 2, std::nullopt);
    ASSERT_TRUE(watcher.start());
    sqlite3* connection = take_lock(*h.app.state->storage)->connection();
    SaveDuringStatements saves{h.app.state->active_run};
    sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, &SaveDuringStatements::on_statement, &saves);

    advance(1s);  // the row is not due yet
    watcher.tick();
    EXPECT_GT(saves.statements, 0);
    EXPECT_EQ(saves.refused, 0);
    EXPECT_EQ(rows(1), std::vector<std::string>{"start pending"});

    saves = {h.app.state->active_run};
    advance(1s);  // due: the claim holds the slot while it works
    watcher.tick();
    sqlite3_trace_v2(connection, 0, nullptr, nullptr);
    EXPECT_GT(saves.refused, 0);
    EXPECT_EQ(rows(1), std::vector<std::string>{"start completed"});
}

TEST_F(Reservations, SavesBesideTheRunningWatcherAreNeverRefusedAsBusy) {
    schedule(1, now() + 3600, std::nullopt);  // far from due: every check is an idle one
    ASSERT_TRUE(watcher.start());
    std::atomic<bool> saving{true};
    std::atomic<int> checks{0};
    // The watcher's own check on a thread of its own, as its thread makes it, without the second's
    // wait between two, so that many checks meet the saves.
    std::thread watching([&] {
        while (saving) {
            watcher.tick();
            ++checks;
        }
    });
    // Saves, and between them the claim every save makes first, each let go at once: the slot is free
    // most of the time, so a check that took it would meet a claim.
    core::Skill skill = testing::numbered_skill(2, {core::testing::copy_text()});
    std::vector<std::string> refusals;
    int saves = 0;
    for (int attempt = 0; (saves < 100 || checks < 2000) && attempt < 10'000'000; ++attempt) {
        if (attempt % 64 == 0) {
            skill.name = "버튼 " + std::to_string(saves++);
            if (auto saved = library::save_skill(h.app.shell, *h.app.state, skill, h.log); !saved)
                refusals.push_back(saved.error().message);
        } else if (auto claimed = begin_exclusive_action(h.app.state->active_run); !claimed) {
            refusals.push_back(claimed.error().message);
        }
    }
    saving = false;
    watching.join();
    EXPECT_GE(checks, 2000);
    EXPECT_EQ(refusals, std::vector<std::string>{});
    EXPECT_EQ(rows(1), std::vector<std::string>{"start pending"});
}

TEST_F(Reservations, AStartAndACloseDueInOneTickBothRunEarlierFirstAndCloseFailuresAreExplained) {
    schedule(1, now() + 2, now() + 3);
    ASSERT_TRUE(watcher.start());
    advance(1s);
    watcher.tick();
    {
        auto run = begin_exclusive_action(h.app.state->active_run);
        advance(1s);
        watcher.tick();
    }
    advance(1s);
    watcher.tick();
    // The launch opens no window on the simulated desktop, so there is nothing to close.
    const std::string no_window =
        engine::PlatformError(engine::platform_error::WindowNotFound{"메모장"}).display();
    EXPECT_EQ(launched(), std::vector<std::string>{std::string(kNotepad)});
    EXPECT_EQ(rows(1), (std::vector<std::string>{
                           "start completed", "close needs_attention 닫기 결과를 확인하세요. " + no_window}));
    EXPECT_EQ(changes_heard(), 2u);

    // A window whose save prompt keeps it open past the two seconds.
    const auto window =
        h.sim.desktop.add_app_window({.image_path = platform::to_utf16(kNotepad)}, {.title = u"Doc"});
    h.sim.sims.ui.set_close_delay(window, std::nullopt);
    schedule(2, std::nullopt, now() + 1);
    advance(1s);
    watcher.tick();
    const std::string still_open =
        engine::PlatformError(engine::platform_error::Unexpected{
                                  "프로그램 닫기", "The app is still open; check its save dialog"})
            .display();
    EXPECT_EQ(rows(2),
              std::vector<std::string>{"close needs_attention 닫기 결과를 확인하세요. " + still_open});
}

TEST_F(Reservations, AStartWhoseProgramIsGoneNeedsAttentionWithThePlatformsSentence) {
    schedule(1, now() + 1, std::nullopt, "app-gone");
    ASSERT_TRUE(watcher.start());
    advance(1s);
    watcher.tick();
    const auto listed = rows(1);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_TRUE(listed[0].starts_with("start needs_attention ")) << listed[0];
    EXPECT_EQ(listed[0].find("닫기"), std::string::npos);
    EXPECT_TRUE(launched().empty());
}

TEST_F(Reservations, GetAndCancelThroughTheCommands) {
    schedule(1, now() + 10, now() + 20);
    const std::string id = core::to_string(core::testing::uuid_ending(1));
    const std::string args = R"({"id":")" + id + R"("})";
    EXPECT_EQ(h.call("main", "get_reservations", args),
              answered(R"([{"skill_id":")" + id + R"(","operation":"start","due_at":)" +
                       std::to_string(now() + 10) + R"(,"state":"pending","message":null},{"skill_id":")" +
                       id + R"(","operation":"close","due_at":)" + std::to_string(now() + 20) +
                       R"(,"state":"pending","message":null}])"));
    EXPECT_EQ(h.call("main", "get_reservations", R"({"id":"abc"})"), answered("[]"));

    {
        auto run = begin_exclusive_action(h.app.state->active_run);
        EXPECT_EQ(h.call("main", "cancel_reservations", args), refused(std::string(kBusy)));
        EXPECT_EQ(rows(1), (std::vector<std::string>{"start pending", "close pending"}));
        EXPECT_EQ(changes_heard(), 0u);
    }
    EXPECT_EQ(h.call("main", "cancel_reservations", args), answered("null"));
    EXPECT_EQ(rows(1), (std::vector<std::string>{"start cancelled", "close cancelled"}));
    // Nothing left pending: still announced.
    EXPECT_EQ(h.call("main", "cancel_reservations", args), answered("null"));
    EXPECT_EQ(changes_heard(), 2u);
}

}  // namespace
}  // namespace ostrel::desktop::commands
