/*
 * Builds the text of a host manifest and works out where each browser expects to find it, without
 * touching the disk or the registry itself. The two checks are separate from the builders, which
 * take their names and ids as given, so a caller runs the checks first.
 */
#include "bridge/host_manifest.hpp"

#include <algorithm>

#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/support/utf8_path.hpp"

namespace ostrel::bridge {

inline constexpr std::size_t kExtensionIdLength = 32;

bool is_extension_id(std::string_view id) {
    return id.size() == kExtensionIdLength &&
           std::ranges::all_of(id, [](char c) { return c >= 'a' && c <= 'p'; });
}

// The empty test must come first, because front and back need at least one character. The accepted
// set has no slash or backslash, so a checked name stays a single component in the key and the
// file path built below.
bool is_host_name(std::string_view name) {
    if (name.empty() || name.front() == '.' || name.back() == '.' ||
        name.find("..") != std::string_view::npos)
        return false;
    return std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    });
}

std::string host_manifest_json(const HostManifest& manifest) {
    core::json::JsonWriter w(core::json::JsonWriter::Layout::Pretty);
    w.begin_object();
    w.key("name").string(manifest.name);
    w.key("description").string(kHostDescription);
    w.key("path").string(manifest.program);
    w.key("type").string("stdio");
    w.key("allowed_origins").begin_array();
    for (const std::string& id : manifest.extension_ids) w.string("chrome-extension://" + id + "/");
    w.end_array();
    w.end_object();
    std::string text = std::move(w).take();
    text += '\n';
    return text;
}

// For Edge and com.ostrel.bridge the key ends in Edge\NativeMessagingHosts\com.ostrel.bridge.
std::u16string host_registry_key(HostBrowser browser, std::string_view name) {
    std::u16string key = browser == HostBrowser::Edge ? u"Software\\Microsoft\\Edge\\NativeMessagingHosts\\"
                                                      : u"Software\\Google\\Chrome\\NativeMessagingHosts\\";
    // A host name is ASCII, so each byte is one UTF-16 unit.
    key.append(name.begin(), name.end());
    return key;
}

std::filesystem::path host_manifest_file(HostBrowser browser, const std::filesystem::path& config_folder,
                                         std::string_view name) {
    const char* folder = browser == HostBrowser::Chrome ? "google-chrome"
                         : browser == HostBrowser::Edge ? "microsoft-edge"
                                                        : "chromium";
    // The suffix is added as text because the name has dots of its own: replacing the extension of
    // com.ostrel.bridge would drop its last part.
    return config_folder / folder / "NativeMessagingHosts" /
           core::path_from_utf8(std::string(name) + ".json");
}

}  // namespace ostrel::bridge
