/*
 * Pins down, as exact texts, how the parameter values with shapes of their own are written and
 * read. Small helpers turn a text into a value tree or a buffered value and turn a result into a
 * string, so that tables of cases can compare success and refusal alike. Each case goes out
 * through the compact writer and the value-tree writer and comes back through the tree and
 * buffered readers. The two roads are then set against each other where they differ: a tag given
 * as an index, a repeated key, the wording of a wrong length. Browser commands are also sent
 * through a stored action row.
 */
#include "ostrel-storage/codec/command_values.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-storage/codec/stored_action.hpp"

namespace ostrel::storage {
namespace {

using namespace ostrel::core;
using core::json::BufferedValue;
using core::json::JsonResult;
using core::json::Value;

// The result is unwrapped at once, so this is for texts known to be well formed. Texts meant to
// fail in the parse go to read_browser_command_json, whose result carries the parse error.
Value parsed(std::string_view text) { return core::json::parse_json_value(text).value(); }

// A buffered value of the text in document order; it borrows from `text`, which must outlive it.
BufferedValue buffered(const std::string& text) {
    // A literal argument makes a temporary string that lasts until the end of the full expression,
    // which is enough when the reader is called in that same expression. A text used in several
    // checks is kept in a named string.
    core::json::TextReader reader(text);
    // Unlike the tree from parsed(), a buffered value still holds a repeated key twice, which is
    // what lets the duplicate tag cases below reach the reader.
    return core::json::buffer_any_json_value(reader).value();
}

// Flattens a result to one string, so a table needs a single expected column: "ok" for a value, or
// the full error text. It says nothing about the value read, which the tests compare separately.
template <class T>
std::string outcome(const JsonResult<T>& read) {
    return read ? std::string("ok") : read.error().display();
}

// Prints the members in the order the tree holds them, so the sorted names in the expectations
// come from the tree and not from this printing.
std::string compact(const Value& value) { return core::json::to_compact_json(value); }

// T is deduced both from the writer's signature and from the value, and the two must agree. An
// alternative therefore has to be wrapped in its variant type first:
// CaptureOutput{co::Folder{"x"}} compiles here, a bare co::Folder{"x"} does not.
template <class T>
std::string compact_text(void (*write)(const T&, core::json::JsonWriter&), const T& value) {
    // A fresh writer for each call, so the text returned holds this one value and nothing from an
    // earlier case.
    core::json::JsonWriter writer;
    write(value, writer);
    return std::move(writer).take();
}

// Already in the canonical form, lower case with hyphens, so it serves both as input and as the
// expected result when another spelling of the same id is read.
constexpr std::string_view kStash = "67e55044-10b1-426f-9247-bb680e5fe0c8";

TEST(BrowserCommandForm, CommandJsonIsTheTagThenTheFieldsAndTheValueFormIsSorted) {
    namespace bc = browser_command;
    const std::string stash(kStash);
    // An empty value_form means that the tree prints the same text as command_json.
    struct Case {
        BrowserCommand command;
        std::string command_json;
        std::string value_form;
    };
    // Only each_tab and copy_links need a second text, because "duplicates_only" sorts before
    // "operation" and "format" before "scope". In restore_stash the names command, id and indices
    // are in byte order as declared.
    const std::vector<Case> cases = {
        {bc::EachTab{TabOperation::Close, true},
         R"({"command":"each_tab","operation":"close","duplicates_only":true})",
         R"({"command":"each_tab","duplicates_only":true,"operation":"close"})"},
        {bc::CurrentTabHasDuplicate{}, R"({"command":"current_tab_has_duplicate"})", ""},
        {bc::StashCurrentWindow{}, R"({"command":"stash_current_window"})", ""},
        {bc::RestoreLastStash{}, R"({"command":"restore_last_stash"})", ""},
        {bc::RestoreStash{stash, {3, 0, 7}},
         R"({"command":"restore_stash","id":")" + stash + R"(","indices":[3,0,7]})", ""},
        {bc::RestoreRecentlyClosed{}, R"({"command":"restore_recently_closed"})", ""},
        {bc::CloseDuplicates{}, R"({"command":"close_duplicates"})", ""},
        {bc::CloseOthers{}, R"({"command":"close_others"})", ""},
        {bc::CloseRight{}, R"({"command":"close_right"})", ""},
        {bc::TogglePin{}, R"({"command":"toggle_pin"})", ""},
        {bc::ToggleMute{}, R"({"command":"toggle_mute"})", ""},
        {bc::SnapshotCurrentTabs{}, R"({"command":"snapshot_current_tabs"})", ""},
        {bc::CopyLinks{CopyLinkScope::CurrentWindow, CopyLinkFormat::Markdown},
         R"({"command":"copy_links","scope":"current_window","format":"markdown"})",
         R"({"command":"copy_links","format":"markdown","scope":"current_window"})"},
    };
    // A command name added to the model without a case here stops the test. The check compares
    // counts only, so a case listed twice in place of another would pass it.
    ASSERT_EQ(cases.size(), kBrowserCommandNames.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command_json);
        EXPECT_EQ(write_browser_command_json(c.command), c.command_json);
        // Where the fields are already in byte order the two forms agree.
        EXPECT_EQ(compact(browser_command_to_value(c.command)),
                  c.value_form.empty() ? c.command_json : c.value_form);
        // The same command must come back from its text, from its own sorted tree and from a
        // buffered value that keeps the written order.
        EXPECT_EQ(read_browser_command_json(c.command_json).value(), c.command);
        EXPECT_EQ(read_browser_command_from_value(browser_command_to_value(c.command)).value(), c.command);
        EXPECT_EQ(read_browser_command_from_content(buffered(c.command_json)).value(), c.command);
        // As the params of a stored browser_utility action.
        const ActionRow row = encode_action_row(action::BrowserUtility{c.command});
        // The row holds the sorted form, not command_json. For each_tab the two texts differ: the
        // row has duplicates_only ahead of operation, the queue column has it last.
        EXPECT_EQ(row.params_json, compact(browser_command_to_value(c.command)));
        EXPECT_EQ(decode_action_row(row.action_type, row.params_json).value(),
                  Action(action::BrowserUtility{c.command}));
    }

