// The compact forms of the small reply records, member by member in their order.
#include <gtest/gtest.h>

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
    EXPECT_EQ(json::write_json_document_as(About{"1.3.2", "C:\\Users\\a\\ostrel.db"}),
              R"({"version":"1.3.2","library_path":"C:\\Users\\a\\ostrel.db"})");
    EXPECT_EQ(json::write_json_document_as(std::vector<ShortcutStatus>{}), "[]");
    EXPECT_EQ(
        json::write_json_document_as(std::vector<ShortcutStatus>{
            {"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f", "다른 프로그램이 이미 이 키를 쓰고 있습니다."},
            {"9f0c", "이 키는 단축키로 지정할 수 없습니다. 다른 키를 선택하세요."}}),
        R"([{"id":"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f","message":"다른 프로그램이 이미 이 키를 쓰고 있습니다."},)"
        R"({"id":"9f0c","message":"이 키는 단축키로 지정할 수 없습니다. 다른 키를 선택하세요."}])");
}

}  // namespace
}  // namespace ostrel::desktop
