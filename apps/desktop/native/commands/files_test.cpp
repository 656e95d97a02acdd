// Skill files and the activity log through the dispatcher, on a real library and real files: export,
// inspection and import with their refusals, the log's format rule and count, and the save road's
// dialog and notifications in both languages.
#include "commands/files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "commands/command_testing.hpp"
#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "ostrel-core/packs/packs.hpp"
#include "ostrel-platform-windows/utf16.hpp"
#include "ostrel-share/share_testing.hpp"
#include "ostrel-storage/events.hpp"
#include "ostrel-storage/skills.hpp"

namespace ostrel::desktop::commands {
namespace {

namespace fs = std::filesystem;
using testing::answered;
using testing::CommandHarness;
using testing::refusal;
using testing::refused;

using share::testing::read_file;
using share::testing::write_file;

// The step opens Excel through "bind-1"; the preview later lists it as the binding to choose
// again. The default name is the one the round trip looks for once the import is stored.
core::Skill store(CommandHarness& h, std::uint8_t last, std::string name = "엑셀 열기") {
    return testing::store_in_library(
        h, testing::numbered_skill(last, {core::testing::open_app("bind-1", "Excel")}, std::move(name)));
}

// The lock guard is a temporary that ends with its statement, so the lock is free again before the
// next command needs it. A load that fails comes back as an empty list.
std::vector<storage::ExecutionEvent> events(CommandHarness& h) {
    auto loaded = storage::load_execution_events(*take_lock(*h.app.state->storage));
    return loaded ? *loaded : std::vector<storage::ExecutionEvent>{};
}
// Keeps the order the log is loaded in. The round trip depends on that: it expects the export
// before the import.
std::vector<storage::ExecutionEventType> event_types(CommandHarness& h) {
    std::vector<storage::ExecutionEventType> types;
    for (const auto& event : events(h)) types.push_back(event.event_type);
    return types;
}

// The path goes into the JSON text as it is, so it must hold nothing JSON would need escaped, such
// as a quote or a backslash.
std::string path_args(const fs::path& path) { return R"({"path":")" + path.string() + "\"}"; }
std::string export_args(std::string_view id, const fs::path& path) {
    return R"({"id":")" + std::string(id) + R"(","path":")" + path.string() + "\"}";
}

// The skill of a preview reply, as the import takes it back.
std::string previewed_skill(const std::string& preview) {
    // Takes the text between the two markers: {"skill":{…},"permissions":[…]…} gives {…}. The
    // skill must come first in the reply with "permissions" right after it, and the first match of
    // the second marker ends the cut, so the skill's own text must not contain that key.
    const std::string_view start = R"({"skill":)";
    const std::size_t end = preview.find(R"(,"permissions":)");
    EXPECT_TRUE(preview.starts_with(start) && end != std::string::npos) << preview;
    return preview.substr(start.size(), end - start.size());
}

TEST(ExportSkill, RefusesWhatIsNotAStoredSkillAndWritesNothing) {
    CommandHarness h;
    const fs::path file = h.app.scratch.path() / "out.ostrel";
    // The id of a skill that ships in a pack. It is well formed and names a real skill, but there
    // is no row for it in the library, which is the only place export_skill looks.
    const std::string template_id =
        core::to_string(core::basic_packs().front().get().skills.front().skill.id);
    // Text that is no UUID is refused before the path or the library is looked at, with a sentence
    // of its own; a well-formed id that finds no row gets the other one.
    EXPECT_EQ(h.call("main", "export_skill", export_args("not-a-uuid", file)),
              refused(refusal("찾을 수 없는 Skill입니다")));
    EXPECT_EQ(
        h.call("main", "export_skill", export_args(core::to_string(core::testing::uuid_ending(9)), file)),
        refused(refusal("이 Skill을 찾을 수 없습니다")));
    EXPECT_EQ(h.call("main", "export_skill", export_args(template_id, file)),
              refused(refusal("이 Skill을 찾을 수 없습니다")))
        << "only stored skills are exported";
    // Opening the output creates the file, so its absence shows that each refusal came before the
    // write. The event is recorded only after the write, hence the empty log.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(events(h).empty());
}

