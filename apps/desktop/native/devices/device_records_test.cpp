// The stored remembered settings and the device and window replies, as their tables read and write them.
#include "codecs/device_records.hpp"

#include <gtest/gtest.h>

#include "ostrel-core/json/document.hpp"

namespace ostrel::desktop {
namespace {

namespace json = core::json;

// Reads the text and writes it back, or returns the reader's message, so one string column can
// hold both the accepted and the refused outcomes.
std::string read_back(std::string_view text) {
    auto memory = json::read_json_document_as<DeviceMemory>(text);
    return memory ? json::write_json_document_as(*memory) : memory.error().display();
}

// Pins the tolerance of the reader against the single form of the writer: keys come out sorted,
// the last of two equal bundle names wins, and records or values given as positional arrays return
// as objects.
TEST(DeviceMemoryJson, ReadsTheStoredFormsAndWritesTheCompactOne) {
    const std::string record =
        R"({"setting":{"kind":"output_device"},"original":{"kind":"output_roles","value":["x","y","z"]},)"
        R"("last":{"kind":"output_roles","value":["x","y","z"]}})";
    struct Case {
        std::string text;
        std::string outcome;
    };
    // Columns count from 1 and mostly point at the last character read: 95 is the surplus fourth
    // element `1`, 84 the brace that closes the record without `last`, 48 and 51 the closing
    // quotes of the offending keys. A wrong type is reported one character before the value, hence
    // column 5 for a map that opens at 6, and column 0 for one that opens its line.
    const Case cases[] = {
        {"{}", "{}"},
        {R"({"b":[],"a":[]})", R"({"a":[],"b":[]})"},
        {R"({"a":[],"a":[)" + record + "]}", R"({"a":[)" + record + "]}"},
        {R"({"a":[[{"kind":"output_device"},{"kind":"output_roles","value":["x","y","z"]},["output_roles",["x","y","z"]]]]})",
         R"({"a":[)" + record + "]}"},
        {" {\n \"a\" : [ ] } \n", R"({"a":[]})"},
        {R"({"a":[[{"kind":"output_device"},{"kind":"toggle","value":true},{"kind":"toggle","value":true},1]]})",
         "trailing characters at line 1 column 95"},
        {R"({"a":[{"setting":{"kind":"output_device"},"original":{"kind":"toggle","value":true}}]})",
         "missing field `last` at line 1 column 84"},
        {R"({"a":[{"setting":{"kind":"output_device"},"note":1}]})",
         "unknown field `note`, expected one of `setting`, `original`, `last` at line 1 column 48"},
        {R"({"a":[{"setting":{"kind":"output_device"},"setting":{"kind":"output_device"}}]})",
         "duplicate field `setting` at line 1 column 51"},
        {R"({"a":{}})", "invalid type: map, expected a sequence at line 1 column 5"},
        {"{\n\"a\":\n{}}", "invalid type: map, expected a sequence at line 3 column 0"},
        {R"({"a":[]} x)", "trailing characters at line 1 column 10"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_back(c.text), c.outcome) << c.text;
}

// Member order is part of the expected text, since whole strings are compared.
TEST(DeviceRecordsJson, WriteTheirMembersInOrderAndLeaveAnUnknownSupportOut) {
    EXPECT_EQ(json::write_json_document_as(engine::DeviceInfo{"spk", "Speakers", "output", std::nullopt}),
              R"({"id":"spk","name":"Speakers","kind":"output"})");
    EXPECT_EQ(json::write_json_document_as(engine::DeviceInfo{"m", "M", "brightness", false}),
              R"({"id":"m","name":"M","kind":"brightness","supported":false})");
    EXPECT_EQ(json::write_json_document_as(WindowsNow{}), R"({"monitors":0,"layout":[],"windows":[]})");
    // Unlike an unset `supported`, which is left out, an unset `error` is written as null.
    EXPECT_EQ(json::write_json_document_as(std::vector<BrightnessResult>{{"m1", "M1", 40, std::nullopt}}),
              R"([{"id":"m1","name":"M1","value":40,"error":null}])");
    EXPECT_EQ(json::write_json_document_as(engine::StudyStatus{true, 100, 1600, false}),
              R"({"active":true,"started_at":100,"ends_at":1600,"keep_screen_on":false})");
    // The byte FF is never valid in UTF-8, so the written target carries U+FFFD (EF BF BD) in its
    // place and the JSON stays valid text.
    const engine::InstalledApp bad_path{"Tool", engine::app_target::Path{"C:\\T\xff.exe"}};
    EXPECT_EQ(json::write_json_document_as(app_choice_from_entry(bad_path)),
              "{\"display_name\":\"Tool\",\"target\":\"C:\\\\T\xEF\xBF\xBD.exe\",\"kind\":\"path\"}");
}

}  // namespace
}  // namespace ostrel::desktop
