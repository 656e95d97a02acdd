#pragma once
// Registering the bridge as a native-messaging host of the signed-in user, and removing it again: what
// an installer does (or mirrors) when it installs and uninstalls the programs. Each system has its
// form: host_registration_win32.cpp writes the manifest once and a registry key per browser naming
// it; host_registration_posix.cpp writes a copy of the manifest into each browser's folder.
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bridge/host_manifest.hpp"

namespace ostrel::bridge {

// The browsers a registration serves on this system.
std::span<const HostBrowser> host_browsers();

// Where host `name`'s registration goes: on Windows the manifest file the registry keys name, beside
// the bridge's `program`; elsewhere the user's configuration folder (`config_folder`), under which
// each browser has its own.
std::filesystem::path host_place(std::string_view name, const std::filesystem::path& program,
                                 const std::filesystem::path& config_folder);

// Writes the manifest (whole or not at all: a file once replaced) and registers it with every browser
// of `host_browsers()`; a registration already there is replaced. Fails with a sentence naming what
// could not be written.
[[nodiscard]] std::expected<void, std::string> register_host(const HostManifest& manifest,
                                                             const std::filesystem::path& place);

// Removes host `name`'s registrations and its manifest; what is already gone is no failure.
[[nodiscard]] std::expected<void, std::string> unregister_host(std::string_view name,
                                                               const std::filesystem::path& place);

// The manifest file through which `browser` finds host `name` now; none when it is not registered.
std::optional<std::filesystem::path> registered_manifest(HostBrowser browser, std::string_view name,
                                                         const std::filesystem::path& place);

// The portable steps both forms share.
namespace host_files {
// Writes `text` to a sibling of `file` and renames it over `file`, so a reader never sees half a
// manifest; the folder must exist.
[[nodiscard]] std::expected<void, std::string> replace_file(const std::filesystem::path& file,
                                                            std::string_view text);
// Removes `file`; one already gone is no failure.
[[nodiscard]] std::expected<void, std::string> remove_file(const std::filesystem::path& file);
}  // namespace host_files

}  // namespace ostrel::bridge
