/*
 * Exercises skill archives in both directions: which bytes inspect_skill_archive refuses and with
 * which error, what a preview holds for accepted ones, and what export_skill_archive writes or
 * declines. The SkillFiles fixture supplies ready-made zips from one folder shared by its suite,
 * and its tests are skipped when there is no such folder; the plain TEST cases build their input
 * in memory. A fresh SequenceUuids hands out the same ids again, so tests make a new one to repeat
 * ids and keep one to get different ids.
 */
#include "ostrel-share/archive.hpp"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <process.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-core/model/skill_writer.hpp"
#include "ostrel-core/validation/skill_validation.hpp"
#include "ostrel-share/share_testing.hpp"
#include "ostrel-share/shared_copy.hpp"
#include "test_paths.hpp"

namespace ostrel::share {
namespace {

namespace fs = std::filesystem;
using namespace core;
using core::testing::action_step;
using core::testing::compose;
using core::testing::flow_of;
using core::testing::open_app;
using core::testing::plain_skill;
using testing::SequenceUuids;
using K = SkillFileErrorKind;

const fs::path kScripts = fs::path(OSTREL_TESTDATA_DIR) / "skill_files";

using share::testing::read_file;
using share::testing::write_file;
#ifdef _WIN32
// A Windows program under Wine starts a Linux one but never learns its exit status.
bool python_found() { return false; }
#else
bool python_found() { return std::system("python3 -c pass >/dev/null 2>&1") == 0; }
#endif

// Other inputs are derived from this skill and tests rely on its exact values: document_with
// replaces the text of schema version 9, and AcceptedArchives expects the remap name Excel.
Skill valid_skill() { return plain_skill(9, {open_app("bind-1", "Excel")}, SkillKind::Skill); }

// A skill document as its JSON text, with one field's text replaced.
std::string document_with(std::string_view from, std::string_view to) {
    std::string text = write_skill_pretty_json(valid_skill());
    // Only the first match is replaced. If `from` is missing, find gives npos and replace throws
    // std::out_of_range, so a change in the JSON writer's spacing cannot leave a case testing an
    // unaltered document.
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The archives Python's zipfile builds for these tests, made once per build tree into its own folder.
// A build whose tests cannot start python3 (the Windows build under Wine) leaves the inputs in
// <folder>.inputs instead; scripts/make-skill-files turns them into the folder before the tests run.
class SkillFiles : public ::testing::Test {
protected:
    // Ends in one of three ways: the cache folder exists and is used, python3 builds it now, or
    // only the inputs are written and folder_ stays null, which makes SetUp skip the tests.
    static void SetUpTestSuite() {
        Skill embedded = valid_skill();
        embedded.icon = {IconKind::Embedded, "data:image/png;base64,AAAA"};
        Skill embedded_bolt = valid_skill();
        embedded_bolt.icon = {IconKind::Embedded, "bolt"};
        Skill calling = plain_skill(6, {compose(flow_of({flow_step::Call{core::testing::uuid_ending(7)}}))});
        const std::map<std::string, std::string> content{
            {"not_utf8", "\xff" + write_skill_pretty_json(valid_skill())},
            {"unknown_type", document_with("\"open_app\"", "\"open_portal\"")},
            {"schema_10", document_with("\"schema_version\": 9", "\"schema_version\": 10")},
            {"schema_0", document_with("\"schema_version\": 9", "\"schema_version\": 0")},
            {"blank_name", document_with("\"name\": \"Skill\"", "\"name\": \"  \"")},
            {"byte_order_mark", "\xef\xbb\xbf" + write_skill_pretty_json(valid_skill())},
            {"call_step", write_skill_pretty_json(calling)},
            {"embedded_icon", write_skill_pretty_json(embedded)},
            {"embedded_bolt", write_skill_pretty_json(embedded_bolt)},
        };
        // Built once per build tree and set of inputs: every test process of this suite reads the same
        // archives, and the bomb is compressed only once.
        std::string key = read_file(kScripts / "make_archives.py") + write_skill_pretty_json(valid_skill());
        // With the script and each name and text in the key, a changed input leads to a new folder
        // and older archives are not picked up. The map iterates in sorted order, so unchanged
        // inputs give the same key.
        for (const auto& [name, text] : content) key += name + text;
        const fs::path cache =
            fs::path(OSTREL_BINARY_DIR) / "skill-files" / std::to_string(std::hash<std::string>{}(key));
        // On the Python path the folder gets this name only through the rename at the end, so
        // finding it means a finished build.
        if (fs::exists(cache)) {
            folder_ = new fs::path(cache);
            return;
        }
        const bool python = python_found();
        // The process id keeps parallel test processes out of each other's half-built folders.
        // Without Python the name is fixed, because scripts/make-skill-files has to find the
        // inputs there.
        const fs::path building =
            cache.string() + (python ? ".building-" + std::to_string(::getpid()) : std::string(".inputs"));
        fs::create_directories(building / "content");
        write_file(building / "valid.json", write_skill_pretty_json(valid_skill()));
        for (const auto& [name, text] : content) write_file(building / "content" / (name + ".json"), text);
        if (!python) return;
        folder_ = new fs::path(cache);
        const std::string command = "python3 -W ignore \"" + (kScripts / "make_archives.py").string() +
                                    "\" \"" + building.string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::error_code taken;
        // Losing the race is a normal outcome: renaming onto another process's filled folder
        // fails, and the overload without an error_code would throw and fail the suite.
        fs::rename(building, cache, taken);  // another process may have finished first: its copy serves
        if (taken) fs::remove_all(building);
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        if (!folder_)
            GTEST_SKIP() << "python3 cannot be started here and scripts/make-skill-files has not built the "
                            "test archives; they are built with its zipfile";
    }

    static std::string archive(std::string_view name) {
        return read_file(*folder_ / (std::string(name) + ".zip"));
    }
    // Starts a fresh id source per call, so two calls give their skills the same id; a test
    // comparing ids across imports must share one source itself.
    static SkillFileResult<ImportPreview> inspect(std::string_view name) {
        SequenceUuids uuids;
        return inspect_skill_archive(archive(name), uuids);
    }

    // Owned by the suite, from SetUpTestSuite to TearDownTestSuite. While it is null, SetUp skips
    // the test before archive() could dereference it.
    static fs::path* folder_;
};
fs::path* SkillFiles::folder_ = nullptr;

// A high-water mark that only rises, so the difference of two calls is how far the peak grew
// between them. Windows counts in bytes, hence the division; Linux reports ru_maxrss in KiB
// already.
long peak_memory_kib() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

TEST_F(SkillFiles, RefusedArchivesGiveTheirError) {
    // Some pairings are not obvious: schema version 0 is reported as NewerVersion just like 10, a
    // leading byte order mark gives UnknownAction, and a skill with a call step is ForeignContent.
    const std::pair<std::string_view, K> cases[] = {
        {"text_file", K::NotASkillFile},
        {"png_file", K::NotASkillFile},
        {"truncated_directory", K::NotASkillFile},
        {"declared_65535_entries", K::NotASkillFile},
        {"encrypted", K::NotASkillFile},
        {"five_entries", K::ForeignContent},
        {"icon_only", K::NoSkill},
        {"skill_then_text", K::ForeignContent},
        {"text_then_skill", K::ForeignContent},
        {"capital_name", K::ForeignContent},
        {"in_folder", K::ForeignContent},
        {"folder_entry", K::ForeignContent},
        {"parent_name", K::ForeignContent},
        {"absolute_name", K::ForeignContent},
        {"two_skills", K::ForeignContent},
        {"non_utf8_name", K::ForeignContent},
        {"over_limit", K::FileTooLarge},
        {"big_icon", K::FileTooLarge},
        {"bad_crc", K::Damaged},
        {"declared_4gib", K::Damaged},
        {"bzip2", K::Damaged},
        {"content-not_utf8", K::Damaged},
        {"content-unknown_type", K::UnknownAction},
        {"content-byte_order_mark", K::UnknownAction},
        {"content-schema_10", K::NewerVersion},
        {"content-schema_0", K::NewerVersion},
        {"content-call_step", K::ForeignContent},
    };
    for (auto [name, kind] : cases) {
        const auto result = inspect(name);
        ASSERT_FALSE(result) << name;
        EXPECT_EQ(result.error(), SkillFileError{kind}) << name;
    }
}

TEST_F(SkillFiles, TheSentencesOfTheRefusals) {
    EXPECT_EQ(format_skill_file_error(inspect("text_file").error()),
              "이 파일은 KESTOVAN Skill 파일이 아닙니다");
    EXPECT_EQ(format_skill_file_error(inspect("over_limit").error()), "파일이 너무 큽니다");
    EXPECT_EQ(format_skill_file_error(inspect("bad_crc").error()), "Skill 파일이 손상되었습니다");
    EXPECT_EQ(format_skill_file_error(inspect("two_skills").error()),
              "이 파일에는 Skill이 아닌 내용이 들어 있습니다");
    EXPECT_EQ(format_skill_file_error(inspect("icon_only").error()), "이 파일에 Skill이 없습니다");
    EXPECT_EQ(format_skill_file_error(inspect("content-schema_10").error()),
              "이 Skill은 이 버전의 KESTOVAN으로 열 수 없습니다");
    EXPECT_EQ(format_skill_file_error(inspect("content-unknown_type").error()),
              "이 Skill에는 KESTOVAN이 모르는 동작이 들어 있습니다");
    // A blank name reads, then fails validation with the validation's own text.
    const auto blank = inspect("content-blank_name");
    // The name in this document is two spaces, and it is still reported as EmptyName.
    ASSERT_FALSE(blank);
    EXPECT_EQ(blank.error().kind(), K::Validation);
    EXPECT_EQ(format_skill_file_error(blank.error()),
              validation_error_text(*blank.error().validation_error()));
    EXPECT_EQ(*blank.error().validation_error(), ValidationError{validation_error::EmptyName{}});
}

TEST_F(SkillFiles, ABombIsRefusedWithoutInflatingIt) {
    // The archive is loaded before the first measurement, so its own bytes are not part of the
    // growth. The 8 MiB allowed is half of what full inflation would produce and far above what a
    // read stopped at the limit needs.
    const std::string bytes = archive("bomb");
    ASSERT_LT(bytes.size(), kMaxSkillFileBytes) << "the bomb is a small file";
    const long before = peak_memory_kib();
    SequenceUuids uuids;
    const auto result = inspect_skill_archive(bytes, uuids);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), SkillFileError{K::FileTooLarge});
    // It inflates to 16 MiB; reading stops one byte past the 256 KiB limit.
    EXPECT_LT(peak_memory_kib() - before, 8 * 1024);
}

TEST_F(SkillFiles, AcceptedArchives) {
    // exact_limit passes here while over_limit is refused above, so the limit itself is still
    // allowed.
    for (std::string_view name : {"stored", "deflated", "exact_limit", "with_icon"}) {
        const auto preview = inspect(name);
        ASSERT_TRUE(preview) << name << ": " << ::testing::PrintToString(preview.error());
        EXPECT_EQ(preview->skill.name, "Skill") << name;
        EXPECT_EQ(preview->icon_replaced, name == "with_icon") << name;
        EXPECT_EQ(preview->permissions, std::vector<Permission>{Permission::LaunchApps}) << name;
        EXPECT_EQ(preview->needs_remap,
                  (std::vector<RemapNeed>{{0, RemapPhase::On, ActionKind::OpenApp, "Excel"}}));
    }
}

TEST_F(SkillFiles, ImportedIconsAndFreshIds) {
    // The data URL gives way to the builtin bolt and icon_replaced reports it. Embedded data that
    // is already `bolt` ends as the same builtin icon with the flag false, so the flag does not
    // simply mean that the file had an embedded icon.
    const auto embedded = inspect("content-embedded_icon");
    ASSERT_TRUE(embedded);
    EXPECT_EQ(embedded->skill.icon, (IconRef{IconKind::Builtin, "bolt"}));
    EXPECT_TRUE(embedded->icon_replaced);
    const auto bolt = inspect("content-embedded_bolt");
    ASSERT_TRUE(bolt);
    EXPECT_EQ(bolt->skill.icon, (IconRef{IconKind::Builtin, "bolt"}));
    EXPECT_FALSE(bolt->icon_replaced);

    SequenceUuids uuids;
    // Both imports draw from one source, so even the same bytes must give two different ids.
    const std::string bytes = archive("deflated");
    const auto first = inspect_skill_archive(bytes, uuids);
    const auto second = inspect_skill_archive(bytes, uuids);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->skill.id, second->skill.id);
    EXPECT_NE(first->skill.id, valid_skill().id);
}

