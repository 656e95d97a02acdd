#pragma once
// How Chrome and Edge find the bridge: a native-messaging host manifest (a JSON file naming the host,
// the program and the extensions allowed to start it), registered where each browser looks for it:
// on Windows a registry key per browser under HKEY_CURRENT_USER whose default value is the manifest's
// path, elsewhere a copy of the manifest in each browser's NativeMessagingHosts folder.
//
//     HostManifest manifest{kHostName, "C:\\...\\ostrel-bridge.exe", {"abcdefghijklmnopabcdefghijklmnop"}};
//     host_manifest_json(manifest);   // the file's text
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::bridge {

// The host's name, which the extension passes to connectNative.
inline constexpr std::string_view kHostName = "com.ostrel.bridge";
inline constexpr std::string_view kHostDescription = "KESTOVAN browser bridge";

struct HostManifest {
    std::string name;
    // The bridge's program, absolute, as UTF-8 text.
    std::string program;
    // The ids of the extensions that may start the host (32 letters a to p each).
    std::vector<std::string> extension_ids;
};

// True for an extension id as the browsers form them: 32 characters from 'a' to 'p'.
bool is_extension_id(std::string_view id);

// True for a host name the browsers accept: dot-separated parts of lower-case ASCII letters, digits
// and underscores, not beginning or ending with a dot nor holding two in a row.
bool is_host_name(std::string_view name);

// The manifest's text: name, description, path, type "stdio" and the extensions' origins
// ("chrome-extension://<id>/"), pretty-printed with a final line feed.
std::string host_manifest_json(const HostManifest& manifest);

// The browsers that find a host through a registration of their own.
enum class HostBrowser { Chrome, Edge, Chromium };

// Where `browser` looks for the registration of host `name`: the registry key under
// HKEY_CURRENT_USER on Windows (Chromium shares Chrome's), the manifest file elsewhere, under the
// user's configuration folder (`config_folder`: $XDG_CONFIG_HOME or ~/.config).
std::u16string host_registry_key(HostBrowser browser, std::string_view name);
std::filesystem::path host_manifest_file(HostBrowser browser, const std::filesystem::path& config_folder,
                                         std::string_view name);

}  // namespace ostrel::bridge