    // The tag stands last and the fields are swapped. Reading must not depend on their order, and
    // writing the result again puts the tag first and the fields back in declaration order.
    auto reordered =
        read_browser_command_json(R"({"duplicates_only":false,"operation":"pin","command":"each_tab"})");
    ASSERT_TRUE(reordered);
    EXPECT_EQ(write_browser_command_json(*reordered),
              R"({"command":"each_tab","operation":"pin","duplicates_only":false})");

    // The writer already has an array open, so the command must add exactly one element and leave
    // the closing bracket to the caller.
    core::json::JsonWriter into;
    into.begin_array();
    write_browser_command_compact(bc::CloseRight{}, into);
    into.end_array();
    EXPECT_EQ(std::move(into).take(), R"([{"command":"close_right"}])");
}

TEST(BrowserCommandForm, TheCommandTagByNameOnTheValueRoadAndAlsoByIndexWhenBuffered) {
    // Index 4 counts from zero through the command names: each_tab, current_tab_has_duplicate,
    // stash_current_window, restore_last_stash, restore_stash. Moving a name in that list changes
    // what a buffered index means.
    const std::string by_index = R"({"command":4,"id":"67e55044-10b1-426f-9247-bb680e5fe0c8","indices":[1]})";
    EXPECT_EQ(read_browser_command_from_content(buffered(by_index)).value(),
              BrowserCommand(browser_command::RestoreStash{std::string(kStash), {1}}));
    // The same text is refused on the tree road because of the type of the tag, before its id or
    // indices matter.
    EXPECT_EQ(outcome(read_browser_command_from_value(parsed(by_index))),
              "invalid type: integer `4`, expected variant identifier");
    // There are 13 names, so 12 is the last index and 13 the first one refused.
    const std::string past_the_end = R"({"command":13})";
    EXPECT_EQ(outcome(read_browser_command_from_content(buffered(past_the_end))),
              "invalid value: integer `13`, expected variant index 0 <= i < 13");
    // A number is no identifier on the tree road, so the message is about the type and the range
    // is not mentioned.
    EXPECT_EQ(outcome(read_browser_command_from_value(parsed(past_the_end))),
              "invalid type: integer `13`, expected variant identifier");
    // The repeat shows only in the buffered value. A value tree keeps just the last of two equal
    // keys, so a tree reader would meet a single tag.
    const std::string twice = R"({"command":"close_right","command":"close_right"})";
    EXPECT_EQ(outcome(read_browser_command_from_content(buffered(twice))), "duplicate field `command`");
    // In the array form the tag is the first element. An empty array has none, so it reports the
    // same missing tag as an empty object.
    EXPECT_EQ(outcome(read_browser_command_from_value(parsed("[]"))), "missing field `command`");
    EXPECT_EQ(outcome(read_browser_command_from_value(parsed("{}"))), "missing field `command`");
    // The message names the enum Wire, not BrowserCommand. The texts are compared whole, so that
    // name is part of what is pinned.
    EXPECT_EQ(outcome(read_browser_command_from_value(parsed("true"))),
              "invalid type: boolean `true`, expected internally tagged enum Wire");
    // This text fails in the parse, before a command reader is involved, which is why the message
    // carries a position.
    EXPECT_EQ(outcome(read_browser_command_json("{")), "EOF while parsing an object at line 1 column 1");
}

// Every reading of a restore_stash applies the selection rule, on every road: the command_json text,
// a value tree, a buffered value and a stored browser_utility row.
TEST(BrowserCommandForm, StashSelectionBoundsRepeatsAndIds) {
    // The range is half open: (0, 200) gives the 200 numbers 0 to 199. The comma is added only
    // once the text has something in it, so an empty range gives "[]".
    auto indices_text = [](std::size_t from, std::size_t to) {
        std::string text;
        for (std::size_t i = from; i < to; ++i) text += (text.empty() ? "" : ",") + std::to_string(i);
        return "[" + text + "]";
    };
    // The quotes belong to the fragment, since it is pasted into the JSON as it stands.
    const std::string id = std::string("\"") + std::string(kStash) + "\"";
    // id and indices are JSON fragments, not plain values, so a case can put a number where a
    // string belongs or a string where a list belongs.
    struct Case {
        std::string label;
        std::string id;
        std::string indices;
        std::string outcome;
    };
    // A selection has 1 to 200 indices, each from 0 to 199. These bounds win over the repeat
    // check: [200,200] is "invalid", not "duplicate", and so is the list 0,0,1,…,199 with its 201
    // entries. Negative, fractional and wrongly typed members fail earlier, while the fields are
    // read, and so give the readers' own texts. The id may be spelled with braces, as a urn, in
    // upper case or without hyphens, but a missing digit or a leading blank is refused.
    const std::vector<Case> cases = {
        {"no index", id, "[]", "invalid stash selection"},
        {"one index", id, "[0]", "ok"},
        {"200 indices", id, indices_text(0, 200), "ok"},
        {"201 indices", id, indices_text(0, 201), "invalid stash selection"},
        {"index 199", id, "[199]", "ok"},
        {"index 200", id, "[200]", "invalid stash selection"},
        {"a repeat", id, "[4,4]", "duplicate stash selection"},
        {"a repeat apart", id, "[3,1,3]", "duplicate stash selection"},
        {"a repeat out of bounds", id, "[200,200]", "invalid stash selection"},
        {"201 with a repeat", id, "[0," + indices_text(0, 200).substr(1), "invalid stash selection"},
        {"not a UUID", "\"not-a-uuid\"", "[0]", "invalid stash selection"},
        {"empty id", "\"\"", "[0]", "invalid stash selection"},
        {"35 characters", "\"67e55044-10b1-426f-9247-bb680e5fe0c\"", "[0]", "invalid stash selection"},
        {"blank before", "\" 67e55044-10b1-426f-9247-bb680e5fe0c8\"", "[0]", "invalid stash selection"},
        {"32 digits", "\"67e5504410b1426f9247bb680e5fe0c8\"", "[0]", "ok"},
        {"braces", "\"{67e55044-10b1-426f-9247-bb680e5fe0c8}\"", "[0]", "ok"},
        {"urn", "\"urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8\"", "[0]", "ok"},
        {"upper case", "\"67E55044-10B1-426F-9247-BB680E5FE0C8\"", "[0]", "ok"},
        {"negative index", id, "[-1]", "invalid value: integer `-1`, expected usize"},
        {"fractional index", id, "[1.5]", "invalid type: floating point `1.5`, expected usize"},
        {"indices not a list", id, "\"1\"", "invalid type: string \"1\", expected a sequence"},
        {"id not a text", "5", "[0]", "invalid type: integer `5`, expected a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string command =
            R"({"command":"restore_stash","id":)" + c.id + R"(,"indices":)" + c.indices + "}";
        // The tag is put last here. The row reader takes keys in ascending order, so "command" is
        // still met before "id" and "indices".
        const std::string params =
            R"({"id":)" + c.id + R"(,"indices":)" + c.indices + R"(,"command":"restore_stash"})";
        EXPECT_EQ(outcome(read_browser_command_json(command)), c.outcome);
        EXPECT_EQ(outcome(read_browser_command_from_value(parsed(command))), c.outcome);
        EXPECT_EQ(outcome(read_browser_command_from_content(buffered(command))), c.outcome);
        auto stored = decode_action_row("browser_utility", params);
        // A stored row wraps the reading error in a storage error, so the JSON error is taken out
        // to compare it with the text the other three roads give.
        EXPECT_EQ(stored ? std::string("ok") : stored.error().json_error()->display(), c.outcome);
    }

    // The order given is kept; an id in any of its forms is held in its canonical form, the form the
    // stash is kept under.
    auto read = read_browser_command_json(
        R"({"command":"restore_stash","id":"{67E55044-10B1-426F-9247-BB680E5FE0C8}","indices":[5,0,3]})");
    // The result is dereferenced next, so a refusal must end the test at this point.
    ASSERT_TRUE(read);
    // The braces are gone and the digits are lower case, while the indices stay 5, 0, 3 and are
    // not sorted.
    EXPECT_EQ(*read, BrowserCommand(browser_command::RestoreStash{std::string(kStash), {5, 0, 3}}));
}

TEST(CaptureAndFileForms, CompactTextsValueFormsAndReaders) {
    namespace fo = file_operation;
    namespace cc = capture_command;
    namespace co = capture_output;
    struct FileCase {
        FileOperation operation;
        const char* compact;
        const char* value_form;
    };
    // "into_folder" and "new_name" both sort ahead of "operation", so in the value form the tag is
    // no longer the first member.
    const FileCase files[] = {
        {fo::Copy{"a", "b"}, R"({"operation":"copy","source":"a","into_folder":"b"})",
         R"({"into_folder":"b","operation":"copy","source":"a"})"},
        {fo::Move{"a", "b"}, R"({"operation":"move","source":"a","into_folder":"b"})",
         R"({"into_folder":"b","operation":"move","source":"a"})"},
        {fo::Rename{"a", "b"}, R"({"operation":"rename","source":"a","new_name":"b"})",
         R"({"new_name":"b","operation":"rename","source":"a"})"},
    };
    // Both readers start from the compact text. For the tree reader, parsing has already sorted
    // the members, so it meets the tag in second place.
    for (const FileCase& c : files) {
        EXPECT_EQ(compact_text(&write_file_operation_json, c.operation), c.compact);
        EXPECT_EQ(compact(file_operation_to_value(c.operation)), c.value_form);
        EXPECT_EQ(read_file_operation_from_value(parsed(c.compact)).value(), c.operation);
        EXPECT_EQ(read_file_operation_from_content(buffered(c.compact)).value(), c.operation);
    }
    // The source comes first and the tag last in the text, yet the compact writer gives the tag
    // first again.
    auto rename =
        read_file_operation_from_value(parsed(R"({"source":"a","new_name":"b","operation":"rename"})"));
    ASSERT_TRUE(rename);
    EXPECT_EQ(compact_text(&write_file_operation_json, *rename),
              R"({"operation":"rename","source":"a","new_name":"b"})");

    struct CaptureCase {
        CaptureCommand command;
        const char* compact;
        const char* value_form;
    };
    // The folder case shows the order changing inside a nested object: "path" sorts before "to",
    // while "area" and "output" stay where they are. Its path also carries a backslash, quotes and
    // a character outside ASCII through both forms.
    const CaptureCase captures[] = {
        {cc::Region{}, R"({"area":"region"})", R"({"area":"region"})"},
        {cc::ActiveWindow{co::Clipboard{}}, R"({"area":"active_window","output":{"to":"clipboard"}})",
         R"({"area":"active_window","output":{"to":"clipboard"}})"},
        {cc::FullScreen{co::Folder{"C:\\샷 \"1\""}},
         R"({"area":"full_screen","output":{"to":"folder","path":"C:\\샷 \"1\""}})",
         R"({"area":"full_screen","output":{"path":"C:\\샷 \"1\"","to":"folder"}})"},
    };
    for (const CaptureCase& c : captures) {
        EXPECT_EQ(compact_text(&write_capture_command_json, c.command), c.compact);
        EXPECT_EQ(compact(capture_command_to_value(c.command)), c.value_form);
        EXPECT_EQ(read_capture_command_from_value(parsed(c.compact)).value(), c.command);
        EXPECT_EQ(read_capture_command_from_content(buffered(c.compact)).value(), c.command);
    }
    // An output is also written on its own here, outside the command that normally holds it.
    EXPECT_EQ(compact_text(&write_capture_output_json, CaptureOutput{co::Folder{"x"}}),
              R"({"to":"folder","path":"x"})");
    EXPECT_EQ(compact(capture_output_to_value(CaptureOutput{co::Folder{"x"}})),
              R"({"path":"x","to":"folder"})");

    // The outer tag is taken by index only from a buffered value; the output is always read from one.
    const std::string rename_by_index = R"({"operation":2,"source":"a","new_name":"b"})";
    // Index 2 is rename, after copy at 0 and move at 1.
    EXPECT_EQ(read_file_operation_from_content(buffered(rename_by_index)).value(),
              FileOperation(fo::Rename{"a", "b"}));
    EXPECT_EQ(outcome(read_file_operation_from_value(parsed(rename_by_index))),
              "invalid type: integer `2`, expected variant identifier");
    // Index 1 of "to" is the folder output. Here "area" is given by name, so the tree road accepts
    // the text although the inner tag is a number.
    const std::string folder_by_index = R"({"area":"full_screen","output":{"to":1,"path":"x"}})";
    EXPECT_EQ(read_capture_command_from_value(parsed(folder_by_index)).value(),
              CaptureCommand(cc::FullScreen{co::Folder{"x"}}));
    EXPECT_EQ(read_capture_command_from_content(buffered(folder_by_index)).value(),
              CaptureCommand(cc::FullScreen{co::Folder{"x"}}));
    EXPECT_EQ(outcome(read_capture_command_from_content(buffered(R"({"area":"region","area":"region"})"))),
              "duplicate field `area`");
    // The first element is taken as the tag, and the length in the message counts what is left.
    // The region command has no fields, so one leftover element is too many, even an empty object.
    EXPECT_EQ(outcome(read_capture_command_from_value(parsed(R"(["region",{}])"))),
              "invalid length 1, expected 0 elements in sequence");
    // A bare name does not stand for a tagged value; the reader wants an object or an array.
    EXPECT_EQ(outcome(read_file_operation_from_value(parsed(R"("copy")"))),
              "invalid type: string \"copy\", expected internally tagged enum FileOperation");
}