// A run of x bytes is no zip at any length, so the error tells which check answered: NotASkillFile
// at exactly the limit, FileTooLarge one byte above it.
TEST(SkillFileSize, TheWholeFileLimitComesFirst) {
    SequenceUuids uuids;
    EXPECT_EQ(inspect_skill_archive("", uuids).error(), SkillFileError{K::NotASkillFile});
    EXPECT_EQ(inspect_skill_archive(std::string(kMaxSkillFileBytes, 'x'), uuids).error(),
              SkillFileError{K::NotASkillFile})
        << "exactly 1 MiB goes on to the zip checks";
    EXPECT_EQ(inspect_skill_archive(std::string(kMaxSkillFileBytes + 1, 'x'), uuids).error(),
              SkillFileError{K::FileTooLarge});
}

TEST(SkillFileExport, RoundTripGivesTheSharedCopyBack) {
    Skill skill = plain_skill(
        9, {compose(flow_of({action_step(open_app("bind-1", "Excel")),
                             action_step(action::SendHotkey{{KeyChord{{Modifier::Ctrl}, "S"}}})}))});
    skill.schema_version = 6;  // a flow is the only action of a version 6 skill
    skill.icon = {IconKind::Embedded, "data:image/png;base64,AAAA"};
    SequenceUuids export_ids;
    const auto bytes = export_skill_archive(skill, export_ids);
    ASSERT_TRUE(bytes) << ::testing::PrintToString(bytes.error());

    // A second fresh source repeats the ids the export drew, so shared_copy rebuilds the skill
    // that went into the archive.
    SequenceUuids same_ids;
    Skill expected = shared_copy(skill, same_ids);
    SequenceUuids import_ids;
    const auto preview = inspect_skill_archive(*bytes, import_ids);
    ASSERT_TRUE(preview) << ::testing::PrintToString(preview.error());
    // Import changes two things on top of the shared copy: the id becomes the first one drawn from
    // import_ids, which another fresh source repeats here, and the icon becomes the builtin bolt.
    expected.id = SequenceUuids{}.new_v4();
    expected.icon = {IconKind::Builtin, "bolt"};
    EXPECT_EQ(preview->skill, expected);
    EXPECT_TRUE(preview->icon_replaced);
    // The lone compose answers through its flow: open_app gives LaunchApps and send_hotkey gives
    // SendKeys. For remapping it stays one action, with an empty name and no record for the Excel
    // step inside.
    EXPECT_EQ(preview->permissions, (std::vector<Permission>{Permission::LaunchApps, Permission::SendKeys}));
    EXPECT_EQ(preview->needs_remap, (std::vector<RemapNeed>{{0, RemapPhase::On, ActionKind::Compose, ""}}));
}

