#include "ostrel-platform-windows/conformance/shell_world.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <objbase.h>

#include <cstdint>

namespace ostrel::platform::conformance {
namespace {

// A program of the system's own folder, which every Windows (and Wine) has.
std::u16string system_program(std::u16string_view name) {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    std::u16string path(reinterpret_cast<const char16_t*>(folder), length);
    path += u'\\';
    path += name;
    return path;
}

}  // namespace

struct ShellWorld::State {};

ShellWorld::ShellWorld(const Backend&) : state_(new State{}) {
    // The apartment the platform logic enters on every thread that uses COM.
    (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
}
ShellWorld::~ShellWorld() = default;

// Its description differs between systems and languages.
WorldProgram ShellWorld::program_file() const { return {system_program(u"notepad.exe"), std::nullopt}; }

// A console program that prints the machine's name and ends.
std::u16string ShellWorld::program_that_ends_at_once() const { return system_program(u"hostname.exe"); }

// Adding an item to the Apps folder means installing an app on the machine.
std::optional<WorldAppsFolderItem> ShellWorld::add_apps_folder_item() { return std::nullopt; }

bool ShellWorld::delete_bitmap(std::uint64_t bitmap) const {
    return DeleteObject(reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(bitmap))) != 0;
}

}  // namespace ostrel::platform::conformance