TEST(UtilityScheduleStudyForms, CompactTextsValueFormsAndReaders) {
    namespace wu = windows_utility;
    namespace sc = study_command;
    struct UtilityCase {
        WindowsUtility utility;
        std::string text;  // both forms: the members are already in byte order
    };
    // A sample of the utilities, not the whole list. Their one field is "minutes", "path" or
    // "preset", each of which sorts after "command", so one text serves both forms.
    const std::vector<UtilityCase> utilities = {
        {wu::Notepad{}, R"({"command":"notepad"})"},
        {wu::CurrentWindow{WindowPreset::LeftHalf}, R"({"command":"current_window","preset":"left_half"})"},
        {wu::Wallpaper{"C:\\a \"b\".png"}, R"({"command":"wallpaper","path":"C:\\a \"b\".png"})"},
        {wu::ShutdownTimer{30}, R"({"command":"shutdown_timer","minutes":30})"},
        {wu::CancelShutdown{}, R"({"command":"cancel_shutdown"})"},
    };
    for (const UtilityCase& c : utilities) {
        EXPECT_EQ(compact_text(&write_windows_utility_json, c.utility), c.text);
        EXPECT_EQ(compact(windows_utility_to_value(c.utility)), c.text);
        EXPECT_EQ(read_windows_utility_from_value(parsed(c.text)).value(), c.utility);
        EXPECT_EQ(read_windows_utility_from_content(buffered(c.text)).value(), c.utility);
    }
    // Parsing into a tree sorts the keys anyway, so this shows that the written order of the input
    // leaves no trace in the output.
    auto timer = read_windows_utility_from_value(parsed(R"({"minutes":30,"command":"shutdown_timer"})"));
    ASSERT_TRUE(timer);
    EXPECT_EQ(compact_text(&write_windows_utility_json, *timer),
              R"({"command":"shutdown_timer","minutes":30})");
    EXPECT_EQ(outcome(read_windows_utility_from_value(parsed(R"("sleep")"))),
              "invalid type: string \"sleep\", expected internally tagged enum WindowsUtility");
    // Index 6 is current_window in the list of utility names, and {"full":{}} is another spelling
    // of the plain name "full".
    const std::string by_index = R"({"command":6,"preset":{"full":{}}})";
    EXPECT_EQ(read_windows_utility_from_content(buffered(by_index)).value(),
              WindowsUtility(wu::CurrentWindow{WindowPreset::Full}));
    // The refusal comes from the tag, so the unusual preset in the same text is not what this case
    // tests.
    EXPECT_EQ(outcome(read_windows_utility_from_value(parsed(by_index))),
              "invalid type: integer `6`, expected variant identifier");
    // The command's members are held after the tag, so its preset is a held plain name on both roads.
    EXPECT_EQ(read_windows_utility_from_value(parsed(R"({"command":"current_window","preset":{"full":{}}})"))
                  .value(),
              WindowsUtility(wu::CurrentWindow{WindowPreset::Full}));
    // A null inside the single-key map is accepted just as the empty object is.
    EXPECT_EQ(
        read_windows_utility_from_value(parsed(R"({"command":"current_window","preset":{"left_half":null}})"))
            .value(),
        WindowsUtility(wu::CurrentWindow{WindowPreset::LeftHalf}));

    // Declared as StudyCommand rather than sc::Start so that compact_text can deduce its type from
    // both arguments.
    const StudyCommand start = sc::Start{25, true};
    EXPECT_EQ(compact_text(&write_study_command_json, start),
              R"({"operation":"start","minutes":25,"keep_screen_on":true})");
    // The tag comes last in the sorted form, behind keep_screen_on and minutes.
    EXPECT_EQ(compact(study_command_to_value(start)),
              R"({"keep_screen_on":true,"minutes":25,"operation":"start"})");
    EXPECT_EQ(compact_text(&write_study_command_json, StudyCommand{sc::Stop{}}), R"({"operation":"stop"})");
    EXPECT_EQ(
        read_study_command_from_value(parsed(R"({"operation":"start","minutes":25,"keep_screen_on":false})"))
            .value(),
        StudyCommand(sc::Start{25, false}));
    // Stop is index 1 and has no fields, so the tag alone is a complete command.
    EXPECT_EQ(read_study_command_from_content(buffered(R"({"operation":1})")).value(),
              StudyCommand(sc::Stop{}));
    EXPECT_EQ(outcome(read_study_command_from_value(parsed(R"({"operation":1})"))),
              "invalid type: integer `1`, expected variant identifier");
    EXPECT_EQ(outcome(read_study_command_from_value(parsed(R"("stop")"))),
              "invalid type: string \"stop\", expected internally tagged enum StudyCommand");

    const AppRef app{"b1", "Notes"};
    // An absent time is written as null in both forms, not left out, so a schedule has three
    // members whichever times are set.
    const ProgramSchedule neither{app, std::nullopt, std::nullopt};
    const std::string app_json = R"({"binding_id":"b1","display_name":"Notes"})";
    EXPECT_EQ(compact(program_schedule_to_value(neither)),
              R"({"app":)" + app_json + R"(,"close_at":null,"start_at":null})");
    EXPECT_EQ(compact_text(&write_program_schedule_json, neither),
              R"({"app":)" + app_json + R"(,"start_at":null,"close_at":null})");
    const ProgramSchedule start_only{app, 1700000000, std::nullopt};
    EXPECT_EQ(compact(program_schedule_to_value(start_only)),
              R"({"app":)" + app_json + R"(,"close_at":null,"start_at":1700000000})");
    EXPECT_EQ(compact_text(&write_program_schedule_json, start_only),
              R"({"app":)" + app_json + R"(,"start_at":1700000000,"close_at":null})");
    // start_at is missing and close_at is null. Both read as no time, so the object form need not
    // name either one.
    EXPECT_EQ(
        read_program_schedule_from_value(parsed(R"({"app":)" + app_json + R"(,"close_at":null})")).value(),
        neither);
    EXPECT_EQ(read_program_schedule_from_value(parsed(R"({"app":)" + app_json + "}")).value(), neither);
    // The array form goes by position: app, start_at, close_at. A negative time is accepted, since
    // reading applies no lower bound of its own at zero.
    EXPECT_EQ(read_program_schedule_from_value(parsed("[" + app_json + ",-1,null]")).value(),
              (ProgramSchedule{app, -1, std::nullopt}));
    // Unlike the object form, the array form may not drop a trailing time: all three positions are
    // needed.
    EXPECT_EQ(outcome(read_program_schedule_from_value(parsed("[" + app_json + ",null]"))),
              "invalid length 2, expected struct ProgramSchedule with 3 elements");
    // Too many elements are refused on both roads with different texts: the tree reader says
    // "fewer elements in array", the buffered reader below names the number it expected.
    EXPECT_EQ(outcome(read_program_schedule_from_value(parsed("[" + app_json + ",null,null,null]"))),
              "invalid length 4, expected fewer elements in array");
    const std::string buffered_too_long = "[" + app_json + ",null,null,null]";
    EXPECT_EQ(outcome(read_program_schedule_from_content(buffered(buffered_too_long))),
              "invalid length 4, expected 3 elements in sequence");
}

}  // namespace
}  // namespace ostrel::storage
