// The program's table against the command list of testdata/desktop/commands.txt, and the lookup.
#include "commands/command_index.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include "test_paths.hpp"

namespace ostrel::desktop::commands {
namespace {

// One line of the list. `keys` points into the strings of `key_texts`, so a copy of this record
// would still view the source's strings; moving it keeps the views good.
struct Listed {
    std::string kind;
    std::string failure;
    std::vector<ArgumentKey> keys;
    std::vector<std::string> key_texts;  // the list's own spelling, kept alive for the views above
};

// Reads each line as a name, a kind, a failure word and then any number of keys, separated by
// white space. A file that cannot be opened gives an empty map, which the count of 136 below turns
// into a failure.
std::map<std::string, Listed> command_list() {
    std::ifstream in(std::string(OSTREL_TESTDATA_DIR) + "/desktop/commands.txt");
    std::map<std::string, Listed> list;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name;
        Listed listed;
        words >> name >> listed.kind >> listed.failure;
        for (std::string key; words >> key;) listed.key_texts.push_back(key);
        // A name listed twice keeps its first line, so the map's size counts distinct names.
        list.emplace(name, std::move(listed));
    }
    // The views are made in a second pass, once key_texts has stopped growing: a push_back that
    // reallocates would move the strings, and a short string's characters live inside the string
    // object itself.
    for (auto& [name, listed] : list) {
        for (const std::string& key : listed.key_texts) {
            // A trailing `?` marks an optional key and is not part of it: `openOnly?` becomes the
            // key `openOnly` with required false.
            const bool optional = key.ends_with('?');
            listed.keys.push_back(
                {std::string_view(key).substr(0, key.size() - (optional ? 1 : 0)), !optional});
        }
    }
    return list;
}

// These words must match the second word of a list line exactly. A value outside the enum gives
// "?", which then shows up as a mismatch in the comparison with the list.
std::string_view kind_word(CommandKind kind) {
    switch (kind) {
        case CommandKind::MainThread:
            return "main";
        case CommandKind::Async:
            return "async";
        case CommandKind::Blocking:
            return "blocking";
    }
    return "?";
}

// The counterpart for a line's third word; a command that never fails is written `none` there.
std::string_view failure_word(FailureStyle failure) {
    switch (failure) {
        case FailureStyle::UiError:
            return "ui";
        case FailureStyle::Never:
            return "none";
        case FailureStyle::Text:
            return "text";
    }
    return "?";
}

// Looks at the list alone, without the index. Each command adds to both tallies, so 21 + 40 + 75
// and 97 + 33 + 6 both come to 136; adding a command means raising the total and one number in
// each map.
TEST(CommandList, HoldsTheProgramsCommandsWithTheirShapes) {
    const auto list = command_list();
    ASSERT_EQ(list.size(), 136u);
    std::map<std::string, int> kinds, failures;
    for (const auto& [name, listed] : list) {
        ++kinds[listed.kind];
        ++failures[listed.failure];
        EXPECT_GE(name.size(), kShortestCommandName) << name;
        EXPECT_LE(name.size(), kLongestCommandName) << name;
    }
    // Comparing whole maps also catches a misspelt kind, which would appear as an extra entry.
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"main", 21}, {"async", 40}, {"blocking", 75}}));
    EXPECT_EQ(failures, (std::map<std::string, int>{{"ui", 97}, {"none", 33}, {"text", 6}}));
}

// Goes from the table to the list; the next test goes the other way.
TEST(CommandTable, EveryRowIsOnTheCommandListWithItsKindFailureAndKeys) {
    const auto list = command_list();
    const CommandIndex& index = program_command_index();
    for (const CommandRow* row : index.rows()) {
        const auto listed = list.find(std::string(row->name));
        // Has to be an ASSERT, since the lines after it dereference the iterator.
        ASSERT_NE(listed, list.end()) << row->name << " is not one of the program's commands";
        EXPECT_EQ(kind_word(row->kind), listed->second.kind) << row->name;
        EXPECT_EQ(failure_word(row->failure), listed->second.failure) << row->name;
        // Order counts here as well as spelling and the required flag: the row must declare its
        // keys in the sequence the list gives.
        EXPECT_EQ(std::vector<ArgumentKey>(row->arguments.begin(), row->arguments.end()), listed->second.keys)
            << row->name;
        EXPECT_FALSE(row->name.starts_with("plugin:")) << row->name;
    }
}

// Every listed name is found and the sizes agree; as the index refuses duplicates, the two sets of
// names are then equal.
TEST(CommandTable, HoldsEveryListedCommand) {
    const CommandIndex& index = program_command_index();
    for (const auto& [name, listed] : command_list())
        EXPECT_NE(index.find(name), nullptr) << name << " has no row in the table";
    EXPECT_EQ(index.rows().size(), command_list().size());
}

