/*
 * Registers the host by writing one manifest file and pointing a key per browser under
 * HKEY_CURRENT_USER at it. A lookup goes the other way, from the browser's key to the path stored
 * there, and does not check that the file exists. Keys come from `host_registry_key` and so depend
 * on the browser and the host name alone.
 */
#include <windows.h>

#include <array>

#include <fmt/format.h>

#include "bridge/host_registration.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/utf8_path.hpp"

namespace ostrel::bridge {
namespace {

namespace fs = std::filesystem;

// Chromium on Windows reads Chrome's key.
constexpr std::array kBrowsers{HostBrowser::Chrome, HostBrowser::Edge};

// wchar_t is 16 bits wide on Windows, so each UTF-16 unit is copied across unchanged.
std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

std::unexpected<std::string> registry_failure(std::string_view what, std::u16string_view key, LSTATUS code) {
    return std::unexpected(fmt::format("cannot {} HKEY_CURRENT_USER\\{}: win32 error {}", what,
                                       core::path_to_utf8(fs::path(wide(key))), code));
}

}  // namespace

std::span<const HostBrowser> host_browsers() { return kBrowsers; }

// Derived from the program's path alone, so a removal must name the same program to find the
// manifest again.
fs::path host_place(std::string_view name, const fs::path& program, const fs::path&) {
    return program.parent_path() / core::path_from_utf8(std::string(name) + ".json");
}

std::expected<void, std::string> register_host(const HostManifest& manifest, const fs::path& place) {
    // The file comes first, so a failed write leaves no new key naming a manifest that is not
    // there.
    OSTREL_TRY_VOID(host_files::replace_file(place, host_manifest_json(manifest)));
    // The key's default value is the manifest's path, as REG_SZ with its terminating NUL counted.
    const std::wstring value = place.native();
    // A path of 20 characters gives (20 + 1) * 2 = 42 bytes.
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    for (HostBrowser browser : kBrowsers) {
        const std::u16string key = host_registry_key(browser, manifest.name);
        HKEY opened = nullptr;
        // Opens the key if it exists and creates it otherwise, which lets a second install
        // overwrite the first.
        LSTATUS code = ::RegCreateKeyExW(HKEY_CURRENT_USER, wide(key).c_str(), 0, nullptr,
                                         REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &opened, nullptr);
        if (code != ERROR_SUCCESS) return registry_failure("create", key, code);
        code =
            ::RegSetValueExW(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes);
        ::RegCloseKey(opened);
        // Tested only after the key is closed, so a failed write does not leak the handle.
        if (code != ERROR_SUCCESS) return registry_failure("write", key, code);
    }
    return {};
}

// Every key and the manifest are tried, so a step that fails leaves behind no more than itself; the
// first failure is the answer.
std::expected<void, std::string> unregister_host(std::string_view name, const fs::path& place) {
    std::expected<void, std::string> outcome;
    for (HostBrowser browser : kBrowsers) {
        const std::u16string key = host_registry_key(browser, name);
        const LSTATUS code = ::RegDeleteKeyW(HKEY_CURRENT_USER, wide(key).c_str());
        // A key that is not there counts as removed, and a later failure does not replace the
        // first.
        if (code != ERROR_SUCCESS && code != ERROR_FILE_NOT_FOUND && outcome)
            outcome = registry_failure("delete", key, code);
    }
    if (auto removed = host_files::remove_file(place); !removed && outcome) outcome = std::move(removed);
    return outcome;
}

std::optional<fs::path> registered_manifest(HostBrowser browser, std::string_view name, const fs::path&) {
    const std::wstring key = wide(host_registry_key(browser, name));
    DWORD bytes = 0;
    // This first call asks only for the size in bytes.
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // A size of 42 bytes gives 42 / 2 + 1 = 22 characters, one to spare; the next call is told of
    // all 44 bytes.
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value.data(),
                       &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    // Cuts at the first NUL, so the terminator and the spare character do not end up in the path.
    value.resize(::wcsnlen(value.c_str(), value.size()));
    return fs::path(value);
}

}  // namespace ostrel::bridge
