// The pages' ways into the home window, through the dispatcher: the window shown, one event to every
// window, and the gallery's "open" payload; the quickbar and skill editor intents too.
#include "commands/intents.hpp"

#include <gtest/gtest.h>

#include "commands/command_testing.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::refused_text;

TEST(IntentCommands, EachShowsTheHomeAndAnnouncesItsIntent) {
    struct Case {
        std::string_view name;
        std::string_view args;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"open_dashboard_home", "{}", {"ostrel://open-home null"}},
        {"open_settings", "{}", {"ostrel://open-settings null"}},
        {"open_pad_editor", "{}", {"ostrel://open-pad-editor null"}},
        {"open_dashboard_create", R"({"openOnly":true})", {R"(ostrel://open-create "open")"}},
        {"open_dashboard_create", R"({"openOnly":false})", {"ostrel://open-create null"}},
        {"open_dashboard_create", R"({"openOnly":null})", {"ostrel://open-create null"}},
        {"open_dashboard_create", "{}", {"ostrel://open-create null"}},
        {"open_main_window", "{}", {}},
        {"open_quickbar_home", "{}", {"ostrel://open-quickbar null"}},
        // The id is the home page's to look up: one that names no skill still opens the editor.
        {"open_skill_editor", R"({"id":"no such skill"})", {R"(ostrel://open-editor "no such skill")"}},
    };
    for (const Case& c : cases) {
        CommandHarness h;
        // A home window that has taken its start intent and was then hidden.
        EXPECT_EQ(h.call("panel", "open_main_window"), answered("null"));
        EXPECT_EQ(h.call("main", "take_main_intent"), answered("null"));
        ASSERT_TRUE(h.app.shell.hide("main"));
        h.app.shell.clear_events();

        EXPECT_EQ(h.call("panel", c.name, c.args), answered("null")) << c.name << " " << c.args;
        const auto main = h.app.shell.window_state("main");
        ASSERT_TRUE(main);
        EXPECT_TRUE(main->visible) << c.name;
        EXPECT_TRUE(main->focused) << c.name;
        EXPECT_EQ(h.app.heard("bar"), c.heard) << c.name << " " << c.args;
        EXPECT_EQ(h.app.heard("main"), c.heard) << c.name << " " << c.args;
    }
}

TEST(IntentCommands, OpenOnlyMustBeAFlag) {
    CommandHarness h;
    EXPECT_EQ(
        h.call("panel", "open_dashboard_create", R"({"openOnly":"yes"})"),
        refused_text("invalid args `openOnly` for command `open_dashboard_create`: invalid type: string "
                     "\"yes\", expected a boolean"));
    EXPECT_FALSE(h.app.shell.has_window("main"));
    EXPECT_EQ(h.call("panel", "open_skill_editor", R"({"id":1})").ok, false);
    EXPECT_FALSE(h.app.shell.has_window("main"));
}

}  // namespace
}  // namespace ostrel::desktop::commands