TEST(CommandIndex, FindsEveryRowAndNothingElse) {
    const CommandIndex& index = program_command_index();
    for (const CommandRow* row : index.rows()) {
        // Compares addresses, so the very row must come back, not an equal one.
        EXPECT_EQ(index.find(row->name), row) << row->name;
        // The near names add a space at either end, drop the last byte, append an `s` and
        // capitalise the first letter, which takes it to be lower case. For a 5-byte name the cut
        // one has 4 bytes, and for a 27-byte name the longer ones have 28, so both length limits
        // are crossed too.
        std::string name(row->name);
        for (const std::string& near :
             {name + " ", " " + name, name.substr(0, name.size() - 1), name + "s",
              std::string(1, static_cast<char>(name[0] - 'a' + 'A')) + name.substr(1)}) {
            // A near name may be a command of its own (list_basic_pack and list_basic_packs).
            const CommandRow* found = index.find(near);
            EXPECT_TRUE(found == nullptr || found->name == near) << near;
        }
    }
    // The names of the whole command list that the table does not hold yet are unknown too.
    for (const auto& [name, listed] : command_list())
        if (!index.find(name)) {
            EXPECT_EQ(index.find(name + "x"), nullptr);
        }
}

// Every command the table holds is called by name from a test that goes through the dispatcher (a
// file on CommandHarness or WebCommandProgram), so a command added without a test of its own is named
// here. This file and the dispatcher's own tests build tables of their own and do not count.
TEST(CommandTable, EveryRowIsCalledByATestThroughTheDispatcher) {
    const std::filesystem::path folder = OSTREL_COMMAND_TESTS_DIR;
    std::string sources;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with("_test.cpp") || file == "command_index_test.cpp" || file == "dispatcher_test.cpp")
            continue;
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Files are picked by the text of their include, and the names are later looked up between
        // double quotes, so `list_basic_packs` in a test does not count as a call of
        // `list_basic_pack`.
        if (text.find("commands/command_testing.hpp") != std::string::npos) sources += text;
    }
    // Stops here with one message instead of reporting every row as uncalled.
    ASSERT_FALSE(sources.empty()) << "no command tests under " << folder;
    for (const CommandRow* row : program_command_index().rows())
        EXPECT_NE(sources.find("\"" + std::string(row->name) + "\""), std::string::npos)
            << row->name << " is called by no test through the dispatcher";
}

// Static storage lets the captureless lambdas below hand these rows out and keeps the addresses in
// the index valid. The handlers can be null because building and finding read only the names.
constexpr CommandRow kOne[] = {{"about", CommandKind::Async, FailureStyle::UiError, {}, nullptr},
                               {"get_theme", CommandKind::Blocking, FailureStyle::UiError, {}, nullptr}};
constexpr CommandRow kAgain[] = {{"get_theme", CommandKind::Blocking, FailureStyle::UiError, {}, nullptr}};
// Four bytes, one under the minimum; the name in kLong has 28, one over the maximum.
constexpr CommandRow kShort[] = {{"open", CommandKind::Async, FailureStyle::Never, {}, nullptr}};
constexpr CommandRow kLong[] = {
    {"save_pad_control_appearance_", CommandKind::Async, FailureStyle::Never, {}, nullptr}};

// The message names the families in the order given, so `settings` comes before `pad`.
TEST(CommandIndex, RefusesANameTwiceOrOfALengthNoCommandHas) {
    const CommandFamily twice[] = {{"settings", [] { return std::span<const CommandRow>(kOne); }},
                                   {"pad", [] { return std::span<const CommandRow>(kAgain); }}};
    EXPECT_EQ(CommandIndex::build(twice).error(), "command get_theme is in both settings and pad");
    const CommandFamily short_name[] = {{"bar", [] { return std::span<const CommandRow>(kShort); }}};
    EXPECT_EQ(CommandIndex::build(short_name).error(), "command open of bar: a name is 5 to 27 bytes long");
    const CommandFamily long_name[] = {{"pad", [] { return std::span<const CommandRow>(kLong); }}};
    EXPECT_FALSE(CommandIndex::build(long_name));

    const CommandFamily one[] = {{"settings", [] { return std::span<const CommandRow>(kOne); }}};
    const auto index = CommandIndex::build(one);
    ASSERT_TRUE(index);
    EXPECT_EQ(index->find("about"), &kOne[0]);
    // Nine bytes, so the head covers `get_them` and the final `e` is settled by memcmp.
    EXPECT_EQ(index->find("get_theme"), &kOne[1]);
    // This name and the next share the length of `about` but sort after and before it, so the
    // search leaves its one-row range once on each side. `about_` has six bytes, a length with no
    // rows, and its range is empty from the start.
    EXPECT_EQ(index->find("abouu"), nullptr);
    EXPECT_EQ(index->find("aboua"), nullptr);
    EXPECT_EQ(index->find("about_"), nullptr);
}

}  // namespace
}  // namespace ostrel::desktop::commands
