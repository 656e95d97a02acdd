#pragma once
// The companion extension played by a script, for the tests and benchmarks that run a browser command
// across processes: it starts the real ostrel-bridge as the browser would and speaks the extension's
// requests to it in native-messaging frames. Each call is one request and its reply; nothing here
// waits or polls on its own, so the caller decides when the extension looks at the queue.
//
//     auto extension = ScriptedExtension::start(OSTREL_BRIDGE_PROGRAM, app_data);
//     extension->connect(client, "chrome", 7);
//     if (auto job = extension->poll(); job && *job) extension->complete((*job)->id, R"([1,0,[],"ok"])");
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/host_process.hpp"

namespace ostrel::bridge {

// A command the bridge handed out: its row id and the command as the bridge wrote it.
struct PolledCommand {
    std::string id;
    std::string command_json;
};

class ScriptedExtension {
public:
    // The bridge at `program`, finding the library under `app_data` (its APPDATA), started for the
    // companion's origin. Fails with the reason.
    [[nodiscard]] static std::expected<ScriptedExtension, std::string> start(
        const std::string& program, const std::filesystem::path& app_data);

    // Registers as browser client `client` of `browser` ("chrome" or "edge") with a focused window.
    [[nodiscard]] std::expected<void, std::string> connect(std::string_view client, std::string_view browser,
                                                           std::int64_t window_id);
    // One poll of the queue: the command claimed for this client, or none.
    [[nodiscard]] std::expected<std::optional<PolledCommand>, std::string> poll();
    // Completes a claimed command with `result_json`; false when the bridge refused the result (a
    // command no longer open, for one).
    [[nodiscard]] std::expected<bool, std::string> complete(std::string_view id,
                                                            std::string_view result_json);
    // Whether the command is still open for this client.
    [[nodiscard]] std::expected<bool, std::string> is_active(std::string_view id);

    // The extension goes away: the bridge ends its session and gives its exit.
    HostExit disconnect() { return host_.finish(); }

private:
    explicit ScriptedExtension(HostProcess host) : host_(std::move(host)) {}
    std::expected<std::string, std::string> request(std::string_view body);

    HostProcess host_;
};

}  // namespace ostrel::bridge
