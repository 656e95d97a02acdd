/*
 * Registers the host by giving each browser in `kBrowsers` its own copy of the manifest under the
 * configuration folder. There is no other record: the file being there is the registration, so
 * adding, removing and looking up all work out its path with `host_manifest_file`. They must be
 * given the same place and name to meet at the same file.
 */
#include <array>
#include <system_error>

#include "bridge/host_registration.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/utf8_path.hpp"

namespace ostrel::bridge {
namespace {

namespace fs = std::filesystem;

constexpr std::array kBrowsers{HostBrowser::Chrome, HostBrowser::Edge, HostBrowser::Chromium};

}  // namespace

std::span<const HostBrowser> host_browsers() { return kBrowsers; }

fs::path host_place(std::string_view, const fs::path&, const fs::path& config_folder) {
    return config_folder;
}

std::expected<void, std::string> register_host(const HostManifest& manifest, const fs::path& place) {
    const std::string text = host_manifest_json(manifest);
    for (HostBrowser browser : kBrowsers) {
        const fs::path file = host_manifest_file(browser, place, manifest.name);
        std::error_code error;
        // `replace_file` needs the folder to exist, and a browser that has never run may have
        // none. A folder already there is no error.
        fs::create_directories(file.parent_path(), error);
        if (error)
            return std::unexpected("cannot create " + core::path_to_utf8(file.parent_path()) + ": " +
                                   error.message());
        // Stops at the first failure; copies written for earlier browsers stay.
        OSTREL_TRY_VOID(host_files::replace_file(file, text));
    }
    return {};
}

// Every browser's manifest is tried, so one that cannot go leaves the others gone; the first failure is
// the answer.
std::expected<void, std::string> unregister_host(std::string_view name, const fs::path& place) {
    std::expected<void, std::string> outcome;
    for (HostBrowser browser : kBrowsers) {
        auto removed = host_files::remove_file(host_manifest_file(browser, place, name));
        // Testing `outcome` keeps a later failure from replacing the first.
        if (!removed && outcome) outcome = std::move(removed);
    }
    return outcome;
}

std::optional<fs::path> registered_manifest(HostBrowser browser, std::string_view name,
                                            const fs::path& place) {
    fs::path file = host_manifest_file(browser, place, name);
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    return file;
}

}  // namespace ostrel::bridge