// A valid skill whose skill.json would be over the reader's limit: the reader's sentence, and no file.
TEST(ExportSkill, RefusesAFileTheImportWouldRefuseAndWritesNothing) {
    CommandHarness h;
    std::vector<core::FlowStep> steps;
    // 30 steps of 10,000 letters give 300,000 characters of text. That is well below the 1,048,576
    // bytes allowed for a whole skill file, so the text inside is what has to trip the limit.
    for (int i = 0; i < 30; ++i)
        steps.push_back(core::testing::action_step(core::testing::copy_text(std::string(10000, 'a'))));
    const core::Skill skill = testing::store_in_library(
        h, testing::numbered_skill(3, {core::testing::compose(core::testing::flow_of(std::move(steps)))},
                                   "긴 글", std::nullopt, 6));
    const fs::path file = h.app.scratch.path() / "big.ostrel";
    // The refusal comes from building the archive in memory, which export_skill finishes before it
    // opens the path. That order is why no file needs to be cleaned up here.
    EXPECT_EQ(h.call("main", "export_skill", export_args(core::to_string(skill.id), file)),
              refused(refusal("파일이 너무 큽니다")));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(events(h).empty());
}

TEST(SkillFiles, ExportInspectImportRoundTrip) {
    CommandHarness h;
    const core::Skill skill = store(h, 1);
    const fs::path file = h.app.scratch.path() / "excel.ostrel";
    write_file(file, std::string(5000, 'x'));  // an export replaces what was there

    EXPECT_EQ(h.call("main", "export_skill", export_args(core::to_string(skill.id), file)), answered("null"));
    // An archive written over the old bytes without truncating would leave the tail of the 5,000
    // letters behind and the size at 5,000. A smaller size shows that the old content was dropped.
    ASSERT_LT(read_file(file).size(), 5000u);
    EXPECT_EQ(event_types(h), std::vector{storage::ExecutionEventType::SkillExported});
    EXPECT_EQ(events(h).back().skill_id, skill.id);

    // The inspection reads the file just exported, so what follows tests the real writer against
    // the real reader and not a prepared sample.
    const auto preview = h.call("main", "inspect_skill_file", path_args(file));
    ASSERT_TRUE(preview.ok) << preview.json;
    // The skill's single step gives both findings: opening an app needs the "launch_apps"
    // permission, and its Excel binding is the one entry to remap, at index 0 of the "on" phase.
    // The match begins right after the skill and runs to the reply's closing brace, so a field
    // added or reordered there fails it.
    EXPECT_NE(preview.json.find(R"(,"permissions":["launch_apps"],"needs_remap":[{"index":0,"phase":"on",)"
                                R"("kind":"open_app","display_name":"Excel"}],"icon_replaced":false})"),
              std::string::npos)
        << preview.json;
    EXPECT_EQ(preview.json.find(core::to_string(skill.id)), std::string::npos)
        << "the preview has a fresh id";
    EXPECT_EQ(event_types(h).size(), 1u) << "inspection records nothing";

    const std::string imported = previewed_skill(preview.json);
    // The skill text goes back exactly as the preview gave it, fresh id included, so the import
    // adds a second skill beside the exported one.
    EXPECT_EQ(h.call("main", "import_skill", R"({"skill":)" + imported + "}"), answered("null"));
    // The fresh id cannot be known beforehand, so it is read from the imported text and then used
    // to find the stored row.
    const auto read = core::parse_skill_json(imported);
    ASSERT_TRUE(read);
    auto stored = storage::load_skill(*take_lock(*h.app.state->storage), read->id);
    ASSERT_TRUE(stored && *stored);
    EXPECT_EQ((*stored)->name, "엑셀 열기");
    EXPECT_EQ(event_types(h), (std::vector{storage::ExecutionEventType::SkillExported,
                                           storage::ExecutionEventType::SkillImported}));
    EXPECT_TRUE(h.app.heard("main").empty()) << "an import sends no event";
}

TEST(InspectSkillFile, FileSizeAndUnreadablePaths) {
    CommandHarness h;
    // 1,048,576 bytes is 1 MiB, the largest size accepted, and the other file is one byte more.
    // The content is no archive, so the sentence that comes back tells which check stopped each
    // file.
    const fs::path exact = h.app.scratch.path() / "exact.ostrel";
    const fs::path over = h.app.scratch.path() / "over.ostrel";
    write_file(exact, std::string(1'048'576, 'x'));
    write_file(over, std::string(1'048'577, 'x'));
    // The read asks for one byte more than the limit, so this file ends before the buffer is full.
    // That sets the stream's fail and end bits but not its bad bit, which is why read_skill_file
    // tests bad() and goes on with the 1,048,576 bytes it got.
    EXPECT_EQ(h.call("main", "inspect_skill_file", path_args(exact)),
              refused(refusal("이 파일은 KESTOVAN Skill 파일이 아닙니다")))
        << "exactly 1 MiB is read and goes on to the archive checks";
    // Refused on the reported size alone, before the file is opened. The second size check, after
    // the read, is not reached here.
    EXPECT_EQ(h.call("main", "inspect_skill_file", path_args(over)), refused(refusal("파일이 너무 큽니다")));
    EXPECT_EQ(h.call("main", "inspect_skill_file", path_args(h.app.scratch.path())),
              refused(refusal("파일을 열지 못했습니다")));
    EXPECT_EQ(h.call("main", "inspect_skill_file", path_args(h.app.scratch.path() / "missing.ostrel")),
              refused(refusal("파일을 열지 못했습니다")));
}

