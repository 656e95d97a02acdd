// The device commands' record arguments, read as the model reads them.
#include "commands/device_arguments.hpp"

#include <gtest/gtest.h>

namespace ostrel::desktop::commands {
namespace {

// Folds the parse result into one string, ok or the displayed error, so a case can compare both
// outcomes the same way. On a refusal out is left untouched and still holds whatever the caller
// had in it.
template <const auto& Table>
std::string read(std::string_view command, std::string_view json, auto& out) {
    shell::CommandCall call{std::string(command), shell::JsonArguments{std::string(json)}, "main", {}};
    auto args = read_arguments<Table>(call);
    if (!args) return args.error().display();
    out = std::move(*args);
    return "ok";
}

TEST(AdjustDeviceArguments, TakeTheObjectAndThePairAlike) {
    // The value that each accepted form must yield, whether it came as an object, as a
    // setting-and-value pair, or as an object with its keys in reverse order.
    const core::SetDevice volume{core::device_setting::Volume{"speakers"}, core::device_value::Percent{40}};
    struct Case {
        std::string_view json;
        std::string outcome;
    };
    const Case cases[] = {
        {R"({"command":{"setting":{"kind":"volume","device_id":"speakers"},"value":{"kind":"percent","value":40}}})",
         "ok"},
        {R"({"command":[{"kind":"volume","device_id":"speakers"},{"kind":"percent","value":40}]})", "ok"},
        {R"({"command":{"value":{"kind":"percent","value":40},"setting":{"device_id":"speakers","kind":"volume"}}})",
         "ok"},
        {R"({"command":{"setting":{"kind":"volume","device_id":"speakers"}}})",
         "invalid args `command` for command `adjust_device`: missing field `value`"},
        {R"({"command":"volume"})",
         "invalid args `command` for command `adjust_device`: invalid type: string \"volume\", expected "
         "struct "
         "SetDevice"},
        {R"({})",
         "invalid args `command` for command `adjust_device`: command adjust_device missing required key "
         "command"},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so a value read by an earlier case cannot make a later one
        // pass.
        AdjustDeviceArgs args;
        EXPECT_EQ(read<kAdjustDeviceArgs>("adjust_device", c.json, args), c.outcome) << c.json;
        if (c.outcome == "ok") {
            EXPECT_EQ(args.command, volume) << c.json;
        }
    }
}

TEST(ReadDeviceArguments, ReadTheSettingByItsKind) {
    // One record is reused on purpose of the checks below: the second read must replace the
    // Brightness alternative with OutputDevice, which carries no device_id.
    ReadDeviceArgs args;
    // Here device_id comes before kind, so the reader must find the kind wherever it stands in the
    // object before it can choose the alternative.
    EXPECT_EQ(read<kReadDeviceArgs>("read_device", R"({"setting":{"device_id":"panel","kind":"brightness"}})",
                                    args),
              "ok");
    EXPECT_EQ(args.setting, core::DeviceSetting(core::device_setting::Brightness{"panel"}));
    EXPECT_EQ(read<kReadDeviceArgs>("read_device", R"({"setting":{"kind":"output_device"}})", args), "ok");
    EXPECT_EQ(args.setting, core::DeviceSetting(core::device_setting::OutputDevice{}));
    // An unknown kind is refused with the full list of accepted ones, so adding a kind of setting
    // changes this text too.
    EXPECT_EQ(read<kReadDeviceArgs>("read_device", R"({"setting":{"kind":"loudness"}})", args),
              "invalid args `setting` for command `read_device`: unknown variant `loudness`, expected one of "
              "`volume`, `output_mute`, `microphone_mute`, `brightness`, `output_device`");
}

}  // namespace
}  // namespace ostrel::desktop::commands