TEST(SkillFileExport, RefusesWhatTheImportWouldRefuse) {
    SequenceUuids uuids;
    Skill unnamed = valid_skill();
    unnamed.name = "";
    const auto refused = export_skill_archive(unnamed, uuids);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), SkillFileError::validation(validation_error::EmptyName{}));
    EXPECT_EQ(uuids.drawn(), 0u) << "nothing is shared before the skill is valid";

    // The shared copy itself must pass: a file path that becomes a bare name is no local path.
    // A flow's fixed document becomes the placeholder path, which is no PDF on this PC's rules only when
    // those rules look at the disk; here it stays valid, so the export goes through.
    Flow flow = flow_of({action_step(action::OpenDocument{{document_source::Fixed{"C:\\Docs\\plan.pdf"}}})});
    const Skill document = plain_skill(6, {compose(flow)});
    ASSERT_TRUE(validate_skill(document));
    EXPECT_TRUE(export_skill_archive(document, uuids));

    // A skill that calls another one would be refused on import: it is refused here too.
    const Skill calling =
        plain_skill(6, {compose(flow_of({flow_step::Call{core::testing::uuid_ending(5)}}))});
    // Validation accepts a calling skill, so the ForeignContent below comes from the export's own
    // rule on calls.
    ASSERT_TRUE(validate_skill(calling));
    EXPECT_EQ(export_skill_archive(calling, uuids).error(), SkillFileError{K::ForeignContent});
}