// Every path a page gives is absolute and free of control characters, or nothing is touched: a NUL
// would cut the path short, and a relative path would land in the program's working folder.
TEST(SkillFiles, APathWithAControlCharacterOrNoRootIsRefusedBeforeAnyFileIsTouched) {
    CommandHarness h;
    const core::Skill skill = store(h, 4);
    const fs::path folder = h.app.scratch.path();
    // A file that really exists, so the inspection cases below would succeed if a path were cut at
    // its NUL. Joined with a plain slash because it is pasted into JSON text unescaped.
    const std::string exported = folder.string() + "/excel.ostrel";
    ASSERT_EQ(h.call("main", "export_skill", export_args(core::to_string(skill.id), exported)),
              answered("null"));
    // Each command hands page_path its own refusal: the two that write answer "not saved", the
    // inspection "not opened".
    const std::string saved = refusal("파일을 저장하지 못했습니다");
    const std::string opened = refusal("파일을 열지 못했습니다");
    const std::string id = core::to_string(skill.id);
    struct Case {
        std::string command;
        std::string args;
        std::string refusal;
    };
    const std::string dir = folder.string();
    const std::vector<Case> cases = {
        {"export_events", R"({"path":")" + dir + R"(/log.json\u0000.txt"})", saved},
        {"export_events", R"({"path":")" + dir + R"(/log\u0007.json"})", saved},
        {"export_events", R"({"path":")" + dir + R"(/log\u007f.json"})", saved},
        {"export_events", R"({"path":"out/log.json"})", saved},
        {"export_events", R"({"path":"log.json"})", saved},
        {"export_events", R"({"path":""})", saved},
        {"export_skill", R"({"id":")" + id + R"(","path":")" + dir + R"(/skill.ostrel\u0000 not this"})",
         saved},
        {"export_skill", R"({"id":")" + id + R"(","path":")" + dir + R"(/sk\tll.ostrel"})", saved},
        {"export_skill", R"({"id":")" + id + R"(","path":"skill.ostrel"})", saved},
        {"inspect_skill_file", R"({"path":")" + exported + R"(\u0000 not this file"})", opened},
        {"inspect_skill_file", R"({"path":")" + exported + R"(\n"})", opened},
        {"inspect_skill_file", R"({"path":"excel.ostrel"})", opened},
    };
    const auto before = events(h).size();
    for (const Case& c : cases)
        EXPECT_EQ(h.call("main", c.command, c.args), refused(c.refusal)) << c.command << " " << c.args;
    // Looks in both places a bad path could end up: the scratch folder for a path cut short, the
    // working folder for a relative one.
    for (const char* left : {"log.json", "skill.ostrel", "out"}) {
        EXPECT_FALSE(fs::exists(folder / left)) << left;
        EXPECT_FALSE(fs::exists(fs::current_path() / left)) << left;
    }
    EXPECT_EQ(events(h).size(), before);
    // The same paths without the fault are used.
    EXPECT_EQ(h.call("main", "export_events", R"({"path":")" + dir + R"(/log.json"})"), answered("1"));
    EXPECT_TRUE(h.call("main", "inspect_skill_file", R"({"path":")" + exported + R"("})").ok);
}

TEST(ImportSkill, ReplacesAStoredSkillAndRefusesLikeASave) {
    CommandHarness h;
    // Only the name changes after this, so the import carries an id the library already holds and
    // has to replace that row.
    core::Skill skill = store(h, 2, "이전 이름");
    skill.name = "새 이름";
    const std::string args = R"({"skill":)" + core::json::write_json_document_as(skill) + "}";
    EXPECT_EQ(h.call("main", "import_skill", args), answered("null"));
    auto stored = storage::load_skill(*take_lock(*h.app.state->storage), skill.id);
    ASSERT_TRUE(stored && *stored);
    EXPECT_EQ((*stored)->name, "새 이름");
    EXPECT_EQ(event_types(h), std::vector{storage::ExecutionEventType::SkillImported});

    core::Skill unnamed = skill;
    // A single space is not empty, yet it counts as no name. Validation is the import's first
    // step, so nothing has been locked or stored by then.
    unnamed.name = " ";
    EXPECT_EQ(
        h.call("main", "import_skill", R"({"skill":)" + core::json::write_json_document_as(unnamed) + "}"),
        refused(refusal("이름을 입력하세요")));
    // This skill is valid in itself, so it passes validation and is stopped by the check on its
    // id.
    core::Skill builtin = core::basic_packs().front().get().skills.front().skill;
    EXPECT_EQ(
        h.call("main", "import_skill", R"({"skill":)" + core::json::write_json_document_as(builtin) + "}"),
        refused(refusal("기본팩은 사본을 만들어 수정하세요")));
    EXPECT_EQ(event_types(h).size(), 1u) << "refused imports record nothing";
}

