// Reading whole skill documents: the refusals with their positions, the schema gate, and the
// differences between the parts read straight from the text and the parts read from buffered values.
#include "ostrel-core/model_json/skill.hpp"

#include <string>
#include <variant>

#include <gtest/gtest.h>

namespace ostrel::core {
namespace {

// "ok", the reading error as displayed, or "unsupported schema version F (supported S)".
std::string outcome(std::string_view text) {
    auto read = parse_skill_json(text);
    if (read) return "ok";
    // The displayed text carries both the message and its line and column, so a change to either
    // shows up in the cases below.
    if (auto* json = std::get_if<skill_document_error::Json>(&read.error())) return json->error.display();
    // The error variant has just two alternatives, so once Json is ruled out this get cannot
    // throw.
    const auto& version = std::get<skill_document_error::UnsupportedSchemaVersion>(read.error());
    // Version 10 gives "unsupported schema version 10 (supported 9)". The second number is
    // kMaxSchemaVersion, so raising that constant changes the expected texts, and the row for 10
    // then needs a higher version to be refused.
    return "unsupported schema version " + std::to_string(version.found) + " (supported " +
           std::to_string(version.supported) + ")";
}

// A skill document whose one list of actions is `actions`; the list opens at column 124.
std::string with_actions(std::string_view actions) {
    // The fixed part takes 124 columns, so character n of `actions` stands at column 124 + n. For
    // example, `{"type":"notify"}` has 17 characters, and its missing `params` is reported at the
    // closing brace, column 141. A change to this literal moves the expected columns of the cases
    // built on it.
    return R"({"schema_version":9,"id":"b10d0000-0000-4000-8000-000000000004","name":"n","icon":{"kind":"builtin","value":"v"},"actions":[)" +
           std::string(actions) + "]}";
}
// The object is left open after 74 characters so that a case can add its own members. The comma
// after the id is character 64, which is why substr(0, 64) lets a case put another key in the
// place of `name`: `"Name"` then fills columns 65 to 70 and is refused at 70.
const std::string kHead = R"({"schema_version":9,"id":"b10d0000-0000-4000-8000-000000000004","name":"n")";
// With its leading comma this is 38 characters, so head and icon together end at column 112. A
// brace straight after them is column 113, where the missing `actions` is reported.
const std::string kIcon = R"(,"icon":{"kind":"builtin","value":"v"})";
// Its 54 characters fill columns 125 to 178 in with_actions. A comma after it is column 179, and
// the list's closing bracket, where the trailing comma is reported, is column 180.
const std::string kNotify = R"({"type":"notify","params":{"title":"t","message":"m"}})";

// A depth of 2 gives `[[]]`. The cases put this in `params` ahead of the type, where it must be
// buffered before anything is known about it. `{"params":` ends at column 134, so bracket 125 is
// column 259 and opens level 3 + 125 = 128, one too many. With 124 the value is buffered, and its
// wrong type is reported at the action's closing brace, 134 + 248 + 17 = 399.
std::string nested_arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Holds its strings by value, because many texts are concatenated on the spot and a view of such a
// temporary would dangle by the time the loop runs.
struct Case {
    std::string text;
    // The full answer of outcome, compared exactly; "ok" means that the document reads and its
    // version is accepted.
    std::string expected;
};

// Read straight from the text, a scalar of the wrong type is reported at its last character, an
// unknown or repeated key at its closing quote, and a field missing from a plain record at that
// record's closing brace. So `-1` as schema version is refused at column 20, and the second
// `"schema_version"` at 36. Bodies of tagged unions differ: the lone `wait` step closes at column
// 176, but its missing `milliseconds` is reported at 177.
TEST(SkillDocument, Refusals) {
    // Several rows come in pairs that differ only in whether `type` or `params` stands first, as
    // that decides between reading from the text and from a buffered value. A message of `5` is
    // refused at 124 + 50 = 174, its own place, when the type comes first, and at 124 + 52 = 176,
    // the action's closing brace, when the params do. Keep both rows of a pair in step when
    // changing one. The last three rows fix the edges of the accepted versions: 0 and 10 are
    // refused, 1 is read.
    const Case cases[] = {
        {with_actions(kNotify), "ok"},
        // The record's keys, fields and values.
        {kHead.substr(0, 64) + R"("Name":"n"})",
         "unknown field `Name`, expected one of `schema_version`, `id`, `name`, `icon`, `actions`, `kind`, "
         "`off_actions` at line 1 column 70"},
        {kHead + kIcon + "}", "missing field `actions` at line 1 column 113"},
        {R"({"schema_version":9,"schema_version":9})",
         "duplicate field `schema_version` at line 1 column 36"},
        {R"({"schema_version":-1,"id":"x"})",
         "invalid value: integer `-1`, expected u32 at line 1 column 20"},
        {R"({"schema_version":4.0,"id":"x"})",
         "invalid type: floating point `4.0`, expected u32 at line 1 column 21"},
        {R"({"schema_version":9,"id":"b10d0000-0000-4000-8000-00000000000","name":"n"})",
         "UUID parsing failed: invalid group length in group 4: expected 12, found 11 at line 1 column 62"},
        {R"({"schema_version":9,"id":5})",
         "invalid type: integer `5`, expected a formatted UUID string at line 1 column 26"},
        {R"(5)", "invalid type: integer `5`, expected struct Skill at line 1 column 1"},
        {kHead + R"(,"icon":{"kind":1,"value":"v"},"actions":[]})", "expected value at line 1 column 91"},
        {kHead + R"(,"icon":{"kind":"builtin"},"actions":[]})", "missing field `value` at line 1 column 100"},
        {kHead + R"(,"icon":{"kind":"builtin","value":"v","color":1},"actions":[]})",
         "unknown field `color`, expected `kind` or `value` at line 1 column 119"},
        {kHead + kIcon + R"(,"actions":[],"kind":null,"off_actions":null})",
         "invalid type: null, expected a sequence at line 1 column 156"},
        {kHead + kIcon + R"(,"actions":[],"kind":nul})", "expected ident at line 1 column 137"},
        {kHead + R"(,"icon":{"kind":{"embedded":null},"value":"v"},"actions":[]})", "ok"},
        // The array form: 5 to 7 elements.
        {R"([9,"b10d0000-0000-4000-8000-000000000004","n",["builtin","v"]])",
         "invalid length 4, expected struct Skill with 7 elements at line 1 column 62"},
        {R"([9,"b10d0000-0000-4000-8000-000000000004","n",["builtin","v"],[]])", "ok"},
        {R"([9,"B10D0000000040008000000000000004","n",["builtin","v"],[],"mode"])", "ok"},
        {R"([9,"b10d0000-0000-4000-8000-000000000004","n",["builtin","v"],[],null,[],1])",
         "trailing characters at line 1 column 74"},
        // The list of actions.
        {with_actions(kNotify + ","), "trailing comma at line 1 column 180"},
        {with_actions(kNotify + " " + kNotify), "expected `,` or `]` at line 1 column 180"},
        {with_actions(R"("notify")"),
         "invalid type: string \"notify\", expected adjacently tagged enum Action at line 1 column 132"},
        // One action: keys, kinds and the two forms.
        {with_actions(R"({"type":"notify"})"), "missing field `params` at line 1 column 141"},
        {with_actions(R"({"params":{"title":"t","message":"m"}})"),
         "missing field `type` at line 1 column 162"},
        {with_actions(R"({"type":"notify","type":"notify","params":{}})"),
         "duplicate field `type` at line 1 column 147"},
        {with_actions(R"({"type":"notify","params":{"title":"t","message":"m"},"params":{}})"),
         "duplicate field `params` at line 1 column 186"},
        {with_actions(R"({"type":"notify","params":{"title":"t","message":"m"},"comment":1})"),
         "invalid value: string \"comment\", expected \"type\" or \"params\" at line 1 column 187"},
        {with_actions(R"({"type":"notice","params":{}})"),
         "unknown variant `notice`, expected one of `apply_environment`, `windows_utility`, "
         "`program_schedule`, "
         "`set_device`, `toggle_audio_device`, `compose`, `study_mode`, `open_document`, `open_app`, "
         "`open_web`, "
         "`open_file_or_folder`, `open_tab_set`, `send_hotkey`, `arrange_window`, `arrange_windows`, "
         "`copy_text`, "
         "`notify`, `browser_utility`, `device_control`, `capture`, `type_text`, `file_work`, `open_link` at "
         "line 1 column 140"},
        {with_actions(R"({"type":{"notify":null},"params":{"title":"t","message":"m"}})"), "ok"},
        {with_actions(R"(["notify",{"title":"t","message":"m"}])"), "ok"},
        {with_actions(R"(["notify"])"),
         "invalid length 1, expected adjacently tagged enum Action at line 1 column 134"},
        {with_actions(R"([])"),
         "invalid length 0, expected adjacently tagged enum Action at line 1 column 126"},
        {with_actions(R"(["notify",{"title":"t","message":"m"},1])"),
         "trailing characters at line 1 column 163"},
        {with_actions(R"([{"notify":null},{"title":"t","message":"m"}])"),
         "invalid type: map, expected variant identifier at line 1 column 125"},
        // Parameters read from the text take the place of their own error; parameters met before the
        // type are buffered, and their error takes the place after the action's closing brace.
        {with_actions(R"({"type":"notify","params":{"title":"t","message":5}})"),
         "invalid type: integer `5`, expected a string at line 1 column 174"},
        {with_actions(R"({"params":{"title":"t","message":5},"type":"notify"})"),
         "invalid type: integer `5`, expected a string at line 1 column 176"},
        {with_actions(R"({"params":{"title":"t","message":"m"},"type":"notify","type":"notify"})"),
         "duplicate field `type` at line 1 column 184"},
        // The type_text parameters in neither form.
        {with_actions(R"({"type":"type_text","params":{"txt":"a"}})"),
         "data did not match any variant of untagged enum Wire at line 1 column 165"},
        {with_actions(R"({"type":"type_text","params":{"text":""}})"), "ok"},
        // A numeric tag: refused where the union is read straight from the text, an index where it is
        // read from a buffered value.
        {with_actions(R"({"type":"file_work","params":{"operation":1,"source":"a","into_folder":"b"}})"),
         "invalid type: integer `1`, expected variant identifier at line 1 column 167"},
        {with_actions(R"({"params":{"operation":1,"source":"a","into_folder":"b"},"type":"file_work"})"),
         "ok"},
        {with_actions(R"({"params":{"operation":3},"type":"file_work"})"),
         "invalid value: integer `3`, expected variant index 0 <= i < 3 at line 1 column 169"},
        {with_actions(
             R"({"type":"compose","params":{"steps":[{"kind":3,"condition":{"kind":"current_tab_duplicate"},"then_steps":[],"else_steps":[]}]}})"),
         "invalid type: integer `3`, expected variant identifier at line 1 column 170"},
        {with_actions(
             R"({"params":{"steps":[{"kind":3,"condition":{"kind":"current_tab_duplicate"},"then_steps":[],"else_steps":[]}]},"type":"compose"})"),
         "ok"},
        {with_actions(R"({"params":{"steps":[{"kind":11}]},"type":"compose"})"),
         "invalid value: integer `11`, expected variant index 0 <= i < 11 at line 1 column 175"},
        {with_actions(R"({"type":"set_device","params":[["volume","D"],[0,40]]})"),
         "invalid type: integer `0`, expected variant identifier at line 1 column 172"},
        {with_actions(R"({"params":[["volume","D"],[0,40]],"type":"set_device"})"), "ok"},
        // A plain name's object form takes an empty object as its value only from a buffered value.
        {with_actions(R"({"type":"send_hotkey","params":{"chord":{"modifiers":[{"ctrl":{}}],"key":"a"}}})"),
         "invalid type: map, expected unit at line 1 column 186"},
        {with_actions(R"({"params":{"chord":{"modifiers":[{"ctrl":{}}],"key":"a"}},"type":"send_hotkey"})"),
         "ok"},
        // A surplus element: trailing characters in the text, an invalid length in a buffered value.
        {with_actions(R"({"type":"arrange_window","params":[["b","d"],"full",1,2]})"),
         "trailing characters at line 1 column 179"},
        {with_actions(R"({"params":[["b","d"],"full",1,2],"type":"arrange_window"})"),
         "invalid length 4, expected 3 elements in sequence at line 1 column 181"},
        // Errors of bodies deep inside keep the message of the innermost reader.
        {with_actions(R"({"type":"compose","params":{"steps":[{"kind":"wait"}]}})"),
         "missing field `milliseconds` at line 1 column 177"},
        {with_actions(R"({"type":"compose","params":{"steps":[["wait",1,2]]}})"),
         "invalid length 2, expected 1 element in sequence at line 1 column 174"},
        {with_actions(
             R"({"type":"compose","params":{"steps":[{"kind":"if","condition":{"kind":"current_tab_duplicate"},"then_steps":[{"kind":"wait"}],"else_steps":[]}]}})"),
         "missing field `milliseconds` at line 1 column 267"},
        {with_actions(R"({"type":"open_document","params":{"source":{"mode":"fixed"}}})"),
         "missing field `path` at line 1 column 184"},
        {with_actions(R"({"type":"device_control","params":{"command":"open_settings"}})"),
         "missing field `destination` at line 1 column 186"},
        {with_actions(
             R"({"type":"browser_utility","params":{"command":"restore_stash","id":"x","indices":[1]}})"),
         "invalid stash selection at line 1 column 210"},
        // The document as a whole.
        {"", "EOF while parsing a value at line 1 column 0"},
        {" ", "EOF while parsing a value at line 1 column 1"},
        {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
        // Bytes that are not UTF-8: inside a string and outside one.
        {"{\"schema_version\":9,\"name\":\"\x80\"}", "invalid unicode code point at line 1 column 30"},
        {"{\"schema_version\":9,\x80}", "key must be a string at line 1 column 21"},
        {with_actions("") + " \t\r\n", "ok"},
        {with_actions("") + " x", "trailing characters at line 1 column 128"},
        {"{\"schema_version\":9,\n\"id\":5}",
         "invalid type: integer `5`, expected a formatted UUID string at line 2 column 6"},
        // The nesting budget: the skill, its list and the action spend three levels; 127 in all are read.
        {with_actions(R"({"params":)" + nested_arrays(124) + R"(,"type":"notify"})"),
         "invalid type: sequence, expected a string at line 1 column 399"},
        {with_actions(R"({"params":)" + nested_arrays(125) + R"(,"type":"notify"})"),
         "recursion limit exceeded at line 1 column 259"},
        // The schema gate, after a document that reads.
        {R"({"schema_version":0,"id":"b10d0000-0000-4000-8000-000000000004","name":"n")" + kIcon +
             R"(,"actions":[]})",
         "unsupported schema version 0 (supported 9)"},
        {R"({"schema_version":10,"id":"b10d0000-0000-4000-8000-000000000004","name":"n")" + kIcon +
             R"(,"actions":[]})",
         "unsupported schema version 10 (supported 9)"},
        {R"({"schema_version":1,"id":"b10d0000-0000-4000-8000-000000000004","name":"n")" + kIcon +
             R"(,"actions":[]})",
         "ok"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run shows all the rows that differ,
    // each with its input text.
    for (const auto& c : cases) EXPECT_EQ(outcome(c.text), c.expected) << c.text;
}

// The members stand in another order than in the field tables, both in the skill and in its icon,
// so this also shows that an object is read by key and not by position.
TEST(SkillDocument, ReadsTheSkillAsWritten) {
    // Differs from the accepted text below only in how the id is written, so the refusal can come
    // from nothing else.
    const auto read = parse_skill_json(
        R"({"id":"URN:UUID:B10D0000-0000-4000-8000-000000000004","schema_version":4,"name":"음소거 / 해제",)"
        R"("icon":{"value":"mute","kind":"builtin"},"actions":[{"type":"device_control","params":{"command":"toggle_mute"}}]})");
    // The URN prefix is lower case only.
    ASSERT_FALSE(read.has_value());
    // Braces around the id and upper-case digits are both accepted, and the result equals the id
    // parsed from lower case below.
    const auto skill = parse_skill_json(
        R"({"id":"{B10D0000-0000-4000-8000-000000000004}","schema_version":4,"name":"음소거 / 해제",)"
        R"("icon":{"value":"mute","kind":"builtin"},"actions":[{"type":"device_control","params":{"command":"toggle_mute"}}]})");
    // Must be an ASSERT, since the comparison after it dereferences the result.
    ASSERT_TRUE(skill.has_value());
    // The initializers follow the declared order of the members, not the order in the text.
    // Version 4 is kept as read and not raised to the newest, the name comes through with its
    // non-ASCII characters intact, and the left-out `kind` and `off_actions` become an empty
    // optional and an empty list.
    EXPECT_EQ(*skill, (Skill{4,
                             *parse_uuid("b10d0000-0000-4000-8000-000000000004"),
                             "음소거 / 해제",
                             IconRef{IconKind::Builtin, "mute"},
                             {action::DeviceControl{device_command::ToggleMute{}}},
                             std::nullopt,
                             {}}));
}

}  // namespace
}  // namespace ostrel::core
