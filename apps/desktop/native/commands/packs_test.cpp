// The built-in packs' commands, through the dispatcher: the packs as the pages read them, and a
// template's copy stored as the person's own skill, or refused for an id no template has.
#include "commands/packs.hpp"

#include <gtest/gtest.h>

#include "commands/command_testing.hpp"
#include "ostrel-core/json/document.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/model_json/pack.hpp"
#include "ostrel-core/packs/packs.hpp"
#include "ostrel-storage/skills.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::refused;

TEST(PackCommands, ListTheBuiltInPacksAsTheirRecordsWrite) {
    CommandHarness h;
    std::vector<core::Pack> packs;
    // `basic_packs` hands out reference wrappers, so the packs are copied into a plain vector that
    // the JSON writer can take whole.
    for (const core::Pack& pack : core::basic_packs()) packs.push_back(pack);
    // Guards the comparison below, which two empty lists would also satisfy.
    ASSERT_FALSE(packs.empty());
    EXPECT_EQ(h.call("main", "list_basic_packs"), answered(core::json::write_json_document_as(packs)));
    EXPECT_EQ(h.call("main", "list_basic_pack"),
              answered(core::json::write_json_document_as(core::browser_basics_pack())));
}

TEST(PackCommands, DuplicateTemplateStoresACopyUnderANewIdOrRefusesAnUnknownTemplate) {
    CommandHarness h;
    // Takes whichever template comes first, so the test does not depend on a particular template
    // id.
    const core::BuiltinSkillTemplate& tpl = core::basic_packs().front().get().skills.front();
    const auto reply =
        h.call("main", "duplicate_template", R"({"template_id":")" + tpl.template_id + R"("})");
    ASSERT_TRUE(reply.ok) << reply.json;
    const auto copy = core::json::parse_json_value(reply.json);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->find("name")->as_string(), tpl.skill.name + " 사본");
    const std::string id(copy->find("id")->as_string());
    EXPECT_NE(id, core::to_string(tpl.skill.id));
    const auto uuid = core::parse_uuid(id);
    ASSERT_TRUE(uuid);
    // The result has two layers: the outer one is empty when the read fails, the inner one when no
    // skill has the id. Both are checked before the name is read.
    const auto stored = storage::load_skill(*take_lock(*h.app.state->storage), *uuid);
    ASSERT_TRUE(stored && *stored);
    EXPECT_EQ((*stored)->name, tpl.skill.name + " 사본");

    // A second copy is a skill of its own.
    const auto again =
        h.call("main", "duplicate_template", R"({"template_id":")" + tpl.template_id + R"("})");
    ASSERT_TRUE(again.ok);
    // Both copies have the same name and the same source, so only the id tells them apart.
    EXPECT_NE(core::json::parse_json_value(again.json)->find("id")->as_string(), id);

    // A well-formed id that no template has reaches the command and comes back as an error object.
    EXPECT_EQ(h.call("main", "duplicate_template", R"({"template_id":"device.nothing"})"),
              refused(R"({"message":"이 기본팩 기능을 찾을 수 없습니다","repairable":false})"));
    // A number where text is expected fails while the arguments are read, before the command runs.
    // That reply is a JSON string and not an object, and only its beginning is compared because
    // the detail after the colon is not fixed here.
    EXPECT_TRUE(h.call("main", "duplicate_template", R"({"template_id":7})")
                    .json.starts_with(R"("invalid args `template_id` for command `duplicate_template`: )"));
}

}  // namespace
}  // namespace ostrel::desktop::commands