TEST(ActivityLog, FormatFollowsTheFinalPath) {
    // Only the last four characters count. ".csv" is just long enough and matches, "csv" is too
    // short to compare, and "C:\a.csv\log" ends in "\log", so an extension on a folder has no
    // effect.
    const std::pair<std::string_view, bool> cases[] = {
        {"log.csv", true}, {"LOG.CSV", true}, {"log.CsV", true}, {"log.csv.json", false},
        {"log", false},    {"csv", false},    {".csv", true},    {"C:\\a.csv\\log", false},
    };
    for (auto [path, csv] : cases) EXPECT_EQ(is_csv_path(path), csv) << path;
}

TEST(ActivityLog, ExportEventsWritesTheLogAndCountsItsLines) {
    CommandHarness h;
    const fs::path csv = h.app.scratch.path() / "events.CSV";
    const fs::path json = h.app.scratch.path() / "events.csv.json";
    // An empty log still makes a complete file in either format: the header line alone for CSV, an
    // empty array for JSON. The upper-case extension also takes the letter-case rule through the
    // command itself.
    EXPECT_EQ(h.call("main", "export_events", path_args(csv)), answered("0"));
    EXPECT_EQ(read_file(csv), "id,skill_id,event_type,at\n");
    EXPECT_EQ(h.call("main", "export_events", path_args(json)), answered("0"));
    EXPECT_EQ(read_file(json), "[]");

    {
        auto db = take_lock(*h.app.state->storage);
        for (std::uint8_t n = 1; n <= 3; ++n)
            ASSERT_TRUE(storage::record_execution_event(*db, storage::ExecutionEventType::SkillRun,
                                                        core::testing::uuid_ending(n), std::nullopt));
    }
    EXPECT_EQ(h.call("main", "export_events", path_args(csv)), answered("3"));
    const std::string text = read_file(csv);
    // The header ends in a newline too, so three events make four newlines, and taking one away
    // gives the count the command answered.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n') - 1, 3);
    // With no such folder the partial file cannot be created under any of the attempted names, so
    // the export gives up before it reads the log.
    EXPECT_EQ(h.call("main", "export_events", path_args(h.app.scratch.path() / "missing" / "x.csv")),
              refused(refusal("파일을 저장하지 못했습니다")));
}

// The rows go out as they are read: a row that does not read after many were written leaves no
// half-written file, and the file the path already held (an earlier export) stays as it was.
TEST(ActivityLog, AnExportThatFailsOnTheWayLeavesNoHalfFile) {
    CommandHarness h;
    const fs::path json = h.app.scratch.path() / "events.json";
    const fs::path earlier = h.app.scratch.path() / "earlier.json";
    // Written while the log is still empty, so its content is "[]" and any later change to it
    // would show.
    ASSERT_EQ(h.call("main", "export_events", path_args(earlier)), answered("0"));
    {
        auto db = take_lock(*h.app.state->storage);
        // Enough rows that output has already gone to the partial file when the bad row is
        // reached; with only a few, the failure could come before anything was written.
        for (int n = 0; n < 2000; ++n)
            ASSERT_TRUE(storage::record_execution_event(*db, storage::ExecutionEventType::SkillRun,
                                                        core::testing::uuid_ending(1), R"({"ok":true})"));
        // A text sorts after every number, so this row is read last.
        ASSERT_TRUE(db->execute(
            "INSERT INTO execution_events (skill_id, event_type, at) VALUES (NULL, 'skill_run', 'twelve')"));
    }
    const auto reply = h.call("main", "export_events", path_args(json));
    EXPECT_FALSE(reply.ok) << reply.json;
    EXPECT_FALSE(fs::exists(json));
    // The same failure against a path that holds a file. The rename onto the chosen path is the
    // last step and happens only after a whole log, so the old "[]" stays.
    EXPECT_FALSE(h.call("main", "export_events", path_args(earlier)).ok);
    EXPECT_EQ(read_file(earlier), "[]");
    // The partial file sits beside the chosen one, as in "events.json.0.partial", so looking
    // through this one folder finds a leftover of either export.
    for (const auto& entry : fs::directory_iterator(h.app.scratch.path()))
        EXPECT_NE(entry.path().extension(), ".partial") << "left behind: " << entry.path();
}

