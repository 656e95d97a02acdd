/*
 * Builds a SimulatedMachine over a scratch drives folder and checks what its constructor lays out
 * and its destructor keeps: the system folder's programs, their names in the desktop's language,
 * and the apps a person installed. Where programs are listed or started, a WindowsPlatform is put
 * over the machine's systems, and the effects are read back from the same simulated desktop. The
 * machine reads the language from the environment while it is constructed, so an override has to
 * be in place first. The scratch folder is declared before the machine because the machine's
 * destructor still looks into the drives.
 */
#include "app/machine.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/testing/app_testing.hpp"
#include "ostrel-platform-windows/sim/sim_shell.hpp"
#include "ostrel-platform-windows/windows_platform.hpp"

namespace ostrel::desktop {
namespace {

using ::testing::ElementsAre;
using testing::ScratchFolder;
namespace wu = core::windows_utility;

// Sets an environment variable for the life of the object, and puts the old value back.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change, since `setenv` may invalidate the pointer that
        // `getenv` returned.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~EnvironmentOverride() {
        // A variable that was unset is removed again; one that was set but empty goes back to
        // empty.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the old value a second time, perhaps over a later override.
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Answers none for every name, so no program the tests start can have been found through this
// lookup.
engine::AppLookup no_apps() {
    return [](std::string_view) -> std::optional<engine::ResolvedApp> { return std::nullopt; };
}

TEST(SimulatedMachine, OpensTheProgramsOfTheSystemFolderOnAFreshMachine) {
    // `LC_ALL` is read before `LANG`, so the titles expected below do not depend on the host's own
    // language.
    const EnvironmentOverride english("LC_ALL", "en_US.UTF-8");
    ScratchFolder scratch;
    SimulatedMachine machine(scratch.path() / "drives");
    const platform::WindowsPlatform platform(machine.systems(), no_apps());
    for (const core::WindowsUtility& utility :
         {core::WindowsUtility{wu::Notepad{}}, core::WindowsUtility{wu::Calculator{}},
          core::WindowsUtility{wu::TaskManager{}}})
        ASSERT_TRUE(platform.run_windows_utility(utility).has_value());
    // Native paths: drive C: is the folder `c` under the drives. The journal shows these, while
    // the processes below carry the Windows paths.
    const auto folder = scratch.path() / "drives" / "c" / "Windows" / "system32";
    EXPECT_THAT(machine.desktop().journal(),
                ElementsAre("ShellExecuteW(" + (folder / "notepad.exe").string() + ")",
                            "ShellExecuteW(" + (folder / "calc.exe").string() + ")",
                            "ShellExecuteW(" + (folder / "Taskmgr.exe").string() + ")"));
    // Each started as the real one: its process, and its window in front with the real title; the last
    // one started is in front and gets the keys typed.
    std::vector<std::u16string> images;
    for (const auto& process : machine.desktop().processes())
        if (process.pid != machine.desktop().own_pid()) images.push_back(process.image_path);
    EXPECT_THAT(images, ElementsAre(u"C:\\Windows\\system32\\notepad.exe", u"C:\\Windows\\system32\\calc.exe",
                                    u"C:\\Windows\\system32\\Taskmgr.exe"));
    std::vector<std::u16string> titles;
    for (const auto handle : machine.desktop().z_order())
        if (const auto w = machine.desktop().window(handle); w && w->pid != 0 && w->title != u"")
            titles.push_back(w->title);
    // A superset, because the desktop may hold titled windows besides these three.
    EXPECT_THAT(titles, ::testing::IsSupersetOf({u"Untitled - Notepad", u"Calculator", u"Task Manager"}));
    const auto front = machine.desktop().foreground();
    ASSERT_TRUE(front);
    EXPECT_EQ(machine.desktop().window(*front)->title, u"Task Manager");
    ASSERT_TRUE(platform.send_text_input("안녕\n").has_value());
    EXPECT_EQ(machine.desktop().received_text(*front), u"안녕\n");
}

TEST(SimulatedMachine, ListsTheSystemProgramsInTheAppsFolderInTheDesktopsLanguage) {
    ScratchFolder scratch;
    struct Case {
        const char* lang;
        std::vector<std::string> names;
    };
    // Expected in name order, not in the order of installation, which starts with Notepad.
    const Case cases[] = {{"ko_KR.UTF-8", {"계산기", "메모장", "작업 관리자"}},
                          {"en_US.UTF-8", {"Calculator", "Notepad", "Task Manager"}}};
    for (const Case& c : cases) {
        const EnvironmentOverride lang("LC_ALL", c.lang);
        // Names are chosen during construction, so each language needs a new machine; each also
        // gets its own drives.
        SimulatedMachine machine(scratch.path() / c.lang);
        const platform::WindowsPlatform platform(machine.systems(), no_apps());
        const auto apps = platform.list_installed_apps();
        ASSERT_TRUE(apps.has_value());
        std::vector<std::string> names;
        for (const auto& app : *apps) names.push_back(app.name);
        EXPECT_EQ(names, c.names) << c.lang;
    }
}

TEST(SimulatedMachine, ListsAnAppThePersonInstalledFromTheNextStartUnderTheSameId) {
    const EnvironmentOverride english("LC_ALL", "en_US.UTF-8");
    ScratchFolder scratch;
    const auto drives = scratch.path() / "drives";
    std::u16string id;
    {
        // The list of installed apps is written when this machine is destroyed, so the block has
        // to end before the next one is built.
        SimulatedMachine machine(drives);
        platform::sim::SimShell shell(machine.desktop());
        // The same number that the next start computes when it reinstalls from the saved name,
        // which is why the id comes out equal.
        const auto app = platform::sim::person_app(u"그림판", shell.apps().size() + 1);
        id = app.apps_folder_id;
        shell.install_app(app);
    }
    SimulatedMachine machine(drives);
    const platform::WindowsPlatform platform(machine.systems(), no_apps());
    const auto apps = platform.list_installed_apps();
    ASSERT_TRUE(apps.has_value());
    std::vector<std::string> names;
    for (const auto& app : *apps) names.push_back(app.name);
    EXPECT_THAT(names, ElementsAre("Calculator", "Notepad", "Task Manager", "그림판"));
    // Started by that id, it opens its window in front.
    ASSERT_TRUE(platform::sim::SimShell(machine.desktop()).start_app(id).has_value());
    const auto front = machine.desktop().foreground();
    ASSERT_TRUE(front);
    EXPECT_EQ(machine.desktop().window(*front)->title, u"그림판");
}

TEST(SimulatedMachine, KeepsAProgramTheDrivesAlreadyHold) {
    ScratchFolder scratch;
    const auto notepad = scratch.path() / "drives" / "c" / "Windows" / "system32" / "notepad.exe";
    std::filesystem::create_directories(notepad.parent_path());
    std::ofstream(notepad) << "the person's own";
    const SimulatedMachine machine(scratch.path() / "drives");
    std::stringstream kept;
    kept << std::ifstream(notepad).rdbuf();
    EXPECT_EQ(kept.str(), "the person's own");
}

}  // namespace
}  // namespace ostrel::desktop
