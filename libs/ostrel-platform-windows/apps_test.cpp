/*
 * Runs the app functions against a simulated desktop whose shell, COM runtime, files and clock the
 * tests control. A test sets up apps or bindings, may arm a fault on a named system call, and then
 * compares the outcome. Errors are compared as their debug text, which checks the kind and its
 * fields in one go. Several tests also require that no shell object is left alive, so an early
 * return that keeps an item or an enumerator is noticed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "ostrel-platform-windows/apps.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::platform {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;
namespace pe = engine::platform_error;
namespace call = sim::call;
using engine::PlatformError;

using testing::describe;

// The table covers both sides of the success limit, 32 and 33, each code with its own mapping, and
// codes such as 0 and 8 that fall to the default text.
TEST(ShellOpen, ResultCodesBecomeTheirErrors) {
    testing::SimPlatform s;
    struct Case {
        std::int64_t code;
        std::string error;
    };
    const Case cases[] = {
        {42, "ok"},
        {33, "ok"},
        {32, R"(Unexpected { operation: "파일 열기", detail: "shell execute error 32" })"},
        {2, R"(PathNotFound { path: "C:\\doc.txt" })"},
        {3, R"(PathNotFound { path: "C:\\doc.txt" })"},
        {5, R"(PermissionDenied { operation: "파일 열기" })"},
        {26, R"(Unexpected { operation: "파일 열기", detail: "sharing violation" })"},
        {31, R"(NotSupported { operation: "파일 열기" })"},
        {8, R"(Unexpected { operation: "파일 열기", detail: "shell execute error 8" })"},
        {0, R"(Unexpected { operation: "파일 열기", detail: "shell execute error 0" })"},
    };
    for (const Case& c : cases) {
        // The fault simply sets the shell's answer, so 42 and 33 are armed the same way although
        // they mean success. One use per case keeps a code from reaching the next row.
        s.desktop.fail(call::kShellExecute, {.code = c.code, .times = 1});
        EXPECT_EQ(describe(shell_open(s.sims.shell, "C:\\doc.txt", "파일 열기")), c.error) << c.code;
    }
}

// The low 16 bits give the Win32 number: 0x800704C7 holds 0x04C7, which is 1223, cancelled, and
// 0x80070057 holds 87. 0x8007000E and 0x800A000E share the low bits 14, but only the first has the
// Win32 facility, so the second is shown whole in hex.
TEST(PlatformErrorFromHresult, Win32CodesByTheirLowBitsOthersInHex) {
    struct Case {
        std::uint32_t code;
        std::string error;
    };
    const Case cases[] = {
        {0x80070002, R"(PathNotFound { path: "" })"},
        {0x80070003, R"(PathNotFound { path: "" })"},
        {0x800700A1, R"(PathNotFound { path: "" })"},
        {0x80070005, R"(PermissionDenied { operation: "앱 열기" })"},
        {0x800704C7, R"(PermissionDenied { operation: "앱 열기" })"},
        {0x80070032, R"(NotSupported { operation: "앱 열기" })"},
        {0x80070057, R"(Unexpected { operation: "앱 열기", detail: "win32 error 87" })"},
        {0x00070005, R"(PermissionDenied { operation: "앱 열기" })"},  // the facility decides, not the sign
        {0x80004005, R"(Unexpected { operation: "앱 열기", detail: "hresult 0x80004005" })"},
        {0x8007000E, R"(Unexpected { operation: "앱 열기", detail: "win32 error 14" })"},
        {0x800A000E, R"(Unexpected { operation: "앱 열기", detail: "hresult 0x800A000E" })"},
        {0x00000000, R"(Unexpected { operation: "앱 열기", detail: "hresult 0x00000000" })"},
        {0x8000FFFF, R"(Unexpected { operation: "앱 열기", detail: "hresult 0x8000FFFF" })"},
    };
    // Codes are written unsigned to keep them readable as hex; the cast gives the function the
    // same 32 bits as an HRESULT.
    for (const Case& c : cases)
        EXPECT_EQ(platform_error_from_hresult(static_cast<win::Hresult>(c.code), "앱 열기").debug(), c.error)
            << std::hex << c.code;
}

// The prefix test is case-sensitive and asks for no separator. "shell:appsfolder\Calc!App"
// therefore gets the prefix a second time, while "shell:AppsFolderX" is left as it is.
TEST(ShellParsingName, PrefixesIdsThatDoNotStartWithExactlyTheFolderName) {
    struct Case {
        engine::AppTarget target;
        std::string name;
    };
    const Case cases[] = {
        {engine::app_target::AppsFolder{"Microsoft.WindowsCalculator_8wekyb3d8bbwe!App"},
         "shell:AppsFolder\\Microsoft.WindowsCalculator_8wekyb3d8bbwe!App"},
        {engine::app_target::AppsFolder{"shell:AppsFolder\\Calc!App"}, "shell:AppsFolder\\Calc!App"},
        {engine::app_target::AppsFolder{"shell:appsfolder\\Calc!App"},
         "shell:AppsFolder\\shell:appsfolder\\Calc!App"},
        {engine::app_target::AppsFolder{"shell:AppsFolderX"}, "shell:AppsFolderX"},
        {engine::app_target::Path{"C:\\Windows\\notepad.exe"}, "C:\\Windows\\notepad.exe"},
    };
    for (const Case& c : cases) EXPECT_EQ(shell_parsing_name(c.target), c.name);
}

// Joins name and id so that one comparison checks both the order and which duplicate survived.
// `std::get` would throw on a path target, but the list only builds Apps-folder targets.
std::vector<std::string> names_and_ids(const std::vector<engine::InstalledApp>& apps) {
    std::vector<std::string> out;
    for (const auto& a : apps)
        out.push_back(a.name + " = " + std::get<engine::app_target::AppsFolder>(a.target).id);
    return out;
}

// Ten items go in. Two are dropped as blank, which leaves eight; the three neighbouring
// calculators become one, which leaves six. The survivor is spelled "Calculator" because that item
// came first from the shell.
TEST(ListInstalledApps, SortsByLowerCasedNameKeepsShellOrderOnTiesAndDropsBlankAndRepeatedItems) {
    testing::SimPlatform s;
    const sim::AppsFolderItem items[] = {
        {u"zebra", u"z!App"},         {u"Notepad", u"{1AC14E77}\\notepad.exe"},
        {u"   ", u"blank!App"},       // a name of spaces only
        {u"Nameless", u"\u3000"},     // a blank parsing name
        {u"notepad", u"second!App"},  // the same name in other letters: the shell's order stays
        {u"Ärger", u"umlaut!App"},    // ä sorts after z, byte by byte
        {u"Calculator", u"calc!App"}, {u"Calculator", u"calc!App"},  // the same item twice: once
        {u"Zed calc", u"calc!App"},    // the same target under another name, apart once sorted: both
        {u"CALCULATOR", u"calc!App"},  // ... and next to it once sorted: once
    };
    for (const auto& item : items) s.sims.shell.add_apps_folder_item(item);
    auto apps = s.platform.list_installed_apps();
    ASSERT_TRUE(apps) << apps.error().debug();
    EXPECT_THAT(
        names_and_ids(*apps),
        ElementsAre("Calculator = calc!App", "Notepad = {1AC14E77}\\notepad.exe", "notepad = second!App",
                    "zebra = z!App", "Zed calc = calc!App", "Ärger = umlaut!App"));
    // Also covers the skipped blank items and the repeated ones: each must have been released.
    EXPECT_EQ(s.sims.shell.live_objects(), 0);
}

TEST(ListInstalledApps, FailuresOfTheFolderAreMappedAndItemFailuresDropOnlyThatItem) {
    struct Case {
        std::string name;
        // The system call to disturb; `fault` says with which code, after how many good calls, or
        // for which argument.
        std::string_view call;
        sim::Fault fault;
        std::string answer;
    };
    // The first three rows stop the whole listing and give an error. In the fourth, `skip = 1`
    // lets one item through before the enumeration fails, so "a" remains. In the last, the
    // argument limits the fault to b!App, so only that item is lost.
    const Case cases[] = {
        {"folder not created",
         call::kCreateItemFromParsingName,
         {.code = static_cast<std::int32_t>(0x80070005)},
         R"(PermissionDenied { operation: "설치된 앱 읽기" })"},
        {"folder created without an item",
         call::kCreateItemFromParsingName,
         {.code = 0},
         R"(Unexpected { operation: "설치된 앱 읽기", detail: "hresult 0x00000000" })"},
        {"no enumerator",
         call::kBindToHandler,
         {.code = static_cast<std::int32_t>(0x80004005)},
         R"(Unexpected { operation: "설치된 앱 읽기", detail: "hresult 0x80004005" })"},
        {"enumeration fails after the first item",
         call::kEnumNext,
         {.code = static_cast<std::int32_t>(0x80004005), .skip = 1},
         "a"},
        {"one name unreadable",
         call::kGetDisplayName,
         {.code = static_cast<std::int32_t>(0x80004005), .argument = u"b!App"},
         "a c"},
    };
    for (const Case& c : cases) {
        // A new desktop for each case, because these faults have no use limit and would otherwise
        // carry over.
        testing::SimPlatform s;
        for (auto id : {u"a", u"b", u"c"})
            s.sims.shell.add_apps_folder_item({id, std::u16string(id) + u"!App"});
        s.desktop.fail(c.call, c.fault);
        auto apps = s.platform.list_installed_apps();
        // Holds either the error text or the names joined by spaces, so a single string describes
        // success and failure alike.
        std::string answer;
        if (!apps)
            answer = apps.error().debug();
        else
            for (const auto& a : *apps) answer += (answer.empty() ? "" : " ") + a.name;
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(s.sims.shell.live_objects(), 0) << c.name;
    }
}

// New threads are needed because the started flag is thread-local and lives as long as its thread:
// an earlier test may already have set it on the main thread. Each thread makes two calls that
// both ask for COM, so two inits in total, not four, prove the once-per-thread rule.
TEST(ComInitOnce, EachThreadStartsComOnceWithApartmentAndNoDde) {
    testing::SimPlatform s;
    const auto list_twice = [&] {
        (void)s.platform.list_installed_apps();
        (void)s.platform.read_app_file_description("C:\\x.exe");
    };
    // Both threads live at once, so they cannot share an id.
    std::thread first(list_twice);
    std::thread second(list_twice);
    first.join();
    second.join();
    // Read after both joins, so neither thread can still be adding an entry.
    const auto inits = s.sims.com.inits();
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_NE(inits[0].thread, inits[1].thread);
    // 6 is apartment threading, 2, combined with OLE1 DDE disabled, 4.
    EXPECT_EQ(inits[0].flags, 6u);
    EXPECT_EQ(inits[1].flags, 6u);
}

// Two names are in play. A binding that resolves answers with the name stored in the binding; a
// failure answers with the name in the `AppRef`, here the same for each case so the two cannot be
// confused.
TEST(ResolveApp, BindingsWhoseTargetIsGoneAreNotFoundUnderTheNameTheButtonSaved) {
    testing::SimPlatform s;
    s.write_file("C:\\Tools\\edit.exe");
    s.sims.shell.add_apps_folder_item({u"Calculator", u"Calc!App"});
    s.bind("path", "Editor (stored)", engine::app_target::Path{"C:\\Tools\\edit.exe"});
    s.bind("gone-path", "Old", engine::app_target::Path{"C:\\Tools\\removed.exe"});
    s.bind("calc", "Calculator", engine::app_target::AppsFolder{"Calc!App"});
    s.bind("gone-item", "Old app", engine::app_target::AppsFolder{"Removed!App"});
    struct Case {
        std::string id;
        std::string answer;
    };
    // "no-binding" was never bound, so it fails at the lookup, whereas the two "gone" ids have a
    // binding but no target behind it. All three give the same kind of error.
    const Case cases[] = {
        {"path", "Editor (stored)"},
        {"calc", "Calculator"},
        {"gone-path", R"(AppNotFound { display_name: "버튼의 이름" })"},
        {"gone-item", R"(AppNotFound { display_name: "버튼의 이름" })"},
        {"no-binding", R"(AppNotFound { display_name: "버튼의 이름" })"},
    };
    for (const Case& c : cases) {
        auto resolved = s.platform.resolve_app(core::AppRef{c.id, "버튼의 이름"});
        EXPECT_EQ(resolved ? resolved->display_name : resolved.error().debug(), c.answer) << c.id;
        // Availability must agree with resolving. The prefix "App" marks the error rows, so a
        // successful case must not use a stored name that begins with it.
        EXPECT_EQ(s.platform.is_app_available(core::AppRef{c.id, "버튼의 이름"}),
                  std::string_view(c.answer).starts_with("App") ? false : true)
            << c.id;
    }
}

// Follows one app from launch to window, then checks two failures: a target the shell cannot find,
// and a shell error that must keep its own kind.
TEST(LaunchApp, StartsThroughTheShellAndNamesTheStoredAppWhenTheShellCannotFindIt) {
    testing::SimPlatform s;
    s.standard_desktop();
    s.sims.shell.install_app({.apps_folder_id = u"Calc!App",
                              .display_name = u"Calculator",
                              .exe_path = u"C:\\Program Files\\Calc\\calc.exe",
                              .app_user_model_id = u"Calc!App",
                              .window = {.title = u"Calculator"},
                              .window_delay = 300ms});
    // The stored name differs from the shell's "Calculator", and the launch has to work from the
    // target alone.
    const engine::ResolvedApp calc{"b1", "계산기", engine::app_target::AppsFolder{"Calc!App"}};
    ASSERT_TRUE(s.platform.launch_app(calc));
    const auto launches = s.sims.shell.launches();
    ASSERT_EQ(launches.size(), 1u);
    // The shell receives the id behind the folder prefix, not the path of the executable.
    EXPECT_EQ(launches[0].file, u"shell:AppsFolder\\Calc!App");
    EXPECT_NE(launches[0].pid, 0u);
    // The process runs at once; its window comes once the clock reaches its delay.
    EXPECT_EQ(s.platform.find_window(calc).value(), std::nullopt);
    s.clock.advance(300ms);
    EXPECT_TRUE(s.platform.find_window(calc).value());

    const engine::ResolvedApp removed{"b2", "지운 앱", engine::app_target::AppsFolder{"Removed!App"}};
    EXPECT_EQ(describe(s.platform.launch_app(removed)), R"(AppNotFound { display_name: "지운 앱" })");
    // Code 31 is not a missing path, so `launch_app` passes it on as `NotSupported` with the
    // operation instead of naming the app.
    s.desktop.fail(call::kShellExecute, {.code = 31});
    EXPECT_EQ(describe(s.platform.launch_app(calc)), R"(NotSupported { operation: "앱 열기" })");
}

// Covers a padded description, a blank one, a program with none and a file that is not there. The
// last three all answer with no value, so a caller cannot tell them apart.
TEST(ReadAppFileDescription, AnswersOnlyADescriptionThatIsNotBlank) {
    testing::SimPlatform s;
    s.sims.shell.install_app(
        {.display_name = u"", .exe_path = u"C:\\Tools\\edit.exe", .file_description = u" Editor "});
    s.sims.shell.install_app(
        {.display_name = u"", .exe_path = u"C:\\Tools\\blank.exe", .file_description = u" \t"});
    s.sims.shell.install_app({.display_name = u"", .exe_path = u"C:\\Tools\\none.exe"});
    EXPECT_EQ(s.platform.read_app_file_description("C:\\Tools\\edit.exe"), " Editor ");
    // The path is given in other letter case and still finds the same program.
    EXPECT_EQ(s.platform.read_app_file_description("c:\\tools\\EDIT.exe"), " Editor ");
    EXPECT_EQ(s.platform.read_app_file_description("C:\\Tools\\blank.exe"), std::nullopt);
    EXPECT_EQ(s.platform.read_app_file_description("C:\\Tools\\none.exe"), std::nullopt);
    EXPECT_EQ(s.platform.read_app_file_description("C:\\Tools\\missing.exe"), std::nullopt);
    // Uses the program that answered above, so the missing value can only come from the failed
    // property read.
    s.desktop.fail(call::kGetString, {.code = static_cast<std::int32_t>(0x80004005)});
    EXPECT_EQ(s.platform.read_app_file_description("C:\\Tools\\edit.exe"), std::nullopt);
    EXPECT_EQ(s.sims.shell.live_objects(), 0);
}

}  // namespace
}  // namespace ostrel::platform