// The save road: the dialog, the write on a thread of its own, the notification.
struct SaveRoad {
    CommandHarness h;
    // Returns every notification shown since the harness was made, not just those of this call: a
    // second save in the same test finds its own at index 1. A picked path must not exist yet, so
    // each call needs a new one.
    std::vector<std::pair<std::string, std::string>> save_as(std::optional<fs::path> picked) {
        const auto dialogs = h.app.shell.dialog_history().size();
        EXPECT_EQ(h.call("main", "save_usage_log"), answered("null"));
        // Answered while the dialog still waits for the person: nothing is written before the choice.
        EXPECT_EQ(h.app.shell.dialog_history().size(), dialogs + 1);
        if (picked) {
            EXPECT_FALSE(fs::exists(*picked));
        }
        h.app.shell.answer_dialog(
            shell::DialogAnswer{picked ? std::optional(std::vector{picked->string()}) : std::nullopt, {}});
        // The order matters: the dialog's callback is what starts the writing thread, so it has to
        // have run before the threads are waited for, and the notifications are read only after
        // that thread has finished.
        h.app.shell.drain();
        h.app.threads.stop_all();  // waits for the writing thread
        std::vector<std::pair<std::string, std::string>> shown;
        // Notifications hold UTF-16 text, so both parts are converted before they are compared
        // with the narrow strings of the tests.
        for (const auto& toast : h.sim.sims.toasts.shown())
            shown.emplace_back(platform::from_utf16(toast.title), platform::from_utf16(toast.text));
        return shown;
    }
};

TEST(SaveUsageLog, KoreanDialogAndNotifications) {
    SaveRoad road;
    road.h.app.set_setting("ui_locale_v1", "ko");
    const fs::path file = road.h.app.scratch.path() / "log.json";
    const auto shown = road.save_as(file);
    const auto dialogs = road.h.app.shell.dialog_history();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].save.title, "사용 기록 저장");
    EXPECT_EQ(dialogs[0].save.default_path, "ostrel-events.json");
    EXPECT_EQ(dialogs[0].save.filters,
              (std::vector<shell::FileFilter>{{"JSON", {"json"}}, {"CSV", {"csv"}}}));
    // The message is the count with the unit put straight after it: 0 events and "건" give "0건".
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"사용 기록을 저장했습니다", "0건"}}));
    EXPECT_EQ(read_file(file), "[]");

    // In Korean the message under the title is the refusal's own sentence, the same one
    // export_events answers for a missing folder.
    const auto failed = road.save_as(road.h.app.scratch.path() / "missing" / "log.json");
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[1], (std::pair<std::string, std::string>{"사용 기록을 저장하지 못했습니다",
                                                              "파일을 저장하지 못했습니다"}));
}

TEST(SaveUsageLog, EnglishNotificationsAndACancelledDialog) {
    SaveRoad road;
    road.h.app.set_setting("ui_locale_v1", "en");
    {
        auto db = take_lock(*road.h.app.state->storage);
        // One event in the log gives the later save a count other than zero.
        ASSERT_TRUE(storage::record_execution_event(*db, storage::ExecutionEventType::SkillRun, std::nullopt,
                                                    std::nullopt));
    }
    EXPECT_TRUE(road.save_as(std::nullopt).empty()) << "a cancelled dialog shows nothing";
    EXPECT_EQ(road.h.app.shell.dialog_history().at(0).save.title, "Save activity log");
    // The unit is a fixed suffix that does not change with the number, so one event reads "1
    // entries".
    const auto shown = road.save_as(road.h.app.scratch.path() / "log.csv");
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"Activity log saved", "1 entries"}}));
    // The refusal carries a Korean sentence, so the English notification shows a fixed piece of
    // advice in its place. The size of 2 counts the earlier success and this failure; the
    // cancelled dialog added none.
    const auto failed = road.save_as(road.h.app.scratch.path() / "missing" / "log.csv");
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[1], (std::pair<std::string, std::string>{
                             "Could not save the activity log",
                             "Check the destination folder and available space, then try again."}));
}

}  // namespace
}  // namespace ostrel::desktop::commands
