// A program file picked by hand, checked on WindowsPlatform over the simulated desktop's drives folder.
#include "devices/program_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "ostrel-engine/testing/fake_platform.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::desktop::devices {
namespace {

TEST(IsAbsoluteWindowsPath, WantsADriveAndASeparatorOrTwoBackslashes) {
    struct Case {
        std::string_view path;
        bool absolute;
    };
    const Case cases[] = {
        {"C:\\tool.exe", true},
        {"c:/tool.exe", true},
        {"Z:\\", true},
        {"C:tool.exe", false},
        {"C:", false},
        {"1:\\tool.exe", false},
        {"CC:\\tool.exe", false},
        {"\\\\server\\share", true},
        {"\\\\?\\C:\\tool.exe", true},
        {"\\\\.\\pipe\\x", true},
        {"\\\\", false},
        {"\\\\\\server", false},
        {"\\\\/server", false},
        {"\\tool.exe", false},
        {"/usr/bin/tool.exe", false},
        {"", false},
        {"tool.exe", false},
        {" C:\\tool.exe", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_absolute_windows_path(c.path), c.absolute) << c.path;
}

// The name the file is offered under, or the refusal's message; the target is always the path as given.
std::string inspected(const engine::PlatformOps& platform, std::string_view path) {
    auto choice = inspect_program_file(platform, path);
    if (!choice) return choice.error().message;
    EXPECT_EQ(choice->target, path);
    EXPECT_EQ(choice->kind, storage::AppBindingKind::Path);
    return choice->display_name;
}

constexpr std::string_view kChoose = "프로그램 파일(.exe)을 선택하세요.";
constexpr std::string_view kMissing = "프로그램을 찾지 못했습니다. 파일을 다시 선택하세요.";

TEST(InspectProgramFile, FollowsLinksAndNamesTheFileByItsStem) {
    platform::testing::SimPlatform sim;
    const auto real = sim.write_file("C:\\Tools\\real.exe");
    const auto folder = sim.make_folder("C:\\Tools\\Folder");
    std::filesystem::create_symlink(real, sim.files.native_path("C:\\Tools\\link.exe"));
    std::filesystem::create_symlink(folder, sim.files.native_path("C:\\Tools\\folder.exe"));
    std::filesystem::create_symlink(sim.files.native_path("C:\\Tools\\gone"),
                                    sim.files.native_path("C:\\Tools\\dangling.exe"));
    sim.write_file("C:\\Tools\\T\xff.exe");
    sim.write_file("C:\\Tools\\.exe.exe");

    struct Case {
        std::string_view path;
        std::string outcome;
    };
    const Case cases[] = {
        // A link is taken as the file it names, under its own name and path.
        {"C:\\Tools\\link.exe", "link"},
        {"C:\\Tools\\folder.exe", std::string(kMissing)},
        {"C:\\Tools\\dangling.exe", std::string(kMissing)},
        // A name that cannot be read as text is shown with its unreadable bytes replaced.
        {"C:\\Tools\\T\xff.exe", "T\xEF\xBF\xBD"},
        {"C:\\Tools\\.exe.exe", ".exe"},
        // A separator at the end still names real.exe, but as a folder, which it is not.
        {"C:\\Tools\\real.exe\\", std::string(kMissing)},
        {"C:\\Tools\\real.exe.", std::string(kChoose)},
        {"C:\\Tools\\real", std::string(kChoose)},
    };
    for (const Case& c : cases) EXPECT_EQ(inspected(sim.platform, c.path), c.outcome) << c.path;
}

TEST(InspectProgramFile, PrefersADescriptionThatIsNotBlank) {
    platform::testing::SimPlatform sim;
    sim.sims.shell.install_app({.display_name = u"Editor",
                                .exe_path = u"C:\\Tools\\edit.exe",
                                .file_description = u"\tText Editor"});
    sim.write_file("C:\\Tools\\edit.exe");
    sim.sims.shell.install_app(
        {.display_name = u"Tabs", .exe_path = u"C:\\Tools\\tabs.exe", .file_description = u"\t\u3000"});
    sim.write_file("C:\\Tools\\tabs.exe");
    EXPECT_EQ(inspected(sim.platform, "C:\\Tools\\edit.exe"), "\tText Editor");
    EXPECT_EQ(inspected(sim.platform, "C:\\Tools\\tabs.exe"), "tabs");
}

// Without the Windows layer there is no file to look at: the file is taken as missing, after the text
// rule has had its say.
TEST(InspectProgramFile, OnAnotherPlatformOnlyTheTextRuleAnswers) {
    const engine::testing::NoopPlatform other;
    EXPECT_EQ(inspected(other, "C:tool.exe"), kChoose);
    EXPECT_EQ(inspected(other, "C:\\tool.exe"), kMissing);
}

}  // namespace
}  // namespace ostrel::desktop::devices
