/*
 * Pins down the grant of plugin commands from three sides: the full list of allowed names, a
 * sample of names that must be refused, and calls from other windows or from remote pages. The
 * first test walks the list itself and asks for each name in each window, so the list and the
 * permission check cannot drift apart. A deliberate change to the grant has to be carried into the
 * counts here.
 */
#include "config/permissions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace ostrel::desktop::config {
namespace {

// Deliberately not needed in name order here; the order is checked on granted_windows itself.
constexpr std::string_view kLabels[] = {"main", "bar", "panel", "popup"};

TEST(Permissions, NinetyFourNamesGrantedInTheSameFourWindows) {
    const auto allowed = allowed_plugin_commands();
    EXPECT_EQ(allowed.size(), 94u);
    // The order is part of the contract of the list, and it makes the first and last names below
    // meaningful.
    EXPECT_TRUE(std::ranges::is_sorted(allowed));
    EXPECT_EQ(allowed.front(), "plugin:app|bundle_type");
    EXPECT_EQ(allowed.back(), "plugin:window|title");
    std::map<std::string, int> per_plugin;
    for (auto name : allowed) {
        ASSERT_TRUE(is_plugin_command(name));
        const auto bar = name.find('|');
        // The plugin's name starts after the seven characters of "plugin:": in
        // "plugin:app|bundle_type" the bar is at 10, so three characters, "app", are taken.
        ++per_plugin[std::string(name.substr(7, bar - 7))];
        for (auto label : kLabels)
            EXPECT_TRUE(plugin_command_permitted(name, label, CallContext::Local)) << name;
    }
    const std::map<std::string, int> expected{{"app", 8},     {"dialog", 2}, {"event", 4},     {"image", 5},
                                              {"menu", 22},   {"path", 8},   {"resources", 1}, {"tray", 12},
                                              {"webview", 4}, {"window", 28}};
    // Comparing whole maps also catches a plugin that is not expected at all. The expected counts
    // add up to the 94 above.
    EXPECT_EQ(per_plugin, expected);
    EXPECT_EQ(std::vector<std::string_view>(granted_windows().begin(), granted_windows().end()),
              (std::vector<std::string_view>{"bar", "main", "panel", "popup"}));
}

TEST(Permissions, RefusedEverywhere) {
    // A sample of each refused family: the message box, every global-shortcut command, the window and
    // webview commands that change a window, the application's show, hide and theme.
    const std::string_view refused[] = {
        "plugin:dialog|message",
        "plugin:global-shortcut|is_registered",
        "plugin:global-shortcut|register",
        "plugin:global-shortcut|register_all",
        "plugin:global-shortcut|unregister",
        "plugin:global-shortcut|unregister_all",
        "plugin:window|start_dragging",
        "plugin:window|set_position",
        "plugin:window|hide",
        "plugin:window|show",
        "plugin:window|close",
        "plugin:window|create",
        "plugin:window|set_focus",
        "plugin:window|unminimize",
        "plugin:window|toggle_maximize",
        "plugin:webview|create_webview_window",
        "plugin:webview|webview_close",
        "plugin:app|app_hide",
        "plugin:app|set_app_theme",
        "plugin:app|default_window_icon",
        "plugin:window|is_visible ",
        "plugin:Window|is_visible",
        "plugin:window|",
        "plugin:",
    };
    // The last four names are near misses: a trailing space, a capital letter, an empty command
    // and the bare prefix. They fail only if names are matched whole and with their case.
    for (auto name : refused)
        for (auto label : kLabels)
            EXPECT_FALSE(plugin_command_permitted(name, label, CallContext::Local)) << name;
}

TEST(Permissions, WindowsAndContextsOutsideTheGrant) {
    struct Case {
        std::string_view name, label;
        CallContext context;
        bool permitted;
    };
    // The first four rows are granted. The next three change just the label, to an unknown, an
    // empty and an upper-case one; the last two pair a granted name and window with a remote page.
    const Case cases[] = {
        {"plugin:dialog|open", "bar", CallContext::Local, true},
        {"plugin:dialog|save", "main", CallContext::Local, true},
        {"plugin:window|is_visible", "panel", CallContext::Local, true},
        {"plugin:event|listen", "popup", CallContext::Local, true},
        {"plugin:event|listen", "settings", CallContext::Local, false},
        {"plugin:event|listen", "", CallContext::Local, false},
        {"plugin:event|listen", "MAIN", CallContext::Local, false},
        {"plugin:event|listen", "main", CallContext::Remote, false},
        {"plugin:dialog|open", "popup", CallContext::Remote, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plugin_command_permitted(c.name, c.label, c.context), c.permitted)
            << c.name << " " << c.label;
    // The program's own commands are not plugin commands: the shell hands them on unchecked.
    EXPECT_FALSE(is_plugin_command("run_skill"));
    // Without its colon the word is not the prefix.
    EXPECT_FALSE(is_plugin_command("plugin"));
}

}  // namespace
}  // namespace ostrel::desktop::config
