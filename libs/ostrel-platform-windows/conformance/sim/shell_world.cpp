/*
 * Installs two programs in the simulated shell at construction, an editor and a tool that opens no
 * window, and hands their paths to the cases. The Apps folder item is added only on request, and
 * bitmaps are deleted through the simulated GDI. All of it lives in the backend's parts.
 */
#include "ostrel-platform-windows/conformance/shell_world.hpp"

#include "ostrel-platform-windows/conformance/sim/backend_parts.hpp"

namespace ostrel::platform::conformance {

struct ShellWorld::State {
    BackendParts& parts;
};

namespace {
constexpr std::u16string_view kEditor = u"C:\\Program Files\\Editor\\editor.exe";
constexpr std::u16string_view kTool = u"C:\\Tools\\tool.exe";
}  // namespace

ShellWorld::ShellWorld(const Backend& backend) : state_(new State{backend.parts()}) {
    state_->parts.families.shell.install_app(
        {.display_name = u"Editor", .exe_path = std::u16string(kEditor), .file_description = u"Text Editor"});
    state_->parts.families.shell.install_app(
        {.display_name = u"Tool", .exe_path = std::u16string(kTool), .opens_window = false});
}
ShellWorld::~ShellWorld() = default;

// Path and description must stay the same as those the constructor installs, since cases compare
// them with the shell's answers.
WorldProgram ShellWorld::program_file() const { return {std::u16string(kEditor), u"Text Editor"}; }

std::u16string ShellWorld::program_that_ends_at_once() const { return std::u16string(kTool); }

std::optional<WorldAppsFolderItem> ShellWorld::add_apps_folder_item() {
    state_->parts.families.shell.install_app({.apps_folder_id = u"Contoso.Mail_8wekyb3d8bbwe!App",
                                              .display_name = u"Mail",
                                              .app_user_model_id = u"Contoso.Mail_8wekyb3d8bbwe!App"});
    // Repeats the names just installed: the parsing name is the apps_folder_id, without the
    // shell:AppsFolder prefix.
    return WorldAppsFolderItem{u"Mail", u"Contoso.Mail_8wekyb3d8bbwe!App"};
}

// Goes to GDI and not to the shell, as DeleteObject does on Windows for an item's image.
bool ShellWorld::delete_bitmap(std::uint64_t bitmap) const {
    return state_->parts.families.gdi.delete_object(bitmap);
}

}  // namespace ostrel::platform::conformance
