/*
 * Checks the stored form of actions from several sides. Golden files fix the row and document
 * texts, a corpus of actions goes out and back by row, tree and document, and tables of
 * hand-written parameters fix what is accepted and the exact text of each refusal. Two helpers
 * carry most of it: stored_outcome reads by the road a row takes, through a buffered value, and
 * value_outcome reads the same parameters from a tree. Comparing the two shows where the roads
 * part. The last tests cover repeated and unsorted keys and the envelope that holds an action's
 * type and parameters.
 */
#include "ostrel-storage/codec/stored_action.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/model_json/action.hpp"
#include "ostrel-storage/codec/stored_forms_testing.hpp"

namespace ostrel::storage {
namespace {

using namespace ostrel::storage::testing;
using core::json::Value;

// "ok", or the text of the reading error inside Corrupt.
std::string stored_outcome(std::string_view type, std::string_view params) {
    // This is the road of a real row: the parameters are buffered in key order, the kind is looked
    // up, then its reader runs. A refusal may come from any of the three steps, and the text
    // returned tells which.
    auto action = decode_action_row(type, params);
    if (action) return "ok";
    // Checked at each refusal, so every table that uses this helper also shows that the failure
    // was wrapped as Corrupt.
    EXPECT_EQ(action.error().kind(), StorageErrorKind::Corrupt);
    // The outer text is the same whatever went wrong. The cause is found only in the JSON error
    // inside, which is why the tables compare that one.
    EXPECT_EQ(action.error().display(), "a stored skill could not be read back");
    const core::json::JsonReadError* json = action.error().json_error();
    // A missing JSON error becomes a text that matches no expected outcome, so the case fails with
    // a readable message and no null pointer is followed.
    return json ? json->display() : "no JSON error";
}

// The same parameters read straight from the value tree: the array form [type, params] reads the
// kind first, so the parameters never pass through a buffered value.
std::string value_outcome(std::string_view type, std::string_view params) {
    auto tree = core::json::parse_json_value(params);
    // Parameters that do not parse cannot be put into the pair, so their parse error is the
    // outcome.
    if (!tree) return tree.error().display();
    // The type must be pushed first: in the array form the position says which element is the type
    // and which the parameters.
    Value::Array pair;
    pair.push_back(Value::of_string(std::string(type)));
    pair.push_back(std::move(*tree));
    auto action = read_action_from_json_value(Value::of_array(std::move(pair)));
    return action ? "ok" : action.error().display();
}

// Cuts at the first tab, so a later tab would stay in the parameters. For a line without a tab,
// npos + 1 wraps to 0 and both halves are the whole line, which then fails the comparisons.
std::pair<std::string, std::string> split_row(const std::string& line) {
    const auto tab = line.find('\t');
    return {line.substr(0, tab), line.substr(tab + 1)};
}

TEST(StoredActionForm, OneActionOfEachKindMatchesTheGoldenRowAndDocumentTexts) {
    // The list, the row file and the document file run in parallel: entry i of each is the same
    // action in another form.
    const std::vector<Action> actions = one_action_of_each_kind();
    const std::vector<std::string> rows = testdata_lines("storage/action_rows.txt");
    const std::vector<std::string> documents = testdata_lines("storage/action_documents.txt");
    // The three counts are settled before the loop, because one index is used for all of them. A
    // kind added to the model without a sample action or a golden line stops the test here.
    ASSERT_EQ(actions.size(), kActionTypeNames.size());
    ASSERT_EQ(rows.size(), actions.size());
    ASSERT_EQ(documents.size(), actions.size());
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // The type and params are the golden halves of the line, and they stay the reference for
        // both writing and reading below.
        const auto [type, params] = split_row(rows[i]);
        SCOPED_TRACE(type);
        // Ties the position in the list to the variant's index, so the samples must stand in the
        // order of the model's alternatives. For example, notify has index 16, the number that
        // also stands for it where a type may be given as an index.
        EXPECT_EQ(actions[i].index(), i);
        const ActionRow row = encode_action_row(actions[i]);
        EXPECT_EQ(row.action_type, type);
        EXPECT_EQ(row.params_json, params);
        // Reads the golden text rather than the row just written, so a fault shared by writer and
        // reader cannot cancel itself out.
        auto back = decode_action_row(type, params);
        ASSERT_TRUE(back) << back.error().debug();
        EXPECT_EQ(*back, actions[i]);

        // A new string in each round, since the writer appends and would otherwise put this
        // document behind the one before.
        std::string document;
        write_action_compact_json(actions[i], document);
        EXPECT_EQ(document, documents[i]);
        // Reads the document straight from its text as an Action, so the declaration-order form is
        // shown to be readable as well as exact.
        auto read = core::json::read_json_document_as<Action>(document);
        ASSERT_TRUE(read) << read.error().display();
        EXPECT_EQ(*read, actions[i]);
    }
}

// The actions of the model's golden skill documents (every variant of every parameter record), read
// from the parsed documents, give the row texts that Python's sorted dump gives for them.
TEST(StoredActionForm, ModelGoldenActionsGiveTheSortedRowTexts) {
    // One line for each action, in the order the loops below meet them: by document, then the list
    // "actions", then "off_actions".
    std::vector<std::string> rows = testdata_lines("storage/model_rows.txt");
    // Runs on across the documents and both lists and is not reset, so one action too many or too
    // few shifts the lines that follow it.
    std::size_t next = 0;
    for (const char* name :
         {"model/skill_every_action.json", "model/skill_full_flow.json", "model/skill_mode.json"}) {
        auto skill = core::json::parse_json_value(read_testdata(name));
        ASSERT_TRUE(skill) << name;
        for (const char* side : {"actions", "off_actions"}) {
            Value* list = skill->find(side);
            // A document without this list is no error; the count after the loops shows whether
            // actions were missed.
            if (!list) continue;
            for (Value& element : list->as_array()) {
                // Guards the rows[next++] below: with more actions than golden lines the test ends
                // here and does not read past the end.
                ASSERT_LT(next, rows.size());
                const auto [type, params] = split_row(rows[next++]);
                SCOPED_TRACE(std::string(name) + " " + type);
                // The element is moved out of its list, so the parsed document is not usable for
                // this action afterwards. What follows works from the result and the golden line.
                auto action = read_action_from_json_value(std::move(element));
                // The exception applies only when the reading failed and the golden row is a
                // restore_stash. Another kind that fails goes on to the assertion below, and a
                // restore_stash that reads is checked like any other action.
                if (!action && params.find("\"restore_stash\"") != std::string::npos) {
                    // The writer's golden holds a selection no reader accepts (indices 3, 1, 3, 2^64-1).
                    EXPECT_EQ(action.error().display(), "invalid stash selection");
                    // The row text of the same selection must be refused with the same words,
                    // although it comes through a buffered value and not from the tree. The
                    // repeated 3 is not what gets reported, because an index out of bounds is
                    // enough to make the selection invalid.
                    EXPECT_EQ(stored_outcome(type, params), "invalid stash selection");
                    // The golden line has already been counted, so skipping the remaining checks
                    // keeps the lines in step with the actions.
                    continue;
                }
                ASSERT_TRUE(action) << action.error().display();
                // Writes what was read from the document, whose members may stand in another
                // order, and expects the sorted row text.
                const ActionRow row = encode_action_row(*action);
                EXPECT_EQ(row.action_type, type);
                EXPECT_EQ(row.params_json, params);
                auto back = decode_action_row(type, params);
                ASSERT_TRUE(back) << back.error().debug();
                EXPECT_EQ(*back, *action);
            }
        }
    }
    // No golden line may be left over. Together with the bound checked in the loop this makes the
    // number of actions and of lines equal.
    EXPECT_EQ(next, rows.size());
}

TEST(StoredActionForm, EveryKindVariantAndOptionalMemberRoundTrips) {
    // The corpus comes from the shared test helpers. No expected texts are attached to it, so this
    // test proves round trips only; the exact texts are fixed by the golden files and the tables.
    const std::vector<Action> corpus = every_action();
    for (std::size_t i = 0; i < corpus.size(); ++i) {
        const Action& action = corpus[i];
        const ActionRow row = encode_action_row(action);
        // The parameters are cut to 200 characters so that a long action does not drown the
        // failure message. The number in front is its position in the corpus.
        SCOPED_TRACE(std::to_string(i) + " " + row.action_type + " " + row.params_json.substr(0, 200));
        auto back = decode_action_row(row.action_type, row.params_json);
        ASSERT_TRUE(back) << back.error().debug();
        EXPECT_EQ(*back, action);

        // The value tree holds the same params, and reads back through either member order.
        Value tree = action_to_json_value(action);
        // The next line dereferences the same lookup, so a tree without params must stop the test
        // here.
        ASSERT_NE(tree.find("params"), nullptr);
        // Must come before the tree is moved into the reader. It shows that the tree's params
        // print exactly as the row does, so the two ways of writing share one layout.
        EXPECT_EQ(core::json::to_compact_json(*tree.find("params")), row.params_json);
        // The tree has "params" ahead of "type" by sorting, so the reader meets the parameters
        // before it knows which kind they belong to.
        auto from_tree = read_action_from_json_value(std::move(tree));
        ASSERT_TRUE(from_tree) << from_tree.error().display();
        EXPECT_EQ(*from_tree, action);

        // The third road: out in declaration order with the type first, then back from the text.
        std::string document;
        write_action_compact_json(action, document);
        auto from_document = core::json::read_json_document_as<Action>(document);
        ASSERT_TRUE(from_document) << from_document.error().display();
        EXPECT_EQ(*from_document, action);
    }
}

TEST(StoredActionForm, RowTextsOrderKeysAtEveryDepthAndKeepTheAbsenceRules) {
    // Shared by many cases below. As an object it prints with binding_id ahead of display_name,
    // which is also its declared order.
    const AppRef notes{"b1", "Notes"};
    struct Case {
        const char* label;
        Action action;
        const char* params_json;
    };
    const Case cases[] = {
        {"notify", action::Notify{{"Break", "Stand up"}}, R"({"message":"Stand up","title":"Break"})"},
        {"monitor 1", action::ArrangeWindow{{notes, WindowPreset::LeftHalf, 1}},
         R"({"monitor":1,"preset":"left_half","target":{"binding_id":"b1","display_name":"Notes"}})"},
        {"no monitor", action::ArrangeWindow{{notes, WindowPreset::LeftHalf, std::nullopt}},
         R"({"preset":"left_half","target":{"binding_id":"b1","display_name":"Notes"}})"},
        {"monitor 0", action::ArrangeWindow{{notes, WindowPreset::Full, 0}},
         R"({"monitor":0,"preset":"full","target":{"binding_id":"b1","display_name":"Notes"}})"},
        {"compose",
         action::Compose{Flow{{}, {action_step(action::Notify{{"Break", "Stand up"}}, FailurePolicy::Stop)}}},
         R"({"steps":[{"action":{"params":{"message":"Stand up","title":"Break"},"type":"notify"},"kind":"action","on_error":"stop"}],"targets":[]})"},
        {"empty flow", action::Compose{Flow{}}, R"({"steps":[],"targets":[]})"},
        {"slot without fixed",
         action::ApplyEnvironment{Flow{{TargetSlot{"s", "S", TargetKind::App, std::nullopt}}, {}}},
         R"({"steps":[],"targets":[{"fixed":null,"id":"s","kind":"app","name":"S"}]})"},
        {"target_app without preset", action::Compose{Flow{{}, {flow_step::TargetApp{"x", std::nullopt}}}},
         R"({"steps":[{"kind":"target_app","preset":null,"slot":"x"}],"targets":[]})"},
        {"open_app in a flow",
         action::Compose{Flow{{}, {action_step(action::OpenApp{{notes}}, FailurePolicy::Continue)}}},
         R"({"steps":[{"action":{"params":{"app":{"binding_id":"b1","display_name":"Notes"}},"type":"open_app"},"kind":"action","on_error":"continue"}],"targets":[]})"},
        {"if", action::Compose{Flow{{}, {flow_step::If{condition::CurrentTabDuplicate{}, {}, {}}}}},
         R"({"steps":[{"condition":{"kind":"current_tab_duplicate"},"else_steps":[],"kind":"if","then_steps":[]}],"targets":[]})"},
        {"rename and files",
         action::Compose{Flow{
             {TargetSlot{"f", "F", TargetKind::Files, TargetValue{target_value::Files{{"C:\\1", "C:\\2"}}}}},
             {flow_step::EachFile{"f", batch_file_operation::Rename{"p", "s", 7}, FailurePolicy::Stop}}}},
         R"({"steps":[{"kind":"each_file","on_error":"stop","operation":{"kind":"rename","prefix":"p","start":7,"suffix":"s"},"slot":"f"}],"targets":[{"fixed":{"kind":"files","paths":["C:\\1","C:\\2"]},"id":"f","kind":"files","name":"F"}]})"},
        {"type_text input", action::TypeText{{text_source::Input{}}}, R"({"source":{"mode":"input"}})"},
        {"type_text empty", action::TypeText{{text_source::Fixed{""}}}, R"({"text":""})"},
        {"media key", action::DeviceControl{device_command::PlayPause{}}, R"({"command":"play_pause"})"},
        {"settings page", action::DeviceControl{device_command::OpenSettings{SettingsDestination::Bluetooth}},
         R"({"command":"open_settings","destination":"bluetooth"})"},
        {"output device",
         action::SetDevice{{device_setting::OutputDevice{}, device_value::OutputRoles{{"x", "y", "z"}}}},
         R"({"setting":{"kind":"output_device"},"value":{"kind":"output_roles","value":["x","y","z"]}})"},
        {"volume", action::SetDevice{{device_setting::Volume{"spk"}, device_value::Percent{40}}},
         R"({"setting":{"device_id":"spk","kind":"volume"},"value":{"kind":"percent","value":40}})"},
        {"chord", action::SendHotkey{{KeyChord{{Modifier::Ctrl, Modifier::Shift}, "T"}}},
         R"({"chord":{"key":"T","modifiers":["ctrl","shift"]}})"},
        {"no modifiers", action::SendHotkey{{KeyChord{{}, "F5"}}},
         R"({"chord":{"key":"F5","modifiers":[]}})"},
        {"local path", action::OpenFileOrFolder{{LocalPath{"C:\\Work", LocalPathKind::Folder}}},
         R"({"target":{"kind":"folder","path":"C:\\Work"}})"},
        {"document input", action::OpenDocument{{document_source::Input{}}},
         R"({"source":{"mode":"input"}})"},
        {"schedule without times", action::ProgramSchedule{{notes, std::nullopt, std::nullopt}},
         R"({"app":{"binding_id":"b1","display_name":"Notes"},"close_at":null,"start_at":null})"},
        {"negative position",
         action::ArrangeWindows{{{WindowPlacement{notes, 1, -1920, -8, 800, 600, false}}}},
         R"({"windows":[{"app":{"binding_id":"b1","display_name":"Notes"},"height":600,"maximized":false,"monitor":1,"width":800,"x":-1920,"y":-8}]})"},
        {"escapes", action::CopyText{{"q\" b\\ t\t n\n r\r b\b f\f 1\x01 1f\x1f s/ del\x7f 한"}},
         "{\"text\":\"q\\\" b\\\\ t\\t n\\n r\\r b\\b f\\f 1\\u0001 1f\\u001f s/ del\x7f 한\"}"},
    };
    // Expectations carry the label instead of a trace, since the parameter texts alone make it
    // hard to see which rule a case is about.
    for (const Case& c : cases) {
        const ActionRow row = encode_action_row(c.action);
        EXPECT_EQ(row.params_json, c.params_json) << c.label;
        auto back = decode_action_row(row.action_type, row.params_json);
        ASSERT_TRUE(back) << c.label << ": " << back.error().debug();
        // Equality of the action matters beyond the text: the monitor that was left out must come
        // back as absent and not as 0.
        EXPECT_EQ(*back, c.action) << c.label;
    }
}

TEST(StoredActionForm, DocumentFormKeepsDeclarationOrder) {
    // The same notification appears in the row table above with message ahead of title. Here the
    // declared order is expected: type before params and title before message.
    std::string notify;
    write_action_compact_json(action::Notify{{"Break", "Stand up"}}, notify);
    EXPECT_EQ(notify, R"({"type":"notify","params":{"title":"Break","message":"Stand up"}})");

    std::string flow;
    // The writer puts its text into `flow`, so the string has to outlive the writer and is read
    // only after the write below.
    core::json::JsonWriter writer(flow);
    // A flow is written without an action around it, with targets ahead of steps. The action
    // nested in the second step must keep its own order too, with type before params.
    write_flow_compact_json(Flow{{TargetSlot{"s", "S", TargetKind::Device, std::nullopt}},
                                 {flow_step::TargetApp{"s", std::nullopt},
                                  action_step(action::OpenWeb{{"https://a"}}, FailurePolicy::Stop)}},
                            writer);
    // The absent fixed target and preset appear as null, as they do in the row form; the two forms
    // differ here in the order of members.
    EXPECT_EQ(
        flow,
        R"({"targets":[{"id":"s","name":"S","kind":"device","fixed":null}],"steps":[{"kind":"target_app","slot":"s","preset":null},{"kind":"action","action":{"type":"open_web","params":{"url":"https://a"}},"on_error":"stop"}]})");
}

// The reading rules and their exact texts, on the road every stored row takes: the params are met
// before the type and read from a buffered value.
TEST(StoredActionForm, StoredParamsAreRefusedWithTheReadersTexts) {
    // A fragment for cases that need a valid AppRef, so the refusal expected there comes from
    // another member.
    const std::string app = R"({"binding_id":"b","display_name":"P"})";
    // The outcome is "ok" or the complete text of the refusal. Changing the wording of a reader,
    // or the order of names in a list of variants, therefore shows up here.
    struct Case {
        const char* type;
        // A std::string and not a plain pointer, because several cases are put together from the
        // fragment above.
        std::string params;
        std::string outcome;
    };
    // Keys are read in ascending order, so the first fault in that order is reported:
    // {"display_name":1,"binding_id":2} complains of the 2. Records refuse unknown fields, but a
    // source of mode input ignores extra ones. Numbers are held only to the range of their type:
    // 256 fails as u8 while a volume of 150 passes. A setting and its value are not matched with
    // each other, so volume with a toggle reads. For a flow, [] and [[]] both say length 1,
    // because a missing first element is let pass and the second is the one missed.
    const Case cases[] = {
        // Records.
        {"open_app", R"({"app":{"binding_id":"b","display_name":"Player"}})", "ok"},
        {"open_app", R"({"app":["b","Player"]})", "ok"},
        {"open_app", R"({"app":"b"})", "invalid type: string \"b\", expected struct AppRef"},
        {"open_app", R"({"app":null})", "invalid type: null, expected struct AppRef"},
        {"open_app", R"({"app":{"binding_id":"b","display_name":"P","extra":1}})",
         "unknown field `extra`, expected `binding_id` or `display_name`"},
        {"open_app", R"({"app":{"Binding_id":"b","display_name":"P"}})",
         "unknown field `Binding_id`, expected `binding_id` or `display_name`"},
        {"open_app", R"({"app":{}})", "missing field `binding_id`"},
        {"open_app", R"({"app":{"display_name":"P"}})", "missing field `binding_id`"},
        {"open_app", R"({"app":{"binding_id":"b"}})", "missing field `display_name`"},
        {"open_app", R"({"app":{"display_name":1,"binding_id":2}})",
         "invalid type: integer `2`, expected a string"},
        {"open_app", R"({"app":["b"]})", "invalid length 1, expected struct AppRef with 2 elements"},
        {"open_app", R"({"app":["b","P","x"]})", "invalid length 3, expected 2 elements in sequence"},
        {"open_web", R"({"url":"a","x":1})", "unknown field `x`, expected `url`"},
        {"open_web", R"({"URL":"a"})", "unknown field `URL`, expected `url`"},
        {"open_web", R"({"url":"a","url":"b"})", "ok"},
        {"copy_text", R"(["abc"])", "ok"},
        {"copy_text", R"(["t","x"])", "invalid length 2, expected 1 element in sequence"},
        {"copy_text", R"({"text":null})", "invalid type: null, expected a string"},
        {"notify", R"({"message":"m","title":"t","x":1})",
         "unknown field `x`, expected `title` or `message`"},
        {"notify", "null", "invalid type: null, expected struct NotifyParams"},
        {"arrange_window", "{\"target\":" + app + ",\"preset\":\"full\",\"x\":1}",
         "unknown field `x`, expected one of `target`, `preset`, `monitor`"},
        {"arrange_window", "[" + app + ",\"full\"]", "ok"},
        {"arrange_window", "[" + app + ",\"full\",null]", "ok"},
        {"arrange_window", "{\"target\":" + app + ",\"preset\":\"full\",\"monitor\":null}", "ok"},
        {"arrange_window", "{\"target\":" + app + ",\"preset\":\"full\",\"monitor\":256}",
         "invalid value: integer `256`, expected u8"},
        {"arrange_window", "{\"target\":" + app + ",\"preset\":\"full\",\"monitor\":-1}",
         "invalid value: integer `-1`, expected u8"},
        {"arrange_window", "{\"target\":" + app + ",\"preset\":\"full\",\"monitor\":1.0}",
         "invalid type: floating point `1.0`, expected u8"},
        {"arrange_window", "{\"target\":" + app + ",\"preset\":\"full\",\"monitor\":\"1\"}",
         "invalid type: string \"1\", expected u8"},
        {"arrange_windows",
         "{\"windows\":[{\"app\":" + app +
             R"(,"monitor":255,"x":-2147483648,"y":0,"width":1,"height":1,"maximized":true}]})",
         "ok"},
        {"arrange_windows",
         "{\"windows\":[{\"app\":" + app +
             R"(,"monitor":0,"x":2147483648,"y":0,"width":1,"height":1,"maximized":true}]})",
         "invalid value: integer `2147483648`, expected i32"},
        {"arrange_windows",
         "{\"windows\":[{\"app\":" + app +
             R"(,"monitor":0,"x":0,"y":0,"width":800.0,"height":1,"maximized":true}]})",
         "invalid type: floating point `800.0`, expected i32"},
        {"arrange_windows",
         "{\"windows\":[{\"app\":" + app +
             R"(,"monitor":0,"x":0,"y":0,"width":1,"height":1,"maximized":1}]})",
         "invalid type: integer `1`, expected a boolean"},
        {"arrange_windows", "{\"windows\":[{\"app\":" + app + "}]}", "missing field `monitor`"},
        {"arrange_windows", R"({"windows":[{"y":"top","app":5}]})",
         "invalid type: integer `5`, expected struct AppRef"},
        {"program_schedule", "{\"app\":" + app + ",\"start_at\":-1}", "ok"},
        {"program_schedule", "{\"app\":" + app + ",\"start_at\":\"soon\"}",
         "invalid type: string \"soon\", expected i64"},
        {"program_schedule", "{\"app\":" + app + ",\"start_at\":9223372036854775808}",
         "invalid value: integer `9223372036854775808`, expected i64"},
        {"program_schedule", "{\"app\":" + app + ",\"start_at\":1700000000.0}",
         "invalid type: floating point `1700000000.0`, expected i64"},
        {"program_schedule", "[" + app + ",null]",
         "invalid length 2, expected struct ProgramSchedule with 3 elements"},
        {"program_schedule", "[" + app + ",null,null,null]",
         "invalid length 4, expected 3 elements in sequence"},
        {"send_hotkey", R"({"chord":{"key":"T","modifiers":"ctrl"}})",
         "invalid type: string \"ctrl\", expected a sequence"},
        {"send_hotkey", R"({"chord":{"key":"T","modifiers":["ctrl","Shift"]}})",
         "unknown variant `Shift`, expected one of `ctrl`, `alt`, `shift`, `win`"},
        {"send_hotkey", R"({"chord":{"key":"T","modifiers":[]}})", "ok"},
        // Flows.
        {"compose", R"({"steps":[]})", "ok"},
        {"compose", R"({"steps":[],"targets":null})", "invalid type: null, expected a sequence"},
        {"compose", R"({"targets":[]})", "missing field `steps`"},
        {"compose", "[]", "invalid length 1, expected struct Flow with 2 elements"},
        {"compose", "[[]]", "invalid length 1, expected struct Flow with 2 elements"},
        {"compose", R"([[["s","S","app"]],[]])",
         "invalid length 3, expected struct TargetSlot with 4 elements"},
        {"compose", R"([[["s","S","app",null]],[]])", "ok"},
        {"compose", R"({"steps":[],"targets":[{"id":"s","name":"S","kind":"apps"}]})",
         "unknown variant `apps`, expected one of `app`, `files`, `device`"},
        // Plain names.
        {"arrange_window", "{\"target\":" + app + ",\"preset\":\"Full\"}",
         "unknown variant `Full`, expected one of `full`, `left_half`, `right_half`, `top_left`, "
         "`top_right`, "
         "`bottom_left`, `bottom_right`"},
        {"arrange_window", "{\"target\":" + app + ",\"preset\":{}}",
         "invalid value: map, expected map with a single key"},
        {"arrange_window", "{\"target\":" + app + ",\"preset\":{\"full\":null,\"top_left\":null}}",
         "invalid value: map, expected map with a single key"},
        {"arrange_window", "{\"target\":" + app + ",\"preset\":{\"full\":1}}",
         "invalid type: integer `1`, expected unit"},
        {"arrange_window", "{\"target\":" + app + ",\"preset\":1}",
         "invalid type: integer `1`, expected string or map"},
        {"arrange_window", "{\"target\":" + app + ",\"preset\":{\"full\":null}}", "ok"},
        {"open_file_or_folder", R"({"target":{"path":"C:\\a","kind":"dir"}})",
         "unknown variant `dir`, expected `file` or `folder`"},
        // Tagged values.
        {"open_document", R"({"source":{}})", "missing field `mode`"},
        {"open_document", R"({"source":[]})", "missing field `mode`"},
        {"open_document", R"({"source":{"mode":"input","path":"ignored"}})", "ok"},
        {"open_document", R"({"source":["input","x"]})", "invalid length 1, expected 0 elements in sequence"},
        {"open_document", R"({"source":"input"})",
         "invalid type: string \"input\", expected internally tagged enum DocumentSource"},
        {"open_link", R"({"source":["fixed"]})",
         "invalid length 0, expected struct variant LinkSource::Fixed with 1 element"},
        {"file_work", R"(["copy","C:\\a.txt","D:\\box"])", "ok"},
        {"set_device",
         R"({"setting":{"kind":"output_device","device_id":"x"},"value":{"kind":"toggle","value":true}})",
         "unknown field `device_id`, there are no fields"},
        {"set_device",
         R"({"setting":{"kind":"volume","device_id":"x"},"value":{"kind":"percent","values":1}})",
         "invalid value: string \"values\", expected \"kind\" or \"value\""},
        {"set_device",
         R"({"setting":{"kind":"volume","device_id":"x"},"value":{"kind":"percent","value":256}})",
         "invalid value: integer `256`, expected u8"},
        {"set_device",
         R"({"setting":{"kind":"volume","device_id":"x"},"value":{"value":true,"kind":"toggle"}})", "ok"},
        {"set_device", R"({"setting":{"kind":"volume","device_id":"x"},"value":{"kind":"toggle"}})",
         "missing field `value`"},
        {"set_device", R"({"setting":{"kind":"volume","device_id":"x"},"value":{"kind":"toggle","value":1}})",
         "invalid type: integer `1`, expected a boolean"},
        {"set_device",
         R"({"setting":{"kind":"volume","device_id":"x"},"value":{"kind":"output_roles","value":"x"}})",
         "invalid type: string \"x\", expected a sequence"},
        {"set_device", R"({"setting":{"kind":"volume","device_id":"x"},"value":{"kind":"pct","value":1}})",
         "unknown variant `pct`, expected one of `percent`, `toggle`, `output_roles`"},
        {"set_device", R"({"setting":{"kind":"volume","device_id":"x"},"value":[]})",
         "invalid length 0, expected adjacently tagged enum DeviceValue"},
        {"set_device", R"({"setting":{"kind":"volume","device_id":"x"},"value":["toggle"]})",
         "invalid length 1, expected adjacently tagged enum DeviceValue"},
        {"set_device", R"({"setting":{"kind":"volume","device_id":"x"},"value":"x"})",
         "invalid type: string \"x\", expected adjacently tagged enum DeviceValue"},
        // type_text: no tag, two shapes tried in turn.
        {"type_text", R"({"text":"hi"})", "ok"},
        {"type_text", R"(["hi"])", "ok"},
        {"type_text", R"({"source":{"mode":"input"}})", "ok"},
        {"type_text", R"({"source":{"mode":"fixed","text":"x"}})", "ok"},
        {"type_text", R"({"text":"hi","source":{"mode":"input"}})",
         "data did not match any variant of untagged enum Wire"},
        {"type_text", "{}", "data did not match any variant of untagged enum Wire"},
        {"type_text", R"({"source":{"mode":"input","text":"x"}})",
         "data did not match any variant of untagged enum Wire"},
        // Steps.
        {"compose", R"({"steps":[{"kind":"target_app","slot":"x"}]})", "ok"},
        {"compose", R"({"steps":[["target_app","x"]]})",
         "invalid length 1, expected struct variant FlowStep::TargetApp with 2 elements"},
        {"compose", R"({"steps":[["target_device","x"]]})",
         "invalid length 1, expected struct variant FlowStep::TargetDevice with 3 elements"},
        {"compose", R"({"steps":[{}]})", "missing field `kind`"},
        {"compose", R"({"steps":[[]]})", "missing field `kind`"},
        {"compose", R"({"steps":[5]})",
         "invalid type: integer `5`, expected internally tagged enum FlowStep"},
        {"compose", R"({"steps":[{"milliseconds":500,"kind":"wait"}]})", "ok"},
        {"compose", R"({"steps":[{"kind":8,"milliseconds":500}]})", "ok"},
        {"compose", R"({"steps":[{"kind":11,"milliseconds":500}]})",
         "invalid value: integer `11`, expected variant index 0 <= i < 11"},
        {"compose", R"({"steps":[{"kind":-1}]})", "invalid type: integer `-1`, expected variant identifier"},
        {"compose", R"({"steps":[{"kind":1.5}]})",
         "invalid type: floating point `1.5`, expected variant identifier"},
        {"compose", R"({"steps":[{"kind":"Wait","milliseconds":1}]})",
         "unknown variant `Wait`, expected one of `each_tab`, `action`, `parallel`, `if`, `target_app`, "
         "`target_device`, `each_file`, `call`, `wait`, `remember`, `restore`"},
        {"compose", R"({"steps":[{"kind":"wait","milliseconds":4294967296}]})",
         "invalid value: integer `4294967296`, expected u32"},
        {"compose", R"({"steps":[["wait",1,2]]})", "invalid length 2, expected 1 element in sequence"},
        {"compose", R"({"steps":[{"kind":"wait","milliseconds":1,"extra":0}]})",
         "unknown field `extra`, expected `milliseconds`"},
        {"compose", R"({"steps":[{"kind":"call","skill_id":5}]})",
         "invalid type: integer `5`, expected a formatted UUID string"},
        {"compose", R"({"steps":[{"kind":"action","action":["notify",{"message":"m","title":"t"}]}]})", "ok"},
        {"compose", R"({"steps":[{"kind":"action","action":["notify"]}]})",
         "invalid length 1, expected adjacently tagged enum Action"},
        {"compose", R"({"steps":[{"kind":"action","action":["notify",{"message":"m","title":"t"},1]}]})",
         "invalid length 3, expected 2 elements in sequence"},
        {"compose",
         R"({"steps":[{"kind":"action","action":{"type":"notify","params":{"message":"m","title":"t"}},"on_error":null}]})",
         "invalid type: null, expected string or map"},
        {"compose",
         R"({"steps":[{"kind":"action","action":{"type":"notify","params":{"message":"m","title":"t"}},"on_error":"Stop"}]})",
         "unknown variant `Stop`, expected `stop` or `continue`"},
        // Targets, conditions, operations.
        {"compose",
         R"({"steps":[{"kind":"if","condition":{"kind":"current_tab_duplicate","slot":"x"},"then_steps":[],"else_steps":[]}]})",
         "unknown field `slot`, there are no fields"},
        {"compose",
         R"({"steps":[{"kind":"if","condition":["current_tab_duplicate",1],"then_steps":[],"else_steps":[]}]})",
         "invalid length 1, expected 0 elements in sequence"},
        {"compose", R"({"steps":[{"kind":"if","condition":{"kind":4},"then_steps":[],"else_steps":[]}]})",
         "ok"},
        {"compose", R"({"steps":[{"kind":"if","condition":{"kind":5},"then_steps":[],"else_steps":[]}]})",
         "invalid value: integer `5`, expected variant index 0 <= i < 5"},
        {"compose",
         R"({"steps":[{"kind":"if","condition":["device_connected","spk"],"then_steps":[],"else_steps":[]}]})",
         "ok"},
        {"compose", R"({"steps":[{"kind":"if","condition":"x","then_steps":[],"else_steps":[]}]})",
         "invalid type: string \"x\", expected internally tagged enum Condition"},
        {"compose",
         R"({"steps":[{"kind":"if","condition":{"kind":"app_running","app":{"binding_id":"b"}},"then_steps":[],"else_steps":[]}]})",
         "missing field `display_name`"},
        {"compose",
         R"({"steps":[{"kind":"target_device","slot":"s","operation":{"kind":"select_output","percent":5,"x":[]}}]})",
         "ok"},
        {"compose",
         R"({"steps":[{"kind":"target_device","slot":"s","operation":{"kind":"volume","percent":300}}]})",
         "invalid value: integer `300`, expected u8"},
        {"compose",
         R"({"steps":[{"kind":"target_device","slot":"s","operation":{"kind":"volume","percent":150}}]})",
         "ok"},
        {"compose",
         R"({"steps":[{"kind":"each_file","slot":"s","operation":{"kind":"rename","prefix":"a","suffix":"b"}}]})",
         "missing field `start`"},
        {"compose",
         R"({"steps":[],"targets":[{"id":"s","name":"S","kind":"app","fixed":{"kind":"app","app":{"binding_id":"b"}}}]})",
         "missing field `display_name`"},
        {"compose",
         R"({"steps":[],"targets":[{"id":"s","name":"S","kind":"app","fixed":{"app":{"binding_id":"b","display_name":"P"}}}]})",
         "missing field `kind`"},
        // Files and captures.
        {"file_work", R"({"operation":"copy","source":"a","new_name":"b"})",
         "unknown field `new_name`, expected `source` or `into_folder`"},
        {"file_work", R"({"operation":"rename","source":"a","into_folder":"b"})",
         "unknown field `into_folder`, expected `source` or `new_name`"},
        {"file_work", R"({"operation":"delete","source":"a"})",
         "unknown variant `delete`, expected one of `copy`, `move`, `rename`"},
        {"file_work", R"({"operation":"Copy","source":"a","into_folder":"b"})",
         "unknown variant `Copy`, expected one of `copy`, `move`, `rename`"},
        {"capture", R"({"area":"region","output":{"to":"clipboard"}})",
         "unknown field `output`, there are no fields"},
        {"capture", R"({"area":"active_window"})", "missing field `output`"},
        {"capture", R"({"area":"active_window","output":{"to":"clipboard","path":"x"}})",
         "unknown field `path`, there are no fields"},
        {"capture", R"({"area":"active_window","output":{"to":"folder"}})", "missing field `path`"},
        {"capture", R"({"area":"full_screen","output":{"to":1,"path":"x"}})", "ok"},
        {"capture", R"(["region"])", "ok"},
        {"capture", R"(["region",{}])", "invalid length 1, expected 0 elements in sequence"},
        // Utilities and study.
        {"windows_utility", R"({"command":"sleep"})", "ok"},
        {"windows_utility", R"({"command":"sleep","minutes":5})",
         "unknown field `minutes`, there are no fields"},
        {"windows_utility", R"("sleep")",
         "invalid type: string \"sleep\", expected internally tagged enum WindowsUtility"},
        {"windows_utility", R"(["sleep"])", "ok"},
        {"windows_utility", R"(["sleep",5])", "invalid length 1, expected 0 elements in sequence"},
        {"windows_utility", R"({"command":"shutdown_timer"})", "missing field `minutes`"},
        {"windows_utility", R"({"command":"shutdown_timer","minutes":65536})",
         "invalid value: integer `65536`, expected u16"},
        {"windows_utility", R"({"command":"shutdown_timer","minutes":-1})",
         "invalid value: integer `-1`, expected u16"},
        {"windows_utility", R"({"command":"shutdown_timer","minutes":30.0})",
         "invalid type: floating point `30.0`, expected u16"},
        {"windows_utility", R"({"command":"shutdown_timer","minutes":0})", "ok"},
        {"windows_utility", R"({"command":"current_window","preset":"Left_half"})",
         "unknown variant `Left_half`, expected one of `full`, `left_half`, `right_half`, `top_left`, "
         "`top_right`, "
         "`bottom_left`, `bottom_right`"},
        {"windows_utility", R"({"command":"shout"})",
         "unknown variant `shout`, expected one of `notepad`, `calculator`, `task_manager`, `toggle_theme`, "
         "`sleep`, "
         "`color_picker`, `current_window`, `wallpaper`, `lock_screen`, `shutdown_timer`, `cancel_shutdown`"},
        {"study_mode", R"({"operation":"start","minutes":25,"keep_screen_on":false})", "ok"},
        {"study_mode", R"({"operation":"start","minutes":25})", "missing field `keep_screen_on`"},
        {"study_mode", R"({"operation":"stop","minutes":25})",
         "unknown field `minutes`, there are no fields"},
        {"study_mode", R"("stop")",
         "invalid type: string \"stop\", expected internally tagged enum StudyCommand"},
        // Browser commands.
        {"browser_utility", R"({"command":"close_others"})", "ok"},
        {"browser_utility", R"({"command":"close_others","tab":1})",
         "unknown field `tab`, there are no fields"},
        {"browser_utility", R"(["close_others"])", "ok"},
        {"browser_utility", R"(["close_others",1])", "invalid length 1, expected 0 elements in sequence"},
        {"browser_utility", R"(["each_tab","close",true])", "ok"},
        {"browser_utility", R"({"command":"each_tab","operation":"close"})",
         "missing field `duplicates_only`"},
        {"browser_utility", R"({"command":"each_tab","operation":{"pin":null},"duplicates_only":true})",
         "ok"},
        {"browser_utility", R"({"command":"each_tab","operation":"Pin","duplicates_only":true})",
         "unknown variant `Pin`, expected one of `close`, `pin`, `unpin`, `mute`, `unmute`, `collect_links`"},
        {"browser_utility", R"("close_others")",
         "invalid type: string \"close_others\", expected internally tagged enum Wire"},
        {"device_control", R"({"command":"volume_up","destination":"sound"})",
         "unknown field `destination`, there are no fields"},
        {"device_control", R"(["open_settings"])",
         "invalid length 0, expected struct variant Wire::OpenSettings with 1 element"},
        {"device_control", R"(["open_settings","sound","display"])",
         "invalid length 2, expected 1 element in sequence"},
        {"device_control", R"({"command":"open_settings","destination":"Sound"})",
         "unknown variant `Sound`, expected one of `sound`, `bluetooth`, `display`, `network`, `clipboard`, "
         "`default_apps`"},
    };
    // EXPECT rather than ASSERT, so one changed text does not hide the rest of the table. The type
    // and parameters are printed because the cases have no labels.
    for (const Case& c : cases)
        EXPECT_EQ(stored_outcome(c.type, c.params), c.outcome) << c.type << " " << c.params;
}

TEST(StoredActionForm, StoredRowsThatAreNotJsonOrOfNoKindAreCorrupt) {
    // A broken text is reported before the kind is looked up, and the position in the message
    // refers to the parameters column alone.
    EXPECT_EQ(stored_outcome("notify", "{"), "EOF while parsing an object at line 1 column 1");
    // The object ends at column 27 and a blank follows, so the stray x is at column 29. Parsing
    // must take the whole text, not just the first complete value.
    EXPECT_EQ(stored_outcome("notify", R"({"message":"m","title":"t"} x)"),
              "trailing characters at line 1 column 29");
    // Blanks and line ends around the value are allowed; only further content is refused.
    EXPECT_EQ(stored_outcome("notify", " {\"message\":\"m\",\"title\":\"t\"}\n"), "ok");
    // An empty text is no empty object. Nothing was read, hence column 0.
    EXPECT_EQ(stored_outcome("notify", ""), "EOF while parsing a value at line 1 column 0");
    // The parameters are valid JSON here, so the lookup of the kind is reached and fails. Its
    // message lists the kinds in the order of kActionTypeNames, which makes this text change
    // whenever a kind is added, renamed or moved.
    EXPECT_EQ(
        stored_outcome("open_map", "{}"),
        "unknown variant `open_map`, expected one of `apply_environment`, `windows_utility`, "
        "`program_schedule`, "
        "`set_device`, `toggle_audio_device`, `compose`, `study_mode`, `open_document`, `open_app`, "
        "`open_web`, "
        "`open_file_or_folder`, `open_tab_set`, `send_hotkey`, `arrange_window`, `arrange_windows`, "
        "`copy_text`, "
        "`notify`, `browser_utility`, `device_control`, `capture`, `type_text`, `file_work`, `open_link`");
    // Names are matched with regard to case. The first 61 characters reach exactly to the closing
    // backtick of `apply_environment`, so the long list is not repeated.
    EXPECT_EQ(stored_outcome("Notify", R"({"message":"m","title":"t"})").substr(0, 61),
              "unknown variant `Notify`, expected one of `apply_environment`");

    // 127 nested arrays are parsed (and then refused as no text); the 128th is refused by the parse.
    const std::string deep127 = std::string(126, '[') + std::string(126, ']');
    // The object itself is the first level and the 126 arrays bring the depth to 127. The parse
    // succeeds, and the refusal comes from the reader of the text member.
    EXPECT_EQ(stored_outcome("copy_text", "{\"text\":" + deep127 + "}"),
              "invalid type: sequence, expected a string");
    // One array more makes 128 levels. The prefix {"text": takes 8 columns, so the 127th bracket,
    // the one that goes too deep, stands at column 135.
    const std::string deep128 = std::string(127, '[') + std::string(127, ']');
    EXPECT_EQ(stored_outcome("copy_text", "{\"text\":" + deep128 + "}"),
              "recursion limit exceeded at line 1 column 135");
}

// Where a stored row reads its params from a buffered value it accepts what a direct read of the value
// tree refuses: a tag given as its index, {"name": {}} for a plain name.
TEST(StoredActionForm, BufferedParamsAcceptWhatTheValueTreeRoadRefuses) {
    // value_road is the outcome of the tree road. The stored road has no column, since it is
    // expected to say "ok" for each case in both tables.
    struct Case {
        const char* type;
        const char* params;
        const char* value_road;
    };
    // An index counts from zero in the name list of its own type: 2 is rename among the file
    // operations, 6 is current_window among the utilities and 3 is "if" among the flow steps. The
    // cases of the form {"name":{}} put the plain name at different depths, in a member, a list
    // element or a tag, and the tree road refuses the empty object in each of them.
    const Case cases[] = {
        {"file_work", R"({"new_name":"b","operation":2,"source":"a"})",
         "invalid type: integer `2`, expected variant identifier"},
        {"windows_utility", R"({"command":6,"preset":"full"})",
         "invalid type: integer `6`, expected variant identifier"},
        {"browser_utility", R"({"command":4,"id":"67e55044-10b1-426f-9247-bb680e5fe0c8","indices":[1]})",
         "invalid type: integer `4`, expected variant identifier"},
        {"study_mode", R"({"operation":1})", "invalid type: integer `1`, expected variant identifier"},
        {"device_control", R"({"command":6,"destination":"sound"})",
         "invalid type: integer `6`, expected variant identifier"},
        {"capture", R"({"area":2,"output":{"to":"clipboard"}})",
         "invalid type: integer `2`, expected variant identifier"},
        {"open_document", R"({"source":{"mode":0}})",
         "invalid type: integer `0`, expected variant identifier"},
        {"open_link", R"({"source":{"mode":1,"url":"https://a"}})",
         "invalid type: integer `1`, expected variant identifier"},
        {"set_device", R"({"setting":{"kind":4},"value":{"kind":"output_roles","value":[]}})",
         "invalid type: integer `4`, expected variant identifier"},
        {"compose",
         R"({"steps":[{"kind":3,"condition":{"kind":"current_tab_duplicate"},"then_steps":[],"else_steps":[]}]})",
         "invalid type: integer `3`, expected variant identifier"},
        {"apply_environment",
         R"({"steps":[],"targets":[{"fixed":{"id":"spk","kind":2},"id":"s","kind":"device","name":"S"}]})",
         "invalid type: integer `2`, expected variant identifier"},
        {"toggle_audio_device", R"({"a":"1","b":"2","direction":{"input":{}}})",
         "invalid type: map, expected unit"},
        {"arrange_window", R"({"preset":{"full":{}},"target":{"binding_id":"b","display_name":"P"}})",
         "invalid type: map, expected unit"},
        {"send_hotkey", R"({"chord":{"key":"K","modifiers":[{"ctrl":{}}]}})",
         "invalid type: map, expected unit"},
        {"open_file_or_folder", R"({"target":{"kind":{"file":{}},"path":"C:\\a"}})",
         "invalid type: map, expected unit"},
        {"set_device",
         R"({"setting":{"kind":"volume","device_id":"x"},"value":{"kind":{"percent":{}},"value":5}})",
         "invalid type: map, expected unit"},
        {"compose", R"({"steps":[],"targets":[{"id":"s","name":"S","kind":{"app":{}}}]})",
         "invalid type: map, expected unit"},
    };
    // Each text goes down both roads, so a case fails if the stored road becomes stricter as well
    // as if the tree road becomes more lenient.
    for (const Case& c : cases) {
        EXPECT_EQ(stored_outcome(c.type, c.params), "ok") << c.type << " " << c.params;
        EXPECT_EQ(value_outcome(c.type, c.params), c.value_road) << c.type << " " << c.params;
    }

    // What the value tree hands on is read from a buffered value on both roads: a capture's output, the
    // fields of a step, type_text.
    const Case both[] = {
        {"capture", R"({"area":"full_screen","output":{"to":1,"path":"x"}})", "ok"},
        {"compose",
         R"({"steps":[{"kind":"if","condition":{"kind":4},"then_steps":[{"kind":8,"milliseconds":1}],"else_steps":[]}]})",
         "ok"},
        {"compose",
         R"({"steps":[{"kind":"action","action":{"type":{"notify":{}},"params":{"message":"m","title":"t"}},"on_error":{"continue":{}}}]})",
         "ok"},
        {"compose", R"({"steps":[{"kind":"action","action":[16,{"message":"m","title":"t"}]}]})", "ok"},
        {"type_text", R"({"source":{"mode":0,"text":"hi"}})", "ok"},
        {"type_text", R"({"source":{"mode":"input"}})", "ok"},
    };
    // The same two checks as above, with "ok" expected from both roads.
    for (const Case& c : both) {
        EXPECT_EQ(stored_outcome(c.type, c.params), "ok") << c.type << " " << c.params;
        EXPECT_EQ(value_outcome(c.type, c.params), c.value_road) << c.type << " " << c.params;
    }

    // An index past the last variant is refused on the buffered road too.
    EXPECT_EQ(stored_outcome("file_work", R"({"operation":3,"source":"a","new_name":"b"})"),
              "invalid value: integer `3`, expected variant index 0 <= i < 3");
    // The browser commands have 13 names, so 13 is the first index out of range.
    EXPECT_EQ(stored_outcome("browser_utility", R"({"command":13})"),
              "invalid value: integer `13`, expected variant index 0 <= i < 13");
    // The tree road does not get as far as the range: a number in place of the tag's name is
    // already the wrong type.
    EXPECT_EQ(value_outcome("browser_utility", R"({"command":13})"),
              "invalid type: integer `13`, expected variant identifier");

    // What the buffered road read is the action it names.
    EXPECT_EQ(decode_action_row("file_work", R"({"new_name":"b","operation":2,"source":"a"})").value(),
              Action(action::FileWork{file_operation::Rename{"a", "b"}}));
    // Mode 0 is the fixed text for type_text but the input for open_document below. An index has a
    // meaning only within its own type, and the order of the alternatives differs between these
    // two.
    EXPECT_EQ(decode_action_row("type_text", R"({"source":{"mode":0,"text":"hi"}})").value(),
              Action(action::TypeText{{text_source::Fixed{"hi"}}}));
    // A fixed text given through "source" is read, but it is written back in the shorter form. A
    // row's text can therefore change when its action is read and stored again, although the
    // action stays equal.
    EXPECT_EQ(encode_action_row(
                  decode_action_row("type_text", R"({"source":{"mode":"fixed","text":"hi"}})").value())
                  .params_json,
              R"({"text":"hi"})");
    // No path is needed, because the alternative at index 0 is the input.
    EXPECT_EQ(decode_action_row("open_document", R"({"source":{"mode":0}})").value(),
              Action(action::OpenDocument{{document_source::Input{}}}));
    // The text has a and b ahead of the direction, while the record is declared with the direction
    // first. The two device ids must not be swapped with each other on the way.
    EXPECT_EQ(
        decode_action_row("toggle_audio_device", R"({"a":"1","b":"2","direction":{"input":{}}})").value(),
        Action(action::ToggleAudioDevice{{AudioDirection::Input, "1", "2"}}));
}

// A row that another writer laid out reads as its value tree holds it, at every depth: keys in any
// order, and of a repeated key the last, as parsing the text into a tree first did.
TEST(StoredActionForm, RowParamsReadAsTheirValueTreeHoldsThem) {
    // No expected text is given: the outcome of the sorted and unique form of the same parameters
    // is the expectation.
    struct Case {
        const char* type;
        const char* params;
    };
    // The cases repeat a key at the top, inside a nested record and inside a step of a flow. Two
    // copy_text cases hold a good and a bad value in either order, so it matters which of them is
    // kept. The last has two unknown fields, of which only the first in key order gets reported.
    const Case cases[] = {
        {"notify", R"({"title":"a","message":"m","title":"t"})"},
        {"notify", R"({"title":"t","message":"m"})"},
        {"arrange_window",
         R"({"target":{"display_name":"P","binding_id":"x","binding_id":"b"},"preset":"full"})"},
        {"compose", R"({"steps":[{"milliseconds":5,"kind":"wait","milliseconds":1}]})"},
        {"copy_text", R"({"text":1,"text":"abc"})"},
        {"copy_text", R"({"text":"abc","text":1})"},
        {"copy_text", R"({"zz":1,"text":"abc","aa":2})"},
    };
    // Both sides end in decode_action_row. What is compared is the buffering in key order against
    // a real tree printed and read again.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.params);
        auto tree = core::json::parse_json_value(c.params);
        ASSERT_TRUE(tree);
        // The tree's own text has its keys sorted and unique, so it reads the same on every road.
        auto expected = decode_action_row(c.type, core::json::to_compact_json(*tree));
        // The text as the other writer left it, with its repeats and its own order, must be
        // brought to the same shape during buffering.
        auto action = decode_action_row(c.type, c.params);
        // Both must succeed or both fail before the branch below, which dereferences both results
        // or takes the error from both.
        ASSERT_EQ(action.has_value(), expected.has_value());
        // On success the actions are compared, on failure the texts, so the two ways must also
        // agree on which fault is reported.
        if (action)
            EXPECT_EQ(*action, *expected);
        else
            EXPECT_EQ(action.error().json_error()->display(), expected.error().json_error()->display());
    }
    // Stated outright as well, since the comparison above would also hold if both sides refused
    // the text.
    EXPECT_EQ(stored_outcome("notify", R"({"title":"a","message":"m","title":"t"})"), "ok");
    // The last of the repeated values counts even when it is the bad one; the earlier "abc" does
    // not rescue the row.
    EXPECT_EQ(stored_outcome("copy_text", R"({"text":"abc","text":1})"),
              "invalid type: integer `1`, expected a string");
    // "zz" comes first in the text, but "aa" comes first in key order and is the field named in
    // the refusal.
    EXPECT_EQ(stored_outcome("copy_text", R"({"zz":1,"text":"abc","aa":2})"),
              "unknown field `aa`, expected `text`");
}

TEST(StoredActionForm, ActionEnvelopesFromTheValueTree) {
    // Goes through the tree road for a whole envelope, type included, where stored_outcome takes
    // the type as a separate argument.
    auto read = [](std::string_view text) {
        auto tree = core::json::parse_json_value(text);
        if (!tree) return tree.error().display();
        auto action = read_action_from_json_value(std::move(*tree));
        return action ? std::string("ok") : action.error().display();
    };
    // Valid parameters of notify, so refusals in the cases that use them concern the envelope
    // itself.
    const std::string params = R"({"message":"m","title":"t"})";
    // The type is found although the parameters stand before it, as they do in each sorted tree of
    // an action.
    EXPECT_EQ(read(R"({"params":)" + params + R"(,"type":"notify"})"), "ok");
    EXPECT_EQ(read(R"(["notify",)" + params + "]"), "ok");
    // The parameters are required even when the type is known; no empty set is assumed for them.
    EXPECT_EQ(read(R"({"type":"notify"})"), "missing field `params`");
    EXPECT_EQ(read(R"({"params":)" + params + "}"), "missing field `type`");
    // With both members missing, the type is the one reported.
    EXPECT_EQ(read("{}"), "missing field `type`");
    // The envelope accepts no third member. "x" sorts behind both known names, so it is refused
    // even after a complete type and params.
    EXPECT_EQ(read(R"({"type":"notify","params":)" + params + R"(,"x":1})"),
              "invalid value: string \"x\", expected \"type\" or \"params\"");
    // The unknown name is reported here, not the missing type, because the member is met before
    // the absence is noticed.
    EXPECT_EQ(read(R"({"kind":"notify"})"),
              "invalid value: string \"kind\", expected \"type\" or \"params\"");
    // The array form needs exactly two elements. Too few names the enum and the length found,
    // while too many below gives the tree's general wording.
    EXPECT_EQ(read("[]"), "invalid length 0, expected adjacently tagged enum Action");
    EXPECT_EQ(read(R"(["notify"])"), "invalid length 1, expected adjacently tagged enum Action");
    EXPECT_EQ(read(R"(["notify",)" + params + ",1]"), "invalid length 3, expected fewer elements in array");
    // The index 16 for notify, which a step inside a flow accepts, is refused here because the
    // envelope is read directly from the tree.
    EXPECT_EQ(read(R"([16,)" + params + "]"), "invalid type: integer `16`, expected variant identifier");
    EXPECT_EQ(read("null"), "invalid type: null, expected adjacently tagged enum Action");
    EXPECT_EQ(read(R"(["copy_text",{"text":"abc"}])"), "ok");
    // "extra" sorts ahead of both known names and so is refused before the valid type and params
    // are looked at.
    EXPECT_EQ(read(R"({"type":"copy_text","params":{"text":"abc"},"extra":1})"),
              "invalid value: string \"extra\", expected \"type\" or \"params\"");

    // The params held for a kind named later.
    core::json::TextReader reader(R"({"text":"abc"})");
    // Buffered with no kind in sight: the text says nothing about which action it belongs to until
    // the call below names one.
    auto held = core::json::buffer_any_json_value(reader);
    ASSERT_TRUE(held);
    // The kind is passed as an enumerator, so no name is looked up. The buffered value is moved in
    // and is not used again, and it borrows from the literal above, which outlives it.
    EXPECT_EQ(read_action_params(ActionKind::CopyText, std::move(*held)).value(),
              Action(action::CopyText{{"abc"}}));
}

}  // namespace
}  // namespace ostrel::storage
