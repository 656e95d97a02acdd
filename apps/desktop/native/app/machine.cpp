#include "app/machine.hpp"

#include <array>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "ostrel-core/support/app_folders.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-platform-windows/sim/session_state.hpp"
#include "ostrel-platform-windows/sim/sim_shell.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::desktop {
namespace {

// Windows language ids for the two languages the program speaks.
constexpr std::uint16_t kKoreanLanguageId = 0x0412;
constexpr std::uint16_t kEnglishLanguageId = 0x0409;

// The programs every Windows installation keeps in its system folder, which the utility functions
// open from there: each with the names and the window the real one shows, in both languages.
struct SystemProgram {
    std::string_view file;
    std::u16string_view name_en, name_ko;
    std::u16string_view title_en, title_ko;
    std::u16string_view window_class;
    platform::win::Rect rect;
};
constexpr std::array<SystemProgram, 3> kSystemPrograms{{
    {"notepad.exe",
     u"Notepad",
     u"메모장",
     u"Untitled - Notepad",
     u"제목 없음 - Windows 메모장",
     u"Notepad",
     {240, 120, 1200, 760}},
    {"calc.exe",
     u"Calculator",
     u"계산기",
     u"Calculator",
     u"계산기",
     u"ApplicationFrameWindow",
     {1360, 140, 1720, 700}},
    {"Taskmgr.exe",
     u"Task Manager",
     u"작업 관리자",
     u"Task Manager",
     u"작업 관리자",
     u"TaskManagerWindow",
     {320, 180, 1220, 820}},
}};
// The known-folder id of the system folder, by which the Apps folder lists the programs there.
constexpr std::u16string_view kSystemFolderId = u"{1AC14E77-02E7-4E5D-B744-2EB1AE5198B7}";

// Started from the shell, each opens its window in front with the keyboard, as the real one does.
void install_system_programs(platform::sim::SimDesktop& desktop,
                             const platform::win::LocalFileSystem& files) {
    const bool korean = simulated_ui_language() == kKoreanLanguageId;
    const std::u16string folder = platform::sim::SessionState{}.system_directory;
    platform::sim::SimShell shell(desktop);
    for (const SystemProgram& program : kSystemPrograms) {
        const std::u16string file = platform::to_utf16(program.file);
        const std::u16string name(korean ? program.name_ko : program.name_en);
        const std::u16string path = folder + u"\\" + file;
        shell.install_app({
            .apps_folder_id = std::u16string(kSystemFolderId) + u"\\" + file,
            .display_name = name,
            .exe_path = path,
            .local_path = platform::to_utf16(files.native_path(platform::from_utf16(path))),
            .app_user_model_id = {},
            .file_description = name,
            .window = {.class_name = std::u16string(program.window_class),
                       .title = std::u16string(korean ? program.title_ko : program.title_en),
                       .rect = program.rect,
                       .activate = true},
        });
    }
}

// Gives the drives the system folder's programs, each an empty stand-in; one already there is kept
// as it is.
void give_system_programs(const platform::win::LocalFileSystem& files) {
    const std::string folder = platform::from_utf16(platform::sim::SessionState{}.system_directory);
    for (const SystemProgram& program : kSystemPrograms) {
        const std::string native = files.native_path(folder + "\\" + std::string(program.file));
        if (files.metadata_readable(native)) continue;
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(native).parent_path(), ignored);
        // A program that cannot be placed is reported as missing when it is opened.
        if (auto writer = files.create_new_file(native)) (void)(*writer)->finish();
    }
}

// The Windows user's folder name: the login name here, where it is one plain folder name.
std::string user_folder_name() {
    for (const char* name : {"USERNAME", "USER"}) {
        const auto value = core::process_environment(name);
        if (value && !value->empty() && *value != "." && *value != ".." &&
            value->find_first_of("/\\:") == std::string::npos)
            return *value;
    }
    return "User";
}

// The apps the person installed through the simulated desktop's page, one name a line, kept beside
// the drive folders (no Windows path reaches it). The program reads its installed-app list once, at
// start-up, so an app installed during a run is in that list from the next start, as on Windows.
std::filesystem::path person_apps_file(const std::filesystem::path& drives) {
    return drives / "installed-apps.txt";
}

// Installed again in the order they were, so each keeps its Apps-folder id and the buttons bound to it
// still start it. A line that is no name is passed over.
void reinstall_person_apps(platform::sim::SimDesktop& desktop, const std::filesystem::path& file) {
    std::ifstream in(file);
    platform::sim::SimShell shell(desktop);
    for (std::string line; std::getline(in, line);) {
        const std::string_view name = core::trim_white_space(line);
        if (name.empty() || core::has_control_character(name)) continue;
        shell.install_app(platform::sim::person_app(platform::to_utf16(name), shell.apps().size() + 1));
    }
}

}  // namespace

std::uint16_t simulated_ui_language() {
    auto lang = core::process_environment("LC_ALL");
    if (!lang || lang->empty()) lang = core::process_environment("LANG");
    if (lang && lang->starts_with("ko")) return kKoreanLanguageId;
    return kEnglishLanguageId;
}

SimulatedMachine::SimulatedMachine(const std::filesystem::path& drives)
    : drives_(drives), desktop_(core::system_clock()), sims_(desktop_), files_(drives) {
    desktop_.add_monitor(
        {.bounds = {0, 0, 1920, 1080}, .work = std::nullopt, .primary = true, .device = {}, .scale = 1.0});
    desktop_.add_shell_windows();
    give_system_programs(files_);
    install_system_programs(desktop_, files_);
    reinstall_person_apps(desktop_, person_apps_file(drives));
    documents_ = files_.native_path("C:\\Users\\" + user_folder_name() + "\\Documents");
    std::error_code ignored;  // a folder that cannot be made is reported by the save into it
    std::filesystem::create_directories(documents_, ignored);
}

SimulatedMachine::~SimulatedMachine() {
    std::string names;
    for (const platform::sim::SimApp& app : platform::sim::SimShell(desktop_).apps())
        if (app.apps_folder_id.starts_with(platform::sim::kPersonAppIdPrefix))
            names += platform::from_utf16(app.display_name) + "\n";
    const std::filesystem::path file = person_apps_file(drives_);
    std::error_code ignored;
    if (names.empty() && !std::filesystem::exists(file, ignored)) return;
    // A list that cannot be written is lost; the apps were there for this run.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << names;
}

platform::Systems SimulatedMachine::systems() const {
    return sims_.systems(files_, core::system_clock(), core::thread_sleeper());
}

}  // namespace ostrel::desktop
