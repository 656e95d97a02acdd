// The settings page's commands over a real library and the simulated desktop.
#include "commands/settings.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/theme.hpp"
#include "commands/command_testing.hpp"
#include "ostrel-platform-windows/utf16.hpp"
#include "process/ui_locale.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::kStorageUnavailable;
using testing::refused;
using testing::refused_text;

// Lists the launched files in launch order. Folders and web addresses both appear here, as both
// are opened through the simulated shell.
std::vector<std::string> launched(const CommandHarness& h) {
    std::vector<std::string> files;
    for (const auto& launch : h.sim.sims.shell.launches()) files.push_back(platform::from_utf16(launch.file));
    return files;
}

// Gives the themes of three windows in a fixed order, which is why the tests compare with vectors
// of three. An empty optional means the window follows the system.
std::vector<std::optional<shell::Theme>> window_themes(CommandHarness& h) {
    std::vector<std::optional<shell::Theme>> themes;
    for (std::string_view label : {"bar", "panel", "popup"})
        themes.push_back(h.app.shell.window_state(label)->settings.theme);
    return themes;
}

TEST(GetTheme, AnswersTheStoredTextAsItIs) {
    for (std::optional<std::string_view> stored :
         {std::optional<std::string_view>{}, {"dark"}, {"light"}, {"sepia"}}) {
        // A new harness for each value, because the first read is kept: a shared one would go on
        // answering the first case for the other three.
        CommandHarness h;
        h.app.set_setting(kThemeKey, stored);
        EXPECT_EQ(h.call("main", "get_theme"),
                  answered(stored ? "\"" + std::string(*stored) + "\"" : "null"));
    }
    // Fresh once more, since only a first read reaches the table. With a theme already kept, the
    // broken table would not be noticed.
    CommandHarness h;
    h.break_settings_table();
    EXPECT_EQ(h.call("main", "get_theme"), refused(std::string(kStorageUnavailable)));
}

TEST(GetTheme, OnceKnownTheThemeIsTheLastReadOrSavedWithoutReadingTheSettings) {
    CommandHarness h;
    h.app.set_setting(kThemeKey, "dark");
    EXPECT_EQ(h.call("main", "get_theme"), answered(R"("dark")"));
    EXPECT_EQ(h.call("bar", "set_theme", R"({"theme":null})"), answered("null"));
    // Must be null and not the "dark" read earlier: a save replaces what a read has kept.
    EXPECT_EQ(h.call("panel", "get_theme"), answered("null"));
    EXPECT_EQ(h.call("bar", "set_theme", R"({"theme":"light"})"), answered("null"));
    // No statement reads the row from now on, and a save that fails keeps nothing.
    h.refuse_settings_writes();
    // The refused write returns before keep, so "light" stays both in the row and in the state.
    EXPECT_EQ(h.call("main", "set_theme", R"({"theme":"dark"})"), refused(std::string(kStorageUnavailable)));
    h.break_settings_table();
    // Any read of the table would fail by now, so "light" can only come from the kept value.
    EXPECT_EQ(h.call("popup", "get_theme"), answered(R"("light")"));
}

TEST(SetTheme, StoresThemesTheWindowsAndTellsEveryWindow) {
    CommandHarness h;
    EXPECT_EQ(h.call("bar", "set_theme", R"({"theme":"dark"})"), answered("null"));
    EXPECT_EQ(h.app.setting(kThemeKey), "dark");
    EXPECT_EQ(window_themes(h), std::vector<std::optional<shell::Theme>>(3, shell::Theme::Dark));
    // The call came from "bar", yet "popup" hears the event, and exactly once.
    EXPECT_EQ(h.app.heard("popup"), std::vector<std::string>{R"(ostrel://theme-changed "dark")"});

    // Null, or no key, goes back to the system's choice: the row goes.
    h.app.shell.clear_events();
    EXPECT_EQ(h.call("bar", "set_theme", R"({"theme":null})"), answered("null"));
    EXPECT_EQ(h.app.setting(kThemeKey), std::nullopt);
    EXPECT_EQ(window_themes(h), std::vector<std::optional<shell::Theme>>(3, std::nullopt));
    // Going back to the system's theme is announced too, with a JSON null as the payload.
    EXPECT_EQ(h.app.heard("panel"), std::vector<std::string>{"ostrel://theme-changed null"});
    // The row is already gone at this point, so this also shows that deleting a missing row counts
    // as success.
    EXPECT_EQ(h.call("bar", "set_theme", "{}"), answered("null"));
    EXPECT_EQ(h.call("bar", "set_theme", R"({"theme":"light"})"), answered("null"));
    EXPECT_EQ(window_themes(h), std::vector<std::optional<shell::Theme>>(3, shell::Theme::Light));
}