// A valid skill whose skill.json would inflate past the reader's limit compresses to a small file; it is
// refused as the reader refuses it, and one just inside the limit is written and reads back.
TEST(SkillFileExport, AnEntryTheReaderWouldRefuseIsNeverWritten) {
    // Builds a flow of `count` copy steps of 10,000 letters each. 30 steps hold 300,000 bytes of
    // text, above the 262,144 of 256 KiB; 25 hold 250,000 and leave about 12,000 for the JSON
    // around them. The size ASSERTs below notice when a change in the writer moves either case
    // across the limit.
    const auto copies = [](std::size_t count) {
        std::vector<FlowStep> steps;
        for (std::size_t i = 0; i < count; ++i)
            steps.push_back(action_step(core::testing::copy_text(std::string(10000, 'a'))));
        Skill skill = plain_skill(6, {compose(flow_of(std::move(steps)))});
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
        // Skill.
        EXPECT_TRUE(validate_skill(skill));
        return skill;
    };
    SequenceUuids uuids;
    const Skill big = copies(30);
    ASSERT_GT(write_skill_pretty_json(big).size(), kMaxSkillJsonBytes);
    EXPECT_EQ(export_skill_archive(big, uuids).error(), SkillFileError{K::FileTooLarge});

    const Skill fits = copies(25);
    ASSERT_LT(write_skill_pretty_json(fits).size(), kMaxSkillJsonBytes);
    const auto bytes = export_skill_archive(fits, uuids);
    ASSERT_TRUE(bytes) << ::testing::PrintToString(bytes.error());
    EXPECT_TRUE(inspect_skill_archive(*bytes, uuids));
}

