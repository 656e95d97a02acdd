/*
 * Exercises the flow checks mostly through one table of small flows, each paired with the exact
 * result expected from validate_flow. The helpers at the top build slots, step lists and single
 * steps, so that a table row shows little besides the value under test. Separate tests call
 * validate_flow_steps directly, to set the level and read the counters, and check_target_value
 * directly, to pair values with kinds. Results are compared whole, so an error of another type or
 * with other fields fails the test too.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-core/validation/flow_validation.hpp"
#include "ostrel-core/validation/validation_testing.hpp"

namespace ostrel::core {
namespace {

using namespace ostrel::core::testing;
namespace ve = validation_error;

// The one error for rules kept by the flow checks themselves; rows that expect something else
// cover errors passed on from validate_action.
const ValidationResult kInvalidFlow = refused(ve::InvalidFlow{});

// The name is made from the id, so a blank id still gets a name that is not blank, and a refusal
// then comes from the id. The prefix adds 5 characters: an id of 80 would get a name of 85, over
// the limit of 80, which is why the row for that length builds its TargetSlot directly.
TargetSlot slot(std::string id, TargetKind kind, std::optional<TargetValue> fixed = std::nullopt) {
    return TargetSlot{id, "Slot " + id, kind, std::move(fixed)};
}
Flow with_slots(std::vector<TargetSlot> slots, std::vector<FlowStep> steps) {
    return Flow{std::move(slots), std::move(steps)};
}
// The default of 0 ms lets a list raise the step count without touching the wait total, so the two
// limits can be tested apart.
std::vector<FlowStep> waits(std::size_t count, std::uint32_t ms = 0) {
    return std::vector<FlowStep>(count, wait_ms(ms));
}
// Takes the list by value and returns it extended, so a call can be written inline in a table row
// and leaves the caller's list alone.
std::vector<FlowStep> plus(std::vector<FlowStep> steps, FlowStep last) {
    steps.push_back(std::move(last));
    return steps;
}
FlowStep parallel(std::vector<Action> actions) { return flow_step::Parallel{std::move(actions)}; }
// The default condition needs no slot, app or device and passes unconditionally, so a refusal with
// it comes from the branches, the level or the counters.
FlowStep if_step(std::vector<FlowStep> then_steps, std::vector<FlowStep> else_steps = {},
                 Condition condition = condition::CurrentTabDuplicate{}) {
    return flow_step::If{std::move(condition), std::move(then_steps), std::move(else_steps)};
}
// Refers to slot "f", so the flow around it must declare a files slot with that id; otherwise the
// missing slot is what gets refused, not the name.
FlowStep rename_each(std::string prefix, std::uint32_t start, std::string suffix = "") {
    return flow_step::EachFile{"f",
                               batch_file_operation::Rename{std::move(prefix), std::move(suffix), start}};
}
// The default id fits the device slot "d" declared in the table test; passing another id tries the
// operation on a slot of the wrong kind.
FlowStep device_step(TargetDeviceOperation operation, std::string slot_id = "d") {
    return flow_step::TargetDevice{std::move(slot_id), std::move(operation)};
}
FlowStep remember(std::vector<DeviceSetting> settings, std::string name = "before") {
    return flow_step::Remember{std::move(name), std::move(settings)};
}

// Most limits are tried on both sides, with the last accepted value and the first refused one, so
// a changed constant or a swapped comparison shows up in a labelled row.
TEST(FlowValidation, SlotsCountersAndLimits) {
    const TargetSlot files = slot("f", TargetKind::Files);
    const TargetSlot device = slot("d", TargetKind::Device);
    const TargetSlot app = slot("a", TargetKind::App);
    std::vector<TargetSlot> ten;
    // Ids run from "s0" to "s9", and "s10" is added for the longer list. They must all differ, or
    // the list of eleven would be refused as a duplicate and say nothing about the count.
    for (int i = 0; i < 10; ++i) ten.push_back(slot("s" + std::to_string(i), TargetKind::App));
    std::vector<TargetSlot> eleven = ten;
    eleven.push_back(slot("s10", TargetKind::App));
    // The same valid path is repeated, so only the length separates the two lists. The accepted
    // one also shows that duplicate paths within a slot are allowed.
    std::vector<std::string> paths100(100, "C:\\a.txt");
    std::vector<std::string> paths101(101, "C:\\a.txt");
    // Identical settings for one well-formed device id, so the list of 21 can fail only by its
    // length and the list of 20 shows that repeats are accepted.
    const std::vector<DeviceSetting> settings20(20, device_setting::Volume{"dev"});
    const std::vector<DeviceSetting> settings21(21, device_setting::Volume{"dev"});

    struct Case {
        // Printed when a row fails. The rows share one EXPECT_EQ, so the label is what identifies
        // the row.
        const char* label;
        Flow flow;
        // Holds the complete result, including error fields. For example, an app name of 121
        // characters in a condition expects TextTooLong{0, 121, 120}: index 0, the actual length
        // and the limit.
        ValidationResult expected;
    };
    // Step counts in the rows add up as follows: 96 waits, a parallel and its 3 actions make 100
    // and pass, while 98 waits make 102 and fail. Likewise 97 waits, an `if` and one wait in both
    // branches make 100, and a second wait in `then` makes 101. The slot id rows use a letter that
    // takes three bytes in UTF-8, so accepting 80 of them shows that characters are counted, not
    // bytes. In the rename rows, a suffix of one space gives "p1 .txt", where the space is no
    // longer at the end of the name.
    const Case cases[] = {
        // Slots.
        {"10 slots", with_slots(ten, {wait_ms(0)}), kValid},
        {"11 slots", with_slots(eleven, {wait_ms(0)}), kInvalidFlow},
        {"ids a and A", with_slots({slot("a", TargetKind::App), slot("A", TargetKind::App)}, {wait_ms(0)}),
         kValid},
        {"same id twice",
         with_slots({slot("a", TargetKind::App), slot("a", TargetKind::Files)}, {wait_ms(0)}), kInvalidFlow},
        {"blank slot id", with_slots({slot(" ", TargetKind::App)}, {wait_ms(0)}), kInvalidFlow},
        {"slot id 81 characters", with_slots({slot(repeat("가", 81), TargetKind::App)}, {wait_ms(0)}),
         kInvalidFlow},
        {"slot id and name of 80 characters",
         with_slots({TargetSlot{repeat("가", 80), repeat("나", 80), TargetKind::App, {}}}, {wait_ms(0)}),
         kValid},
        {"slot id with a tab", with_slots({slot("a\tb", TargetKind::App)}, {wait_ms(0)}), kInvalidFlow},
        {"blank slot name", with_slots({TargetSlot{"a", "", TargetKind::App, {}}}, {wait_ms(0)}),
         kInvalidFlow},
        {"files value in an app slot",
         with_slots({slot("a", TargetKind::App, target_value::Files{{"C:\\a"}})}, {wait_ms(0)}),
         kInvalidFlow},
        {"100 paths", with_slots({slot("f", TargetKind::Files, target_value::Files{paths100})}, {wait_ms(0)}),
         kValid},
        {"101 paths", with_slots({slot("f", TargetKind::Files, target_value::Files{paths101})}, {wait_ms(0)}),
         kInvalidFlow},
        {"no paths", with_slots({slot("f", TargetKind::Files, target_value::Files{})}, {wait_ms(0)}),
         kInvalidFlow},
        {"relative path",
         with_slots({slot("f", TargetKind::Files, target_value::Files{{"a.txt"}})}, {wait_ms(0)}),
         kInvalidFlow},
        {"fixed app", with_slots({slot("a", TargetKind::App, target_value::App{{"b", ""}})}, {wait_ms(0)}),
         kValid},
        {"fixed app empty binding",
         with_slots({slot("a", TargetKind::App, target_value::App{{"", "x"}})}, {wait_ms(0)}), kInvalidFlow},
        {"fixed device", with_slots({slot("d", TargetKind::Device, target_value::Device{"x"})}, {wait_ms(0)}),
         kValid},
        {"slots but no steps", with_slots({app}, {}), kInvalidFlow},
        {"a bad slot before no steps", with_slots({slot("", TargetKind::App)}, {}), kInvalidFlow},
        // Counted steps.
        {"100 waits", flow_of(waits(100)), kValid},
        {"101 waits", flow_of(waits(101)), kInvalidFlow},
        {"98 steps and a parallel of 3",
         flow_of(plus(waits(98), parallel({open_app(), open_app(), open_web()}))), kInvalidFlow},
        {"96 steps and a parallel of 3",
         flow_of(plus(waits(96), parallel({open_app(), open_app(), open_web()}))), kValid},
        {"an if counts itself and its branches", flow_of(plus(waits(97), if_step(waits(1), waits(1)))),
         kValid},
        {"an if over the count", flow_of(plus(waits(97), if_step(waits(2), waits(1)))), kInvalidFlow},
        // Waits.
        {"three waits of 10000", flow_of(waits(3, 10000)), kValid},
        {"and a fourth of 1", flow_of(plus(waits(3, 10000), wait_ms(1))), kInvalidFlow},
        {"a wait of 10001", flow_of({wait_ms(10001)}), kInvalidFlow},
        {"a wait that overflows the total",
         flow_of({wait_ms(10), wait_ms(std::numeric_limits<std::uint32_t>::max())}), kInvalidFlow},
        {"waits inside branches count",
         flow_of({wait_ms(10000), if_step({wait_ms(10000)}, {wait_ms(10000), wait_ms(1)})}), kInvalidFlow},
        // Levels.
        {"an if at level 2 of waits", flow_of({if_step({if_step(waits(2), waits(1))})}), kValid},
        {"an if at level 3", flow_of({if_step({if_step({if_step(waits(1))})})}), kInvalidFlow},
        {"empty then", flow_of({if_step({}, waits(1))}), kInvalidFlow},
        {"empty else", flow_of({if_step(waits(1), {})}), kValid},
        // Conditions.
        {"app_running with a blank binding",
         flow_of({if_step(waits(1), {}, condition::AppRunning{{" ", "x"}})}),
         refused(ve::UnconfiguredAction{0})},
        {"app_available with a long name",
         flow_of({if_step(waits(1), {}, condition::AppAvailable{{"b", std::string(121, 'n')}})}),
         refused(ve::TextTooLong{0, 121, 120})},
        {"device_connected empty id", flow_of({if_step(waits(1), {}, condition::DeviceConnected{""})}),
         kInvalidFlow},
        {"device_connected", flow_of({if_step(waits(1), {}, condition::DeviceConnected{"x"})}), kValid},
        {"input_provided without slots", flow_of({if_step(waits(1), {}, condition::InputProvided{"a"})}),
         kInvalidFlow},
        {"input_provided, a files slot",
         with_slots({files}, {if_step(waits(1), {}, condition::InputProvided{"f"})}), kValid},
        {"the condition before the branches",
         flow_of({if_step({wait_ms(10001)}, {}, condition::InputProvided{"a"})}), kInvalidFlow},
        // Action steps.
        {"windows_utility", flow_of({action_step(action::WindowsUtility{windows_utility::Sleep{}})}),
         kInvalidFlow},
        {"program_schedule",
         flow_of({action_step(action::ProgramSchedule{{AppRef{"b", "n"}, 1, std::nullopt}})}), kInvalidFlow},
        {"toggle_audio_device",
         flow_of({action_step(action::ToggleAudioDevice{{AudioDirection::Output, "a", "b"}})}), kInvalidFlow},
        {"compose", flow_of({action_step(compose(flow_of(waits(1))))}), kInvalidFlow},
        {"apply_environment", flow_of({action_step(action::ApplyEnvironment{flow_of(waits(1))})}),
         kInvalidFlow},
        {"document input", flow_of({action_step(document_input())}), kInvalidFlow},
        {"link input", flow_of({action_step(link_input())}), kInvalidFlow},
        {"text input", flow_of({action_step(text_input())}), kInvalidFlow},
        {"typed text", flow_of({action_step(typed("x"))}), kValid},
        {"copy_text 10001", flow_of({action_step(copy_text(std::string(10001, 'a')))}),
         refused(ve::TextTooLong{0, 10001, 10000})},
        {"set_device", flow_of({action_step(set_volume(50), FailurePolicy::Continue)}), kValid},
        {"open_web bad", flow_of({action_step(open_web("x"))}), refused(ve::UnsupportedUrlScheme{0})},
        // Parallel.
        {"open_app and open_web", flow_of({parallel({open_app(), open_web()})}), kValid},
        {"four", flow_of({parallel({open_app(), open_web(), open_app(), open_web()})}), kValid},
        {"five", flow_of({parallel({open_app(), open_web(), open_app(), open_web(), open_app()})}),
         kInvalidFlow},
        {"one", flow_of({parallel({open_app()})}), kInvalidFlow},
        {"open_app and copy_text", flow_of({parallel({open_app(), copy_text()})}), kInvalidFlow},
        {"an invalid open_web", flow_of({parallel({open_app(), open_web("")})}),
         refused(ve::UnsupportedUrlScheme{0})},
        // Slot steps.
        {"target_app", with_slots({app}, {flow_step::TargetApp{"a", WindowPreset::Full}}), kValid},
        {"target_app on a device slot", with_slots({device}, {flow_step::TargetApp{"d", std::nullopt}}),
         kInvalidFlow},
        {"target_app without slots", flow_of({flow_step::TargetApp{"a", std::nullopt}}), kInvalidFlow},
        {"target_device on an app slot",
         with_slots({app}, {device_step(target_device_operation::SelectOutput{}, "a")}), kInvalidFlow},
        {"brightness 100", with_slots({device}, {device_step(target_device_operation::Brightness{100})}),
         kValid},
        {"brightness 101", with_slots({device}, {device_step(target_device_operation::Brightness{101})}),
         kInvalidFlow},
        {"volume 101", with_slots({device}, {device_step(target_device_operation::Volume{101})}),
         kInvalidFlow},
        {"mute", with_slots({device}, {device_step(target_device_operation::OutputMute{true})}), kValid},
        {"rename photo_1.txt", with_slots({files}, {rename_each("photo_", 1)}), kValid},
        {"rename with a colon", with_slots({files}, {rename_each("a:b", 1)}), kInvalidFlow},
        {"rename CON1.txt", with_slots({files}, {rename_each("CON", 1)}), kValid},
        {"rename start 999900", with_slots({files}, {rename_each("p", 999900)}), kValid},
        {"rename start 999901", with_slots({files}, {rename_each("p", 999901)}), kInvalidFlow},
        {"rename with a trailing-space suffix", with_slots({files}, {rename_each("p", 1, " ")}), kValid},
        {"copy into a local folder",
         with_slots({files}, {flow_step::EachFile{"f", batch_file_operation::Copy{"C:\\x"}}}), kValid},
        {"move into a relative folder",
         with_slots({files}, {flow_step::EachFile{"f", batch_file_operation::Move{"x"}}}), kInvalidFlow},
        {"each_file on an app slot",
         with_slots({app}, {flow_step::EachFile{"a", batch_file_operation::Copy{"C:\\x"}}}), kInvalidFlow},
        // Remember and restore.
        {"remember 20", flow_of({remember(settings20)}), kValid},
        {"remember 21", flow_of({remember(settings21)}), kInvalidFlow},
        {"remember none", flow_of({remember({})}), kInvalidFlow},
        {"remember output device", flow_of({remember({device_setting::OutputDevice{}})}), kValid},
        {"remember an empty device id", flow_of({remember({device_setting::Brightness{""}})}), kInvalidFlow},
        {"remember blank name", flow_of({remember({device_setting::OutputDevice{}}, " ")}), kInvalidFlow},
        {"restore", flow_of({flow_step::Restore{"never remembered"}}), kValid},
        {"restore 81 characters", flow_of({flow_step::Restore{std::string(81, 'r')}}), kInvalidFlow},
        {"restore with a line feed", flow_of({flow_step::Restore{"a\nb"}}), kInvalidFlow},
        // Unchecked steps.
        {"call and each_tab", flow_of({flow_step::Call{}, flow_step::EachTab{TabOperation::Pin, true}}),
         kValid},
    };
    // EXPECT_EQ rather than ASSERT_EQ lets the remaining rows run after a mismatch, so one run
    // reports all failing rows.
    for (const auto& c : cases) EXPECT_EQ(validate_flow(c.flow), c.expected) << c.label;
}

// An `if` cannot show this through validate_flow, since its `then` must hold a step, so the
// function is called directly with an empty list. Level 3 passing with the same input shows that
// the level alone causes the refusal.
TEST(FlowValidation, StepsAtLevelFourFailEvenWhenEmpty) {
    const Flow flow = flow_of(waits(1));
    // Both calls can use the same counters because an empty list adds nothing to them.
    FlowCounters counters;
    EXPECT_EQ(validate_flow_steps(flow, {}, 4, counters), kInvalidFlow);
    EXPECT_EQ(validate_flow_steps(flow, {}, 3, counters), kValid);
}

// Covers the promise that the caller's counters are continued rather than reset, which the limits
// across nested branches depend on.
TEST(FlowValidation, CountersAreSharedAcrossCalls) {
    const Flow flow = flow_of(waits(1));
    // No step here names a slot, so the flow passed along only has to exist; its own wait is not
    // walked or counted.
    const std::vector<FlowStep> steps{wait_ms(10000), parallel({open_app(), open_web()})};
    FlowCounters counters;
    // Must stop the test on failure, because the counter values checked next mean something only
    // after a complete walk.
    ASSERT_EQ(validate_flow_steps(flow, steps, 1, counters), kValid);
    // One for the wait, one for the parallel and two for its actions.
    EXPECT_EQ(counters.steps, 4u);
    EXPECT_EQ(counters.wait_total_ms, 10000u);
    // Leaves room for exactly one more step. On the second call the wait brings the count to 100
    // and the total to 20000, both allowed; the parallel then makes 101 and is refused, so the
    // step limit is what fails here.
    counters.steps = 99;
    EXPECT_EQ(validate_flow_steps(flow, steps, 2, counters), kInvalidFlow);
}

// Tries the function that judges fixed slot values on its own, without a flow around it.
TEST(FlowValidation, TargetValueMatchesKind) {
    struct Case {
        TargetValue value;
        TargetKind kind;
        bool ok;
    };
    // An app binding is held here only to the device id rule, so a single space passes, whereas
    // the same binding in an app_running condition is refused as an unconfigured action. A binding
    // of 513 characters and an id with a control character fail that rule. Among paths, "D:/b"
    // with a forward slash counts as local, but a server share does not, and one such path refuses
    // the whole list.
    const Case cases[] = {
        {target_value::App{{"b", ""}}, TargetKind::App, true},
        {target_value::App{{"b", ""}}, TargetKind::Device, false},
        {target_value::App{{std::string(513, 'b'), ""}}, TargetKind::App, false},
        {target_value::App{{" ", ""}}, TargetKind::App, true},
        {target_value::Device{"x"}, TargetKind::Device, true},
        {target_value::Device{"x\x1f"}, TargetKind::Device, false},
        {target_value::Files{{"C:\\a", "D:/b"}}, TargetKind::Files, true},
        {target_value::Files{{"C:\\a", "\\\\server\\b"}}, TargetKind::Files, false},
        {target_value::Files{{"C:\\a"}}, TargetKind::App, false},
    };
    // The message gives the position of the value's alternative in the variant and the kind it was
    // tried as, which together identify the pairing.
    for (const auto& c : cases)
        EXPECT_EQ(check_target_value(c.value, c.kind), c.ok ? kValid : kInvalidFlow)
            << c.value.index() << " as " << name_of(c.kind);
}

}  // namespace
}  // namespace ostrel::core