TEST(SetTheme, RefusesAnyOtherTextAndChangesNothing) {
    CommandHarness h;
    h.app.set_setting(kThemeKey, "dark");
    // Each text comes close to a valid one or looks plausible. "system" is refused because the
    // system's choice is asked for with null, not with a word.
    for (std::string_view args : {R"({"theme":"Dark"})", R"({"theme":"system"})", R"({"theme":""})"})
        EXPECT_EQ(h.call("main", "set_theme", args),
                  refused(R"({"message":"알 수 없는 화면 모드입니다","repairable":false})"))
            << args;
    // A wrong type is caught while the arguments are parsed, before set_theme runs, so the answer
    // is plain text and not a record with a message.
    EXPECT_EQ(
        h.call("main", "set_theme", R"({"theme":1})"),
        refused_text("invalid args `theme` for command `set_theme`: invalid type: integer `1`, expected a "
                     "string"));
    // The two calls below take different paths, "light" through the write and null through the
    // delete, and both must report the failure.
    h.refuse_settings_writes();
    EXPECT_EQ(h.call("main", "set_theme", R"({"theme":"light"})"), refused(std::string(kStorageUnavailable)));
    EXPECT_EQ(h.call("main", "set_theme", R"({"theme":null})"), refused(std::string(kStorageUnavailable)));
    EXPECT_EQ(h.app.setting(kThemeKey), "dark");
    // The windows are still unthemed although the row says "dark": the test wrote that row
    // directly, and only a successful set_theme themes windows here.
    EXPECT_EQ(window_themes(h), std::vector<std::optional<shell::Theme>>(3, std::nullopt));
    EXPECT_TRUE(h.app.shell.events().empty());
}

TEST(Autostart, RegistersTheRunningExecutableOrSaysWhereItIsNot) {
    CommandHarness h;
    // Start at sign-in as the system keeps it: enabling works, disabling is refused.
    struct System : DesktopPlatformServices {
        bool is_autostart_enabled() const override { return enabled; }
        std::optional<std::string> current_exe_path() const override { return exe; }
        engine::PlatformResult<void> enable_autostart(std::string_view path) const override {
            calls.push_back("enable " + std::string(path));
            enabled = true;
            return {};
        }
        engine::PlatformResult<void> disable_autostart() const override {
            calls.push_back("disable");
            return std::unexpected(engine::platform_error::PermissionDenied{"로그인할 때 자동으로 시작하기"});
        }
        // These are mutable because the overridden methods are const, yet the fake has to record
        // its calls and remember that it was enabled.
        mutable std::vector<std::string> calls;
        mutable bool enabled = false;
        std::optional<std::string> exe = "/opt/kestovan/ostrel-desktop";
    } system;
    // A reference, so it shows the calls recorded later as well.
    const std::vector<std::string>& calls = system.calls;
    // The test changes `system.exe` further down and expects the commands to see it, so the served
    // object has to be this one and not a copy.
    h.app.platform_services.serve(system);
    EXPECT_EQ(h.call("main", "get_autostart"), answered("false"));
    EXPECT_EQ(h.call("main", "set_autostart", R"({"on":true})"), answered("null"));
    EXPECT_EQ(h.call("main", "get_autostart"), answered("true"));
    // Built from the same error value the fake returns, so the expected message follows the
    // wording of display() instead of repeating it here.
    const std::string refusal =
        engine::PlatformError(engine::platform_error::PermissionDenied{"로그인할 때 자동으로 시작하기"})
            .display();
    EXPECT_EQ(h.call("main", "set_autostart", R"({"on":false})"),
              refused(R"({"message":")" + refusal + R"(","repairable":false})"));
    EXPECT_EQ(calls, (std::vector<std::string>{"enable /opt/kestovan/ostrel-desktop", "disable"}));

    // Without its own path the program changes nothing, whichever way it was asked.
    system.exe = std::nullopt;
    for (std::string_view args : {R"({"on":true})", R"({"on":false})"})
        EXPECT_EQ(
            h.call("main", "set_autostart", args),
            refused(R"({"message":"KESTOVAN이 어디에 있는지 확인하지 못했습니다","repairable":false})"));
    // Still the two calls from before: with no path, neither enable nor disable is reached, even
    // though disable takes no path.
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(h.call("main", "set_autostart", R"({"on":"yes"})"),
              refused_text(
                  "invalid args `on` for command `set_autostart`: invalid type: string \"yes\", expected a "
                  "boolean"));
}

