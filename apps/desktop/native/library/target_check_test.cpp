// The target check: which buttons have a fixed target, and the probes with their one shared deadline,
// a hanging path counting as present without a second thread for the same path.
#include "library/target_check.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>

#include "app/testing/app_testing.hpp"
#include "codecs/memory_log.hpp"
#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-engine/testing/builders.hpp"
#include "ostrel-engine/testing/fake_platform.hpp"
#include "ostrel-storage/bindings.hpp"

namespace ostrel::desktop::library {
namespace {

using core::testing::plain_skill;

// Makes the given action the skill's whole action list, because only a skill with a single action
// can yield a target. The "two actions" case therefore calls plain_skill itself.
core::Skill skill_of(core::Action action) {
    return plain_skill(9, {std::move(action)}, core::SkillKind::Skill);
}

// Puts the path in exactly as given, blanks included, so the table can show what the check trims
// or turns away.
core::Action open_path(std::string path, core::LocalPathKind kind = core::LocalPathKind::File) {
    return core::action::OpenFileOrFolder{{core::LocalPath{std::move(path), kind}}};
}

// Runs target_of_skill over a table of skills, with three bindings stored first. Four kinds of
// answer are possible: a path to probe, an apps-folder id to look up, a program already known to
// be missing, or nothing to check.
TEST(TargetOfSkill, OnlyAFixedTargetOfTheOnlyActionIsChecked) {
    desktop::testing::AppHarness h;
    MemoryLog log;
    // The handle is kept to the end of the test, so the storage lock is held during every
    // target_of_skill call below.
    auto db = take_lock(*h.state->storage);
    // The blanks around the path are deliberate: the "program by path" case expects "C:\\n.exe"
    // without them.
    ASSERT_TRUE(
        storage::upsert_app_binding(*db, {"b-path", "메모장", storage::AppBindingKind::Path, " C:\\n.exe "}));
    ASSERT_TRUE(storage::upsert_app_binding(
        *db, {"b-store", "메일", storage::AppBindingKind::AppsFolder, "Mail!App"}));
    // This binding exists, so its case must give None for being on a share, not AlreadyMissing for
    // lacking a binding.
    ASSERT_TRUE(storage::upsert_app_binding(
        *db, {"b-share", "공유", storage::AppBindingKind::Path, "\\\\host\\tools\\t.exe"}));
    using core::testing::open_app;
    struct Case {
        const char* label;
        core::Skill skill;
        TargetToCheck target;
    };
    // "b-gone" is never stored, so both the open-app and the schedule case give AlreadyMissing. A
    // blank binding id names no program at all and gives None instead.
    const Case cases[] = {
        {"file", skill_of(open_path(" C:\\a.txt ")), target::Path{"C:\\a.txt", MissingTarget::File}},
        {"folder", skill_of(open_path("C:\\d", core::LocalPathKind::Folder)),
         target::Path{"C:\\d", MissingTarget::Folder}},
        {"blank path", skill_of(open_path("  ")), target::None{}},
        {"variable in the path", skill_of(open_path("%USERPROFILE%\\a.txt")), target::None{}},
        {"fixed document", skill_of(core::action::OpenDocument{{core::document_source::Fixed{"C:\\a.pdf"}}}),
         target::Path{"C:\\a.pdf", MissingTarget::Document}},
        {"document from the input", skill_of(core::testing::document_input()), target::None{}},
        {"wallpaper", skill_of(core::action::WindowsUtility{{core::windows_utility::Wallpaper{"C:\\w.png"}}}),
         target::Path{"C:\\w.png", MissingTarget::Image}},
        {"another utility", skill_of(core::action::WindowsUtility{{core::windows_utility::LockScreen{}}}),
         target::None{}},
        {"program by path", skill_of(open_app("b-path")), target::Path{"C:\\n.exe", MissingTarget::Program}},
        {"apps-folder program", skill_of(open_app("b-store")), target::AppId{"Mail!App"}},
        {"binding gone", skill_of(open_app("b-gone")), target::AlreadyMissing{MissingTarget::Program}},
        {"blank binding", skill_of(open_app("  ")), target::None{}},
        {"schedule", skill_of(core::action::ProgramSchedule{{core::AppRef{"b-gone", "x"}, 1, std::nullopt}}),
         target::AlreadyMissing{MissingTarget::Program}},
        {"web address", skill_of(core::testing::open_web()), target::None{}},
        // Network and device paths are never asked about: the question would reach the host.
        {"wallpaper on a share",
         skill_of(core::action::WindowsUtility{{core::windows_utility::Wallpaper{"\\\\host\\share\\x.jpg"}}}),
         target::None{}},
        {"file on a share, forward slashes", skill_of(open_path(" //host/share/a.txt")), target::None{}},
        {"device", skill_of(open_path("\\\\.\\PhysicalDrive0")), target::None{}},
        {"share in the long form", skill_of(open_path("\\\\?\\UNC\\host\\s\\a.txt")), target::None{}},
        {"object namespace",
         skill_of(open_path("\\?"
                            "?\\C:\\a.txt")),
         target::None{}},
        {"document on a share",
         skill_of(core::action::OpenDocument{{core::document_source::Fixed{"\\\\host\\d.pdf"}}}),
         target::None{}},
        {"program on a share", skill_of(open_app("b-share")), target::None{}},
        {"a single leading separator is probed", skill_of(open_path("\\a.txt")),
         target::Path{"\\a.txt", MissingTarget::File}},
        {"two actions", plain_skill(5, {open_path("C:\\a.txt"), open_path("C:\\b.txt")}), target::None{}},
    };
    for (const Case& c : cases) {
        auto target = target_of_skill(*db, c.skill, log);
        // A fatal check, because the next line dereferences the result; the label tells which row
        // of the table failed.
        ASSERT_TRUE(target) << c.label;
        EXPECT_EQ(*target, c.target) << c.label;
    }
}

// Uses the real file system through one prober and covers each kind of target in a single call,
// then asks again with other installed lists and after a file has come back.
TEST(TargetProber, ReportsWhatIsDefinitelyGoneAndCountsAFailedCheckAsPresent) {
    engine::testing::TempFolder folder;
    const auto file = (folder.path() / "a.txt").string();
    // The temporary stream is closed at the end of this statement, so the file is on disk before
    // anything probes it.
    std::ofstream(file) << "x";
    std::filesystem::create_directory(folder.path() / "d");
    // Stands in for the file check. It throws for one made-up path to imitate a check that fails,
    // and asks the disk about every other path.
    const auto exists = [](const std::string& path) {
        if (path == "unreadable") throw std::runtime_error("access denied");
        return std::filesystem::exists(path);
    };
    TargetProber prober(exists, core::system_clock());
    const std::set<std::string> installed{"Mail!App"};
    // Answers come back in the order of the targets, one for each, so this order must match the
    // expected list below.
    const std::vector<TargetToCheck> targets{
        target::Path{file, MissingTarget::File},
        target::Path{(folder.path() / "gone.txt").string(), MissingTarget::File},
        target::Path{(folder.path() / "d").string(), MissingTarget::Folder},
        target::Path{(folder.path() / "e").string(), MissingTarget::Folder},
        target::Path{"unreadable", MissingTarget::Image},
        target::None{},
        target::AlreadyMissing{MissingTarget::Program},
        target::AppId{"Mail!App"},
        target::AppId{"Paint!App"},
    };
    using M = MissingTarget;
    // An empty optional means "not reported missing". Missing are the second (gone.txt), the
    // fourth (folder e), the seventh (already missing) and the ninth (Paint!App, not in the
    // installed set). The fifth threw, which is no proof of absence.
    EXPECT_EQ(prober.find_missing(targets, &installed),
              (std::vector<std::optional<M>>{std::nullopt, M::File, std::nullopt, M::Folder, std::nullopt,
                                             std::nullopt, M::Program, std::nullopt, M::Program}));
    // Before the installed list is read no apps-folder program is missing; an empty list misses all.
    const std::set<std::string> none;
    EXPECT_EQ(prober.find_missing({target::AppId{"Mail!App"}}, nullptr),
              (std::vector<std::optional<M>>{std::nullopt}));
    EXPECT_EQ(prober.find_missing({target::AppId{"Mail!App"}}, &none),
              (std::vector<std::optional<M>>{M::Program}));

    // The file put back is no longer missing.
    std::ofstream(folder.path() / "gone.txt") << "x";
    // Asks the same prober about the same path as before, so an earlier "gone" must not be
    // remembered as the answer.
    EXPECT_EQ(prober.find_missing({targets[1]}, nullptr), (std::vector<std::optional<M>>{std::nullopt}));
}

// A probe that cannot be started says nothing about its path, so the row stays without a verdict,
// while rows that need no probe are still answered.
TEST(TargetProber, APathWhoseProbeCannotStartHasNoVerdictAndIsTriedAgainNextTime) {
    // Captured by reference below, so setting it later changes how the same prober starts its
    // probes.
    bool threads = false;
    // Returning false tells the prober that the probe was not started and will never answer.
    const StartProbe start = [&](std::function<void()> probe) {
        if (!threads) return false;
        return TargetProber::detached_thread()(std::move(probe));
    };
    // This check calls every path absent, so an empty verdict for the path can only come from the
    // probe not having run.
    TargetProber prober([](const std::string&) { return false; }, core::system_clock(),
                        TargetProber::real_wait(), start);
    using M = MissingTarget;
    const std::vector<TargetToCheck> targets{target::Path{"C:\\gone.txt", M::File},
                                             target::AlreadyMissing{M::Program}};
    EXPECT_EQ(prober.find_missing(targets, nullptr),
              (std::vector<std::optional<M>>{std::nullopt, M::Program}));
    // The failed start must leave no entry behind, or the next check would share a probe that
    // never answers.
    EXPECT_EQ(prober.in_flight(), 0u);
    threads = true;
    EXPECT_EQ(prober.find_missing(targets, nullptr), (std::vector<std::optional<M>>{M::File, M::Program}));
}

// A probe that hangs until the test lets it go.
struct Gate {
    // Guards `open`, which the test thread writes and the probe thread reads.
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
};

// Drives one blocked probe through two checks that time out and a third that gets its answer, on a
// fake clock so that the deadline costs no real time.
TEST(TargetProber, AHangingPathCountsAsPresentAtTheDeadlineAndLaterChecksShareItsProbe) {
    // Shared with the probe's callable, which keeps its own reference, so the mutex and the
    // condition variable live as long as that callable does.
    auto gate = std::make_shared<Gate>();
    engine::testing::FakeClock clock;
    // Switches the wait below from fake time to really blocking on the answer.
    bool wait_for_answers = false;
    // Fake time: a probe that has not answered makes the wait last until the deadline.
    const ProbeWait wait = [&](const std::shared_future<bool>& answer,
                               std::chrono::steady_clock::time_point deadline) {
        if (wait_for_answers) return answer.wait(), true;
        // A zero timeout only polls: it tells whether the answer is there without sleeping.
        if (answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return true;
        // Moves the clock only while the deadline is still ahead. The second row, waiting for the
        // same deadline, then adds nothing, which is why the time measured below equals one
        // deadline.
        if (clock.now() < deadline) clock.advance(deadline - clock.now());
        return false;
    };
    TargetProber prober(
        [gate](const std::string& path) {
            std::unique_lock lock(gate->mutex);
            // Waiting releases the mutex, so the test can take it to open the gate. The predicate
            // covers spurious wake-ups and a gate that is already open.
            if (path == "\\\\dead\\share\\a.txt") gate->changed.wait(lock, [&] { return gate->open; });
            return false;
        },
        clock, wait);
    const std::vector<TargetToCheck> targets{target::Path{"\\\\dead\\share\\a.txt", MissingTarget::File},
                                             target::Path{"\\\\dead\\share\\a.txt", MissingTarget::File}};
    using M = MissingTarget;
    const auto start = clock.now();
    EXPECT_EQ(prober.find_missing(targets, nullptr),
              (std::vector<std::optional<M>>{std::nullopt, std::nullopt}));
    EXPECT_EQ(clock.now() - start, kTargetCheckDeadline);  // one deadline for every row
    EXPECT_EQ(prober.find_missing(targets, nullptr),
              (std::vector<std::optional<M>>{std::nullopt, std::nullopt}));
    EXPECT_EQ(prober.in_flight(), 1u);  // one probe for the path, however many rows and checks
    {
        // The flag is set under the mutex so that the change cannot slip in between the probe's
        // look at `open` and its sleep, where the notification would be lost.
        std::lock_guard lock(gate->mutex);
        gate->open = true;
    }
    gate->changed.notify_all();
    // The woken thread needs real time to finish; under the fake wait the deadline could pass
    // before it had answered.
    wait_for_answers = true;
    EXPECT_EQ(prober.find_missing({targets[0]}, nullptr), (std::vector<std::optional<M>>{M::File}));
}

}  // namespace
}  // namespace ostrel::desktop::library
