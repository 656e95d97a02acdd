// What the writer writes reads back as the same skill: as written, with every action's params before
// its type (so they are read from buffered values), with every record in its array form, and from a
// parsed value tree.
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "ostrel-core/json/buffered.hpp"
#include "ostrel-core/json/reader_testing.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/model/skill_writer.hpp"
#include "ostrel-core/model_json/corpus_testing.hpp"
#include "ostrel-core/model_json/skill.hpp"

namespace ostrel::core {
namespace {

using json::BufferedValue;
using json::JsonWriter;

// ParamsFirst keeps every key and only swaps members inside actions; Arrays drops the keys, so the
// reader has nothing but position to go by.
enum class Form { ParamsFirst, Arrays };

// Goes by shape alone: exactly two members, `type` then `params`. The size is tested first, which
// keeps both index accesses inside the map.
bool is_action(const BufferedValue::Map& map) {
    return map.size() == 2 && map[0].key.as_string() == "type" && map[1].key.as_string() == "params";
}

// Declared ahead because it and rewrite_map call each other.
void rewrite(const BufferedValue& value, Form form, JsonWriter& out);

// Writes one object in the chosen form and sends each value back through rewrite, so objects at
// any depth are changed too. As Arrays, `{"kind":"builtin","value":"v"}` becomes
// `["builtin","v"]`.
void rewrite_map(const BufferedValue::Map& map, Form form, JsonWriter& out) {
    if (form == Form::Arrays) {
        // The fields in their written order, which is their declared order; a union's tag comes first.
        out.begin_array();
        // A member the writer left out leaves no gap here, and later values move up a place. That
        // is why in_form lays out the skill's own array itself.
        for (const auto& entry : map) rewrite(entry.value, form, out);
        out.end_array();
        return;
    }
    out.begin_object();
    // `{"type":"notify","params":{}}` comes out as `{"params":{},"type":"notify"}`. The fixed
    // indices below rely on is_action having checked both places.
    if (is_action(map)) {
        out.key("params");
        rewrite(map[1].value, form, out);
        out.key("type");
        rewrite(map[0].value, form, out);
    } else {
        for (const auto& entry : map) {
            out.key(entry.key.as_string());
            rewrite(entry.value, form, out);
        }
    }
    out.end_object();
}

// Copies scalars as they are and descends into sequences and maps. The form has no effect here; it
// is handed down for rewrite_map to act on.
void rewrite(const BufferedValue& value, Form form, JsonWriter& out) {
    switch (value.kind()) {
        case BufferedValue::Kind::Null:
            out.null();
            return;
        case BufferedValue::Kind::Bool:
            out.boolean(value.as_bool());
            return;
        case BufferedValue::Kind::Unsigned:
            out.integer(value.as_number().as_unsigned());
            return;
        case BufferedValue::Kind::Signed:
            out.integer(value.as_number().as_signed());
            return;
        case BufferedValue::Kind::Float:
            out.f64(value.as_number().as_float());
            return;
        case BufferedValue::Kind::String:
            out.string(value.as_string());
            return;
        case BufferedValue::Kind::Sequence:
            out.begin_array();
            for (const auto& element : value.as_sequence()) rewrite(element, form, out);
            out.end_array();
            return;
        case BufferedValue::Kind::Map:
            rewrite_map(value.as_map(), form, out);
            return;
    }
}

BufferedValue buffered(std::string_view text) {
    json::TextReader reader(text);
    auto value = json::buffer_any_json_value(reader);
    // EXPECT_TRUE records a failure but lets the test go on, so the return below falls back to a
    // default value instead of dereferencing an empty result.
    EXPECT_TRUE(value.has_value());
    return value ? std::move(*value) : BufferedValue{};
}

// Starts from the writer's own output, so the result holds the same values and only their
// arrangement differs.
std::string in_form(const Skill& skill, Form form) {
    const std::string written = write_skill_pretty_json(skill);
    const BufferedValue document = buffered(written);
    JsonWriter out;
    if (form == Form::Arrays) {
        // The skill's own array holds `kind` (null when unset) before `off_actions`.
        const auto& map = document.as_map();
        out.begin_array();
        // Array elements are read by position, so this order has to match the field table kSkill
        // in skill_tables.hpp.
        for (std::string_view key :
             {"schema_version", "id", "name", "icon", "actions", "kind", "off_actions"}) {
            const BufferedValue* member = nullptr;
            for (const auto& entry : map)
                if (entry.key.as_string() == key) member = &entry.value;
            // A left-out `kind` or `off_actions` gets the value that reads as unset, so the array
            // has seven elements even when both are missing. Without the null, `off_actions` would
            // land in the place of `kind`.
            if (member)
                rewrite(*member, form, out);
            else if (key == "kind")
                out.null();
            else if (key == "off_actions")
                out.begin_array().end_array();
        }
        out.end_array();
    } else {
        rewrite(document, form, out);
    }
    return std::move(out).take();
}

// Gives the outcome as text, so a failed comparison shows the reader's own message rather than a
// bare false.
std::string read_back(std::string_view text, const Skill& skill) {
    auto read = parse_skill_json(text);
    if (!read) {
        if (auto* json = std::get_if<skill_document_error::Json>(&read.error())) return json->error.display();
        return "unsupported schema version";
    }
    return *read == skill ? "same" : "different";
}

TEST(SkillRoundTrip, WrittenDocumentsReadBackInEveryForm) {
    for (const Skill& skill : testing::reading_corpus()) {
        const std::string written = write_skill_pretty_json(skill);
        EXPECT_EQ(read_back(written, skill), "same") << written;
        const std::string params_first = in_form(skill, Form::ParamsFirst);
        // Shows that the rewriting took effect, since the writer puts `type` first. A corpus skill
        // without any action would fail here.
        EXPECT_NE(params_first.find("{\"params\":"), std::string::npos);
        EXPECT_EQ(read_back(params_first, skill), "same") << params_first;
        const std::string arrays = in_form(skill, Form::Arrays);
        // The search does not tell structure from text, so the strings of the corpus must not
        // contain an opening brace either.
        EXPECT_EQ(arrays.find('{'), std::string::npos) << arrays;  // no object left
        EXPECT_EQ(read_back(arrays, skill), "same") << arrays;
        // This calls the codec directly, past parse_skill_json, so the schema version is not
        // checked on this road.
        auto from_tree = json::read_by<json::JsonCodec<Skill>>(json::Road::Value, written);
        // An ASSERT because the next line dereferences the result; a failure ends the test and
        // leaves the later skills untried.
        ASSERT_TRUE(from_tree.has_value()) << from_tree.error().display();
        EXPECT_EQ(*from_tree, skill) << skill.name;
    }
}

// The corpus names every action kind and every variant of every union at least once.
TEST(SkillRoundTrip, TheCorpusHoldsEveryVariant) {
    std::set<std::pair<std::string, std::string>> tags;  // (key, string value) of every written member
    // A lambda cannot name itself, so it receives itself as `self` to recurse. It collects string
    // members under any key, ordinary text as well as tags: `{"type":"notify"}` adds the pair
    // (type, notify).
    auto collect = [&](auto&& self, const BufferedValue& value) -> void {
        if (value.is_sequence())
            for (const auto& element : value.as_sequence()) self(self, element);
        if (value.is_map())
            for (const auto& entry : value.as_map()) {
                if (entry.value.is_string())
                    tags.emplace(std::string(entry.key.as_string()), std::string(entry.value.as_string()));
                self(self, entry.value);
            }
    };
    for (const Skill& skill : testing::reading_corpus())
        collect(collect, buffered(write_skill_pretty_json(skill)));
    // The type_identity argument carries U, so the call can deduce it. Unions that share a tag key
    // share the pairs as well: a name found under `kind` counts for each union that has that key
    // and name.
    auto expect_all = [&]<class U>(std::type_identity<U>) {
        for (std::string_view name : NameTable<U>::names)
            EXPECT_TRUE(tags.contains({std::string(NameTable<U>::tag_key), std::string(name)}))
                << NameTable<U>::tag_key << ": " << name;
    };
    // A new name in a listed union is checked without a change here, but a new union is covered
    // only once it has its own line.
    expect_all(std::type_identity<Action>{});
    expect_all(std::type_identity<FlowStep>{});
    expect_all(std::type_identity<Condition>{});
    expect_all(std::type_identity<TargetValue>{});
    expect_all(std::type_identity<BatchFileOperation>{});
    expect_all(std::type_identity<TargetDeviceOperation>{});
    expect_all(std::type_identity<FileOperation>{});
    expect_all(std::type_identity<StudyCommand>{});
    expect_all(std::type_identity<WindowsUtility>{});
    expect_all(std::type_identity<DocumentSource>{});
    expect_all(std::type_identity<LinkSource>{});
    expect_all(std::type_identity<TextSource>{});
    expect_all(std::type_identity<DeviceSetting>{});
    expect_all(std::type_identity<DeviceValue>{});
    expect_all(std::type_identity<DeviceCommand>{});
    expect_all(std::type_identity<BrowserCommand>{});
    expect_all(std::type_identity<CaptureCommand>{});
    expect_all(std::type_identity<CaptureOutput>{});
}

}  // namespace
}  // namespace ostrel::core