TEST_F(SkillFiles, ZipToolsReadTheWrittenFile) {
    // SetUp is content with archives that scripts/make-skill-files built, even where python3
    // cannot start; this test runs Python itself and has to ask again.
    if (!python_found()) GTEST_SKIP() << "python3 cannot be started from this build";
    SequenceUuids uuids;
    const Skill skill = valid_skill();
    const auto bytes = export_skill_archive(skill, uuids);
    ASSERT_TRUE(bytes);
    SequenceUuids again;
    const fs::path own = fs::temp_directory_path() / ("skill-written-" + std::to_string(::getpid()));
    fs::create_directories(own);
    const fs::path file = own / "written.ostrel";
    const fs::path json = own / "written.json";
    write_file(file, *bytes);
    write_file(json, write_skill_pretty_json(shared_copy(skill, again)));
    const std::string check = "python3 \"" + (kScripts / "check_export.py").string() + "\" \"" +
                              file.string() + "\" \"" + json.string() + "\"";
    EXPECT_EQ(std::system(check.c_str()), 0) << check;

    if (std::system("command -v zipinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "zipinfo is not installed";
    const fs::path listing = own / "zipinfo.txt";
    ASSERT_EQ(std::system(("zipinfo \"" + file.string() + "\" >\"" + listing.string() + "\"").c_str()), 0);
    const std::string text = read_file(listing);
    // These columns show the fixed metadata that keeps the bytes dependent on the content alone:
    // mode 0644, made on Unix, a constant date and deflate. The current time or a local file mode
    // would show up here.
    EXPECT_NE(text.find("-rw-r--r--"), std::string::npos) << text;
    EXPECT_NE(text.find(" unx "), std::string::npos) << text;
    EXPECT_NE(text.find("80-Jan-01 00:00 skill.json"), std::string::npos) << text;
    EXPECT_NE(text.find(" def"), std::string::npos) << text;
    EXPECT_NE(text.find("number of entries: 1"), std::string::npos) << text;
    fs::remove_all(own);
}

TEST(SkillFileCalls, OnlyComposeFlowsCount) {
    // The call sits in a branch of an If, so has_skill_calls must look below the flow's top level.
    // The same flow counts inside compose but not inside apply_environment.
    const Flow calls = flow_of({flow_step::If{
        condition::CurrentTabDuplicate{}, {}, {flow_step::Call{core::testing::uuid_ending(3)}}}});
    EXPECT_TRUE(has_skill_calls(plain_skill(9, {compose(calls)})));
    EXPECT_TRUE(
        has_skill_calls(plain_skill(9, {core::testing::open_web()}, SkillKind::Mode, {compose(calls)})));
    EXPECT_FALSE(has_skill_calls(plain_skill(9, {action::ApplyEnvironment{calls}})));
    EXPECT_FALSE(has_skill_calls(valid_skill()));
}

}  // namespace
}  // namespace ostrel::share
