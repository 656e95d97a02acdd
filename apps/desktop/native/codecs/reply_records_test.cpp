// The compact forms of the small reply records, member by member in their order.
#include <gtest/gtest.h>

#include "codecs/library_records.hpp"
#include "codecs/program_records.hpp"
#include "codecs/shortcut_status.hpp"
#include "ostrel-core/json/document.hpp"

namespace ostrel::desktop {
namespace {

namespace json = core::json;

TEST(ReplyRecords, AboutAndShortcutStatusLists) {
    EXPECT_EQ(
        json::write_json_document_as(About{"1.3.2", "/home/은지/.local/share/com.ostrel.desktop/ostrel.db"}),
        R"({"version":"1.3.2","library_path":"/home/은지/.local/share/com.ostrel.desktop/ostrel.db"})");
    // The path holds single backslashes in memory and JSON doubles them. The expected side is a
    // raw literal, so its pairs are the actual output characters.
    EXPECT_EQ(json::write_json_document_as(About{"1.3.2", "C:\\Users\\a\\ostrel.db"}),
              R"({"version":"1.3.2","library_path":"C:\\Users\\a\\ostrel.db"})");
    // No failed shortcuts gives an empty array, not null.
    EXPECT_EQ(json::write_json_document_as(std::vector<ShortcutStatus>{}), "[]");
    EXPECT_EQ(
        json::write_json_document_as(std::vector<ShortcutStatus>{
            {"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f", "다른 프로그램이 이미 이 키를 쓰고 있습니다."},
            {"9f0c", "이 키는 단축키로 지정할 수 없습니다. 다른 키를 선택하세요."}}),
        R"([{"id":"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f","message":"다른 프로그램이 이미 이 키를 쓰고 있습니다."},)"
        R"({"id":"9f0c","message":"이 키는 단축키로 지정할 수 없습니다. 다른 키를 선택하세요."}])");
}

TEST(ReplyRecords, TheLibraryListAndTheStartupPayload) {
    // The members are set by position, so a change in SkillSummary's order must be followed here;
    // the last two, wants_document and is_schedule, are both false and easy to swap. The id is
    // parsed from upper-case digits but expected in lower case.
    storage::SkillSummary typing{*core::parse_uuid("0B8A6F0E-4A47-4D5C-9B43-6F2A8C1D2E3F"),
                                 "인사 입력",
                                 {core::IconKind::Builtin, "keyboard"},
                                 1,
                                 core::SkillKind::Skill,
                                 1700000000000,
                                 1700000005000,
                                 core::InputKind::Text,
                                 false,
                                 false};
    // Starts from a copy, so the icon, both times and wants_document stay equal and the two
    // expected objects differ only in what is set below.
    storage::SkillSummary study = typing;
    study.id = *core::parse_uuid("f0000000-0000-4000-8000-000000000000");
    study.name = "공부";
    study.kind = core::SkillKind::Mode;
    study.action_count = 3;
    // Emptying the optional removes the `wants_input` key from the second object altogether.
    study.wants_input.reset();
    study.is_schedule = true;
    // `wants_input` only when the skill asks for one.
    EXPECT_EQ(json::write_json_document_as(Startup{{typing, study}, false}),
              R"({"skills":[{"id":"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f","name":"인사 입력",)"
              R"("icon":{"kind":"builtin","value":"keyboard"},"action_count":1,"kind":"skill",)"
              R"("created_at":1700000000000,"updated_at":1700000005000,"wants_input":"text",)"
              R"("wants_document":false,"is_schedule":false},)"
              R"({"id":"f0000000-0000-4000-8000-000000000000","name":"공부",)"
              R"("icon":{"kind":"builtin","value":"keyboard"},"action_count":3,"kind":"mode",)"
              R"("created_at":1700000000000,"updated_at":1700000005000,)"
              R"("wants_document":false,"is_schedule":true}],"apps_ready":false})");
    // With no skills the list is still written as an empty array, and `apps_ready` follows it.
    EXPECT_EQ(json::write_json_document_as(Startup{{}, true}), R"({"skills":[],"apps_ready":true})");
}

}  // namespace
}  // namespace ostrel::desktop
