/*
 * Pins the stored pack texts byte for byte and checks the templates in them. write_pack turns an
 * expected table into a whole document, using write_params_first_skill where the browser pack's
 * key order differs. skill_blocks goes the other way and cuts the skills out of a stored text. The
 * last test looks at the expected tables alone; its results carry over to the stored texts because
 * the layout test ties the two together.
 */
#include <gtest/gtest.h>

#include <set>

#include "ostrel-core/model/skill_predicates.hpp"
#include "ostrel-core/model/skill_writer.hpp"
#include "ostrel-core/packs/builtin_packs_testing.hpp"
#include "ostrel-core/packs/pack_texts.hpp"
#include "ostrel-core/validation/skill_validation.hpp"

namespace ostrel::core {
namespace {

using json::JsonWriter;
using namespace ostrel::core::testing;

// A skill as the browser pack stores it: each action's `params` before its `type`, which no writer
// of ours produces.
void write_params_first_skill(JsonWriter& w, const Skill& skill) {
    // Keys come out in the order of these calls, so the order is part of the expected bytes. The
    // skill's `kind` and `off_actions` are not written.
    w.begin_object();
    w.key("schema_version").integer(skill.schema_version);
    w.key("id").uuid(skill.id);
    w.key("name").string(skill.name);
    w.key("icon").begin_object();
    w.key("kind").string(name_of(skill.icon.kind));
    w.key("value").string(skill.icon.value);
    w.end_object();
    w.key("actions").begin_array();
    for (const Action& action : skill.actions) {
        w.begin_object();
        w.key("params");
        // std::get throws for an action of another type, so this writer serves only skills made of
        // browser commands.
        write_browser_command_json(w, std::get<action::BrowserUtility>(action).params);
        w.key("type").string(name_of(action));
        w.end_object();
    }
    w.end_array();
    w.end_object();
}

// `params_first` picks the skill writer: true for the browser pack, false for the other two.
std::string write_pack(const Pack& pack, bool params_first) {
    JsonWriter w(JsonWriter::Layout::Pretty);
    w.begin_object();
    w.key("pack_id").string(pack.pack_id);
    w.key("pack_version").integer(pack.pack_version);
    w.key("name").string(pack.name);
    w.key("skills").begin_array();
    for (const BuiltinSkillTemplate& t : pack.skills) {
        w.begin_object();
        w.key("template_id").string(t.template_id);
        w.key("description").string(t.description);
        w.key("recommended_pin").boolean(t.recommended_pin);
        w.key("skill");
        if (params_first)
            write_params_first_skill(w, t.skill);
        else
            write_skill_json(w, t.skill);
        w.end_object();
    }
    w.end_array();
    w.end_object();
    // The line feed belongs to each stored text and separates it from the next document; the
    // writer's output ends at the closing brace.
    return std::move(w).take() + "\n";
}

// The block of each template's skill in a pack text, moved out to the document's own indentation.
std::vector<std::string> skill_blocks(std::string_view text) {
    constexpr std::string_view kStart = "\"skill\": {";
    constexpr std::string_view kEnd = "\n      }";  // the closing brace at the template's level
    const std::string kIndent(6, ' ');
    std::vector<std::string> blocks;
    for (std::size_t at = text.find(kStart); at != std::string_view::npos; at = text.find(kStart, at)) {
        // kStart is 10 characters long and ends in the opening brace, so `at + 9` is that brace
        // and the block starts there.
        const std::size_t open = at + kStart.size() - 1;
        // Braces nested in the skill are indented by eight spaces or more, so a line feed, six
        // spaces and a brace match only the end of the skill.
        const std::size_t end = text.find(kEnd, open);
        std::string block(text.substr(open, end + kEnd.size() - open));
        // Takes six spaces from each line after the first: a line indented by eight keeps two, and
        // the closing brace keeps none.
        for (std::size_t line = block.find('\n'); line != std::string::npos;
             line = block.find('\n', line + 1)) {
            EXPECT_EQ(block.compare(line + 1, kIndent.size(), kIndent), 0);
            block.erase(line + 1, kIndent.size());
        }
        blocks.push_back(std::move(block));
        at = end;
    }
    return blocks;
}

TEST(PackTexts, SizesAndBoundaries) {
    // The parts add up to the whole: 5231 + 6278 + 5407 = 16916.
    EXPECT_EQ(builtin_pack_texts().size(), 16916u);
    EXPECT_EQ(device_basics_pack_text().size(), 5231u);
    EXPECT_EQ(browser_basics_pack_text().size(), 6278u);
    EXPECT_EQ(windows_basics_pack_text().size(), 5407u);
    for (std::string_view text :
         {device_basics_pack_text(), browser_basics_pack_text(), windows_basics_pack_text()}) {
        EXPECT_TRUE(text.starts_with("{\n  \"pack_id\": "));
        EXPECT_TRUE(text.ends_with("\n}\n"));
    }
    // Compares addresses, not contents: the browser text must begin right where the device text
    // ends.
    EXPECT_EQ(device_basics_pack_text().data() + device_basics_pack_text().size(),
              browser_basics_pack_text().data());
}

TEST(PackTexts, EachTextIsItsTableInTheWrittenLayout) {
    EXPECT_EQ(write_pack(expected_device_basics(), false), device_basics_pack_text());
    EXPECT_EQ(write_pack(expected_browser_basics(), true), browser_basics_pack_text());
    EXPECT_EQ(write_pack(expected_windows_basics(), false), windows_basics_pack_text());
}

// The browser pack is left out because its params-first order differs from what
// write_skill_pretty_json gives.
TEST(PackTexts, DeviceAndWindowsSkillsAreWhatTheDocumentWriterWrites) {
    for (const auto& [text, pack] : {std::pair{device_basics_pack_text(), expected_device_basics()},
                                     std::pair{windows_basics_pack_text(), expected_windows_basics()}}) {
        const auto blocks = skill_blocks(text);
        // Must stop the test on a mismatch, since the loop below uses the block index on
        // pack.skills.
        ASSERT_EQ(blocks.size(), pack.skills.size()) << pack.pack_id;
        for (std::size_t i = 0; i < blocks.size(); ++i)
            EXPECT_EQ(write_skill_pretty_json(pack.skills[i].skill), blocks[i]) << pack.skills[i].template_id;
    }
}

TEST(PackTexts, TemplatesAreDistinctAndOfferedAsListed) {
    const std::vector<Pack> packs{expected_device_basics(), expected_browser_basics(),
                                  expected_windows_basics()};
    const std::set<std::string> offered_templates{"device.toggle-mute",        "windows.capture-region",
                                                  "windows.clipboard-history", "windows.show-desktop",
                                                  "windows.snap-left",         "windows.snap-right"};
    std::set<std::string> template_ids;
    std::set<Uuid> skill_ids;
    std::size_t offered = 0;
    for (const Pack& pack : packs) {
        for (std::size_t i = 0; i < pack.skills.size(); ++i) {
            const BuiltinSkillTemplate& t = pack.skills[i];
            EXPECT_TRUE(template_ids.insert(t.template_id).second) << t.template_id;
            EXPECT_TRUE(skill_ids.insert(t.skill.id).second) << t.template_id;
            // The first template of each pack, and no other, is recommended for pinning.
            EXPECT_EQ(t.recommended_pin, i == 0) << t.template_id;
            const bool is_offered = is_offered_skill(t.skill);
            EXPECT_EQ(is_offered, offered_templates.contains(t.template_id)) << t.template_id;
            offered += is_offered;
            // Version 1 holds for every browser skill and for the windows skills after the first.
            // The first windows skill (i == 0) and all device skills are version 4.
            const std::uint32_t version =
                pack.pack_id == "browser-basics" || (pack.pack_id == "windows-basics" && i > 0) ? 1 : 4;
            EXPECT_EQ(t.skill.schema_version, version) << t.template_id;
            // The registry does not validate them, so the shipped skills must already be valid.
            EXPECT_TRUE(validate_skill(t.skill)) << t.template_id;
        }
    }
    // 10 browser, 8 windows and 9 device templates; a change to a pack's size must be followed
    // here.
    EXPECT_EQ(template_ids.size(), 27u);
    EXPECT_EQ(offered, 6u);
}

}  // namespace
}  // namespace ostrel::core
