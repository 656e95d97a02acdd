// The program's event table against the sources that send events: every event name the native code
// spells is on the table once, so the pages' generated event names are the whole set.
#include "commands/events.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "test_paths.hpp"

namespace ostrel::desktop::commands {
namespace {

std::set<std::string> table_names() {
    std::set<std::string> names;
    for (const EventRow& row : program_events()) {
        EXPECT_TRUE(names.emplace(row.name).second) << row.name << " is on the table twice";
        contract::TypeScriptTypes types;
        EXPECT_FALSE(row.payload(types).empty()) << row.name;
    }
    return names;
}

TEST(EventTable, HoldsEveryEventTheNativeCodeNames) {
    const std::set<std::string> table = table_names();
    // An event name is a text constant named k…Event, or any "ostrel://" text.
    const std::regex constant(R"re(k\w+Event\s*=\s*"([^"]+)")re");
    const std::regex prefixed(R"re("(ostrel://[a-z-]+)")re");
    const std::filesystem::path native = std::filesystem::path(OSTREL_COMMAND_TESTS_DIR).parent_path();
    std::size_t seen = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(native)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.ends_with("_test.cpp") || name.ends_with("_testing.cpp"))
            continue;
        if (!name.ends_with(".cpp") && !name.ends_with(".hpp")) continue;
        if (entry.path().parent_path().filename() == "shell") continue;  // the shell carries any name
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (const std::regex* pattern : {&constant, &prefixed})
            for (std::sregex_iterator it(source.begin(), source.end(), *pattern), end; it != end; ++it) {
                ++seen;
                EXPECT_TRUE(table.contains((*it)[1].str()))
                    << (*it)[1].str() << " (" << entry.path().filename().string()
                    << ") is not on the event table";
            }
    }
    EXPECT_GE(seen, table.size());
}

}  // namespace
}  // namespace ostrel::desktop::commands