TEST(OpenDataFolder, ShowsTheFolderOrThePlatformsNotFound) {
    CommandHarness h;
    EXPECT_EQ(h.call("main", "open_data_folder"), answered("null"));
    EXPECT_EQ(launched(h), std::vector<std::string>{h.app.data_folder.string()});

    // With the folder deleted its path can still be worked out, so the command gets past its own
    // check and the refusal comes from the platform. It is marked repairable, unlike the one for a
    // folder that cannot be named.
    std::filesystem::remove_all(h.app.data_folder);
    const auto answer = h.call("main", "open_data_folder");
    const std::string not_found = engine::PlatformError(engine::platform_error::PathNotFound{""}).display();
    EXPECT_EQ(answer, refused(R"({"message":")" + not_found + R"(","repairable":true})"));
    // The message is shown to the person, so it must not carry the folder's path.
    EXPECT_EQ(answer.json.find(h.app.data_folder.string()), std::string::npos);
}

TEST(OpenSite, OpensThePageInThePersonsLanguage) {
    struct Case {
        std::optional<std::string_view> locale;
        std::string_view page;
        std::string_view address;
    };
    // Only an exact "en" adds the language part. No locale, "ko" and the upper-case "EN" all lead
    // to the address without it.
    const Case cases[] = {
        {std::nullopt, "home", "https://kestovan.app/"},
        {"en", "home", "https://kestovan.app/en/"},
        {"ko", "updates", "https://kestovan.app/updates"},
        {"en", "privacy", "https://kestovan.app/en/privacy"},
        {"EN", "support", "https://kestovan.app/support"},
    };
    for (const auto& c : cases) {
        // A new harness for each case keeps the launches apart, so the list below holds a single
        // address.
        CommandHarness h;
        h.app.set_setting(kUiLocaleKey, c.locale);
        EXPECT_EQ(h.call("main", "open_site", R"({"page":")" + std::string(c.page) + R"("})"),
                  answered("null"));
        EXPECT_EQ(launched(h), std::vector<std::string>{std::string(c.address)}) << c.page;
    }
    CommandHarness h;
    // Near misses: one differs by a capital letter, one by a trailing slash. They share a harness,
    // so the check after the loop covers all three.
    for (std::string_view page : {"Home", "", "updates/"})
        EXPECT_EQ(h.call("main", "open_site", R"({"page":")" + std::string(page) + R"("})"),
                  refused(R"({"message":"알 수 없는 페이지입니다","repairable":false})"));
    EXPECT_TRUE(launched(h).empty());
}

TEST(About, AnswersTheVersionAndTheLibrarysPathWhetherOrNotTheFileIsThere) {
    CommandHarness h;
    // The version is written out here, so it has to be changed together with config::kVersion.
    const std::string expected =
        R"({"version":"1.3.2","library_path":")" + (h.app.data_folder / "ostrel.db").string() + R"("})";
    EXPECT_EQ(h.call("main", "about"), answered(expected));
    std::filesystem::remove_all(h.app.data_folder);
    // The same answer without the folder shows that the path is computed and the disk is not
    // consulted.
    EXPECT_EQ(h.call("main", "about"), answered(expected));
}

// Without APPDATA and without the folders this system falls back to, there is no data folder.
TEST(About, WithoutADataFolderSaysSo) {
    CommandHarness h;
    const char* home = std::getenv("HOME");
    // Copied before the variables are unset, because the pointer from getenv may not stay valid
    // after the environment changes.
    const std::string saved_home = home ? home : "";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string saved_xdg = xdg ? xdg : "";
    ::unsetenv("APPDATA");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    // Both answers are gathered while the variables are gone and compared only after HOME and
    // XDG_DATA_HOME are back.
    const auto about = h.call("main", "about");
    const auto folder = h.call("main", "open_data_folder");
    // Put back only if it was set before, so that an unset variable does not come back as an empty
    // one.
    if (home) ::setenv("HOME", saved_home.c_str(), 1);
    if (xdg) ::setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
    constexpr std::string_view kNoFolder = R"({"message":"저장 위치를 찾지 못했습니다","repairable":false})";
    EXPECT_EQ(about, refused(std::string(kNoFolder)));
    EXPECT_EQ(folder, refused(std::string(kNoFolder)));
}

TEST(CloseToTrayNotice, ShowsItsTextFromTheBlockingPool) {
    CommandHarness h;
    post_close_to_tray_notice(h.handle().shell, h.handle().state, "KESTOVAN은 알림 영역에서 계속 실행됩니다");
    // The notice is only posted by the call above; draining lets the job finish before the toasts
    // are read.
    h.app.shell.drain();
    const auto shown = h.sim.sims.toasts.shown();
    // An ASSERT, because the lines below index the first toast and must not run on an empty list.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(platform::from_utf16(shown[0].title), "KESTOVAN");
    EXPECT_EQ(platform::from_utf16(shown[0].text), "KESTOVAN은 알림 영역에서 계속 실행됩니다");
}

}  // namespace
}  // namespace ostrel::desktop::commands
