// Flows, target slots, steps, conditions and step operations.
#include <gtest/gtest.h>

#include "ostrel-core/model_json/flow.hpp"
#include "ostrel-core/model_json/model_json_testing.hpp"

namespace ostrel::core::json {
namespace {

using namespace testing;

// The array rows turn on `targets` having a default while standing first. For `[]` the default
// fills `targets`, so the first gap is `steps` at index 1 and the message says length 1, not 0.
// For `[[]]` the single element is taken as `targets`, and `steps` is missing again with the same
// length. A flow in array form therefore needs both elements, even though the object form may
// leave `targets` out. A default covers absence alone: an explicit null is still refused.
TEST(ModelJsonFlow, FlowsAndTargetSlots) {
    // Each pointer fixes the type that a row is read as, which lets rows for different types share
    // one list.
    const auto flow = &outcome<Flow>;
    // A slot's own `kind` and the `kind` inside `fixed` are read independently. The rows pair an
    // app slot with a files value and a files slot with an app value, and both are read. The
    // unquoted `nul` is broken JSON, so its error comes from the text reader at column 46, where
    // the closing brace stands in place of the last letter.
    const auto slot = &outcome<TargetSlot>;
    // A row gives the reader, the way in, the input and the exact outcome. The same input can end
    // differently by the two ways. Errors from text carry a line and column, those from a buffered
    // value do not. An array that is too long stops the text reader at the first extra element,
    // column 8 in `[[],[],[]]`, with "trailing characters", while the buffered reader knows the
    // whole length and reports 3. A numeric tag is refused in text but taken as a variant index
    // once buffered, as the two rows with `"kind":1` show.
    expect_outcomes({
        {flow, kText, R"({"steps":[]})", "ok"},
        {flow, kText, R"([[],[]])", "ok"},
        {flow, kText, R"({})", "missing field `steps` at line 1 column 2"},
        {flow, kText, R"([])", "invalid length 1, expected struct Flow with 2 elements at line 1 column 2"},
        {flow, kText, R"([[]])", "invalid length 1, expected struct Flow with 2 elements at line 1 column 4"},
        {flow, kBuffered, R"([[]])", "invalid length 1, expected struct Flow with 2 elements"},
        {flow, kText, R"({"targets":null,"steps":[]})",
         "invalid type: null, expected a sequence at line 1 column 15"},
        {flow, kBuffered, R"({"targets":null,"steps":[]})", "invalid type: null, expected a sequence"},
        {flow, kText, R"({"steps":[],"note":1})",
         "unknown field `note`, expected `targets` or `steps` at line 1 column 18"},
        {flow, kText, R"({"steps":[],"steps":[]})", "duplicate field `steps` at line 1 column 19"},
        {flow, kText, R"([[],[],[]])", "trailing characters at line 1 column 8"},
        {flow, kBuffered, R"([[],[],[]])", "invalid length 3, expected 2 elements in sequence"},
        {slot, kText, R"({"id":"a","name":"A","kind":"app"})", "ok"},
        {slot, kText, R"({"id":"a","name":"A","kind":"app","fixed":null})", "ok"},
        {slot, kText, R"(["a","A","app"])",
         "invalid length 3, expected struct TargetSlot with 4 elements at line 1 column 15"},
        {slot, kText, R"(["a","A","app",null])", "ok"},
        {slot, kText, R"({"id":"a"})", "missing field `name` at line 1 column 10"},
        {slot, kText, R"(["a","A","app",null,1])", "trailing characters at line 1 column 21"},
        {slot, kBuffered, R"(["a","A","app",null,1])", "invalid length 5, expected 4 elements in sequence"},
        {slot, kText, R"({"id":"a","name":"A","kind":"window"})",
         "unknown variant `window`, expected one of `app`, `files`, `device` at line 1 column 36"},
        {slot, kText, R"({"id":"a","name":"A","kind":"app","fixed":{"kind":"App"}})",
         "unknown variant `App`, expected one of `app`, `files`, `device` at line 1 column 55"},
        {slot, kText, R"({"id":"a","name":"A","kind":"app","fixed":{"kind":1,"paths":[]}})",
         "invalid type: integer `1`, expected variant identifier at line 1 column 51"},
        {slot, kBuffered, R"({"id":"a","name":"A","kind":"app","fixed":{"kind":1,"paths":[]}})", "ok"},
        {slot, kText, R"({"id":"a","name":"A","kind":"files","fixed":{"kind":"app","app":["b","d"]}})", "ok"},
        {slot, kText, R"({"id":"a","name":"A","kind":"app","fixed":nul})",
         "expected ident at line 1 column 46"},
    });
}

// Step bodies are always read from the buffered rest, so their errors carry no position of their own.
TEST(ModelJsonFlow, Steps) {
    // Reading a step has two phases. The tag is looked for in the text itself, so an unknown,
    // repeated or missing `kind` is reported with a column. Once it is found, the remaining keys
    // or elements go to the variant's record, and its errors come without one.
    const auto step = &outcome<FlowStep>;
    // A valid action, spliced into the rows below so that a failure there comes from the step
    // around it. It is a std::string because two literals cannot be joined with `+`.
    const std::string action = R"({"type":"open_web","params":{"url":"u"}})";
    // Array lengths leave out the tag: `["wait"]` has length 0 and `["wait",1,2]` has length 2.
    // Which error wins follows reading order. `"waiting"` is refused before the second `kind` is
    // seen, and `"name":1` fails on its type before the repeated `name` is noticed. A null
    // `preset` still counts as given, so a second one is a duplicate. In the last row the outer
    // step comes from text, but its inner steps are already buffered; that is why `"kind":3` is
    // accepted there as `if`, and the error comes from the `wait` nested inside it.
    expect_outcomes({
        {step, kText, R"({"kind":"wait","milliseconds":1500})", "ok"},
        {step, kText, R"({"milliseconds":1500,"kind":"wait"})", "ok"},
        {step, kText, R"(["wait",1500])", "ok"},
        {step, kText, R"({"kind":"wait"})", "missing field `milliseconds`"},
        {step, kText, R"(["wait"])",
         "invalid length 0, expected struct variant FlowStep::Wait with 1 element"},
        {step, kText, R"(["wait",1,2])", "invalid length 2, expected 1 element in sequence"},
        {step, kText, R"(["wait",4294967296])", "invalid value: integer `4294967296`, expected u32"},
        {step, kText, R"(["wait",-1])", "invalid value: integer `-1`, expected u32"},
        {step, kText, R"(["wait",1.5])", "invalid type: floating point `1.5`, expected u32"},
        {step, kText, R"(["wait","1500"])", "invalid type: string \"1500\", expected u32"},
        {step, kText, R"({"kind":"wait","milliseconds":5,"milliseconds":6})",
         "duplicate field `milliseconds`"},
        {step, kText, R"({"kind":"If"})",
         "unknown variant `If`, expected one of `each_tab`, `action`, `parallel`, `if`, `target_app`, "
         "`target_device`, "
         "`each_file`, `call`, `wait`, `remember`, `restore` at line 1 column 12"},
        {step, kText, R"({"kind":3})",
         "invalid type: integer `3`, expected variant identifier at line 1 column 9"},
        {step, kBuffered, R"({"kind":11})",
         "invalid value: integer `11`, expected variant index 0 <= i < 11"},
        {step, kBuffered, R"({"kind":-1})", "invalid type: integer `-1`, expected variant identifier"},
        {step, kBuffered, R"({"kind":1.0})",
         "invalid type: floating point `1.0`, expected variant identifier"},
        {step, kBuffered, R"({"kind":true})", "invalid type: boolean `true`, expected variant identifier"},
        {step, kBuffered, R"({"kind":null})", "invalid type: null, expected variant identifier"},
        {step, kBuffered, R"({"kind":8,"milliseconds":0})", "ok"},
        {step, kText, R"({"kind":"wait","kind":"wait","milliseconds":0})",
         "duplicate field `kind` at line 1 column 21"},
        {step, kText, R"({"kind":"waiting","kind":"wait"})",
         "unknown variant `waiting`, expected one of `each_tab`, `action`, `parallel`, `if`, `target_app`, "
         "`target_device`, "
         "`each_file`, `call`, `wait`, `remember`, `restore` at line 1 column 17"},
        {step, kText, R"({"Kind":"wait","milliseconds":0})", "missing field `kind` at line 1 column 32"},
        {step, kText, R"([])", "missing field `kind` at line 1 column 2"},
        {step, kText, R"("wait")",
         "invalid type: string \"wait\", expected internally tagged enum FlowStep at line 1 column 6"},
        // on_error: absent is stop, null refused; the array form may leave it off.
        {step, kText, R"({"kind":"action","action":)" + action + "}", "ok"},
        {step, kText, R"(["action",)" + action + "]", "ok"},
        {step, kText, R"(["action",)" + action + R"(,"continue"])", "ok"},
        {step, kText, R"(["action",)" + action + R"(,"stop",1])",
         "invalid length 3, expected 2 elements in sequence"},
        {step, kText, R"({"kind":"action","action":)" + action + R"(,"on_error":null})",
         "invalid type: null, expected string or map"},
        {step, kText, R"({"kind":"action","action":)" + action + R"(,"on_error":"Stop"})",
         "unknown variant `Stop`, expected `stop` or `continue`"},
        {step, kText, R"({"kind":"action","action":"open_web"})",
         "invalid type: string \"open_web\", expected adjacently tagged enum Action"},
        {step, kText, R"({"kind":"action","action":[8,{"app":["b","d"]}]})", "ok"},
        {step, kText, R"({"kind":"action","action":{"type":"open_web","params":{"url":"u"},"note":1}})",
         "invalid value: string \"note\", expected \"type\" or \"params\""},
        // preset: absent or null is none, but the array form must hold it.
        {step, kText, R"({"kind":"target_app","slot":"s"})", "ok"},
        {step, kText, R"({"kind":"target_app","slot":"s","preset":null})", "ok"},
        {step, kText, R"(["target_app","s",null])", "ok"},
        {step, kText, R"(["target_app","s"])",
         "invalid length 1, expected struct variant FlowStep::TargetApp with 2 elements"},
        {step, kText, R"({"kind":"target_app","slot":"s","preset":null,"preset":"full"})",
         "duplicate field `preset`"},
        {step, kText, R"({"kind":"target_app","slot":"s","preset":{"full":{}}})", "ok"},
        {step, kText, R"(["target_device","speaker",{"kind":"select_output"}])", "ok"},
        {step, kText, R"(["target_device","speaker"])",
         "invalid length 1, expected struct variant FlowStep::TargetDevice with 3 elements"},
        {step, kText, R"(["each_file","s"])",
         "invalid length 1, expected struct variant FlowStep::EachFile with 3 elements"},
        {step, kText, R"({"kind":"if"})", "missing field `condition`"},
        {step, kText, R"({"kind":"if","condition":{"kind":"current_tab_duplicate"},"then_steps":[]})",
         "missing field `else_steps`"},
        {step, kText, R"({"kind":"each_tab","Operation":"pin"})",
         "unknown field `Operation`, expected `operation` or `duplicates_only`"},
        {step, kText, R"({"kind":"each_tab","operation":"pin","duplicates_only":1})",
         "invalid type: integer `1`, expected a boolean"},
        {step, kText,
         R"({"kind":"each_file","slot":"s","operation":{"kind":"copy","folder":"f"},"on_error":"stop","extra":1})",
         "unknown field `extra`, expected one of `slot`, `operation`, `on_error`"},
        {step, kText, R"({"kind":"restore","name":1,"name":"n"})",
         "invalid type: integer `1`, expected a string"},
        {step, kText, R"({"kind":"call","skill_id":"0F8FAD5BD9CB469FA16570867728950E"})", "ok"},
        {step, kText, R"({"kind":"call","skill_id":"urn:uuid:0f8fad5b-d9cb-469f-a165-70867728950e"})", "ok"},
        {step, kText, R"({"kind":"call","skill_id":"0f8fad5b-d9cb-469f-a165-70867728950"})",
         "UUID parsing failed: invalid group length in group 4: expected 12, found 11"},
        {step, kText, R"({"kind":"call","skill_id":5})",
         "invalid type: integer `5`, expected a formatted UUID string"},
        {step, kText, R"({"kind":"remember","name":"n","settings":[]})", "ok"},
        {step, kText, R"({"kind":"remember","name":"n","settings":{}})",
         "invalid type: map, expected a sequence"},
        {step, kText, R"({"kind":"parallel","actions":{}})", "invalid type: map, expected a sequence"},
        {step, kText,
         R"({"kind":"if","condition":{"kind":"current_tab_duplicate"},"then_steps":{},"else_steps":[]})",
         "invalid type: map, expected a sequence"},
        {step, kText,
         R"({"kind":"if","condition":{"kind":"current_tab_duplicate"},"then_steps":[{"kind":3,"condition":)"
         R"({"kind":"current_tab_duplicate"},"then_steps":[{"kind":"wait"}],"else_steps":[]}],"else_steps":[]})",
         "missing field `milliseconds`"},
    });
}

// These rows go through the buffered way in, so no message has a position. The wording of an
// unknown key depends on how many fields the record has: none gives "there are no fields", one
// gives its name, and three give "expected one of". Names are matched exactly, so `Folder` is not
// `folder`. When several fields are missing, the first in table order is reported: `rename` with
// only `suffix` and `start` complains about `prefix`.
TEST(ModelJsonFlow, ConditionsAndStepOperations) {
    // The duplicate-tab condition is an empty record, so it refuses both an extra key and an extra
    // element.
    const auto cond = &outcome<Condition>;
    // The percentage rows mark the edges of an unsigned byte: 255 is read and 256 is not, whatever
    // a percentage would suggest. `select_output` is the contrast to the empty condition above: as
    // a unit variant it ignores the extra `muted` key, yet still refuses an extra array element.
    const auto device = &outcome<TargetDeviceOperation>;
    // The fields of `rename` are all required, so an array has to hold three elements after the
    // tag: two or four are both refused, with different messages. Empty strings are valid for
    // `prefix` and `suffix`; in the row that uses them, only `start` is at fault, being one above
    // the 32-bit maximum of 4294967295.
    const auto batch = &outcome<BatchFileOperation>;
    // Outcomes are compared as whole messages, so a change to a table's label, field order or
    // variant names shows up here. The tag may come after the body: `{"folder":"f","kind":"move"}`
    // is read, since keys met before the tag are kept for the record.
    expect_outcomes({
        {cond, kBuffered, R"({"kind":"current_tab_duplicate"})", "ok"},
        {cond, kBuffered, R"(["current_tab_duplicate"])", "ok"},
        {cond, kBuffered, R"({"kind":"current_tab_duplicate","slot":"s"})",
         "unknown field `slot`, there are no fields"},
        {cond, kBuffered, R"(["current_tab_duplicate",1])",
         "invalid length 1, expected 0 elements in sequence"},
        {cond, kBuffered, R"({"kind":"app_available","app":null})",
         "invalid type: null, expected struct AppRef"},
        {cond, kBuffered, R"(["app_running",["b","d"]])", "ok"},
        {cond, kBuffered, R"({"kind":"input_provided"})", "missing field `slot`"},
        {batch, kBuffered, R"(["rename","p","s",1])", "ok"},
        {batch, kBuffered, R"(["rename","p","s"])",
         "invalid length 2, expected struct variant BatchFileOperation::Rename with 3 elements"},
        {batch, kBuffered, R"(["rename","p","s",1,2])", "invalid length 4, expected 3 elements in sequence"},
        {batch, kBuffered, R"({"kind":"rename"})", "missing field `prefix`"},
        {batch, kBuffered, R"({"kind":"rename","suffix":"s","start":1})", "missing field `prefix`"},
        {batch, kBuffered, R"({"kind":"rename","prefix":"p"})", "missing field `suffix`"},
        {batch, kBuffered, R"({"kind":"rename","prefix":"p","suffix":"s"})", "missing field `start`"},
        {batch, kBuffered, R"({"kind":"copy","dest":"d"})", "unknown field `dest`, expected `folder`"},
        {batch, kBuffered, R"({"kind":"copy","Folder":"d"})", "unknown field `Folder`, expected `folder`"},
        {batch, kBuffered, R"({"kind":"rename","prefix":"p","suffix":"s","start":1,"step":1})",
         "unknown field `step`, expected one of `prefix`, `suffix`, `start`"},
        {batch, kBuffered, R"({"kind":"copy","folder":1,"folder":"f"})",
         "invalid type: integer `1`, expected a string"},
        {batch, kBuffered, R"({"folder":"f","kind":"move"})", "ok"},
        {batch, kBuffered, R"({"kind":"rename","prefix":"","suffix":"","start":4294967296})",
         "invalid value: integer `4294967296`, expected u32"},
        {device, kBuffered, R"(["volume"])",
         "invalid length 0, expected struct variant TargetDeviceOperation::Volume with 1 element"},
        {device, kBuffered, R"(["volume",50,60])", "invalid length 2, expected 1 element in sequence"},
        {device, kBuffered, R"({"kind":"volume","percent":50,"percent":60})", "duplicate field `percent`"},
        {device, kBuffered, R"({"kind":"volume","percent":255})", "ok"},
        {device, kBuffered, R"({"kind":"brightness","percent":256})",
         "invalid value: integer `256`, expected u8"},
        {device, kBuffered, R"({"kind":"brightness","percent":"50"})",
         "invalid type: string \"50\", expected u8"},
        {device, kBuffered, R"({"kind":"output_mute","muted":null})",
         "invalid type: null, expected a boolean"},
        {device, kBuffered, R"({"kind":"select_output","muted":true})", "ok"},
        {device, kBuffered, R"(["select_output",1])", "invalid length 1, expected 0 elements in sequence"},
    });
}

}  // namespace
}  // namespace ostrel::core::json
