/*
 * Plays the extension's side of the conversation: each operation formats one JSON request, sends
 * it through `request` and judges the single reply. Fixed replies are compared as exact text, so
 * the bridge's member order and spacing count; a poll's reply is parsed instead, because its
 * content varies. An error string means that the exchange broke or the reply had no expected
 * shape, while a refused result or an inactive command comes back as a plain false.
 */
#include "bridge/scripted_extension.hpp"

#include <fmt/format.h>

#include "ostrel-core/json/value.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::bridge {
namespace {

namespace json = core::json;

constexpr std::string_view kDone = R"({"kind":"done"})";

// The result carries its own quotes, so the request formats below leave them out around each
// `quoted` value.
std::string quoted(std::string_view text) {
    std::string out;
    json::append_json_string(out, text);
    return out;
}

std::unexpected<std::string> unexpected_reply(std::string_view request, std::string_view reply) {
    return std::unexpected(fmt::format("the bridge answered {} with {}", request, reply));
}

}  // namespace

std::expected<ScriptedExtension, std::string> ScriptedExtension::start(
    const std::string& program, const std::filesystem::path& app_data) {
    auto host =
        HostProcess::start(program, {{"APPDATA", app_data.string()}}, {"chrome-extension://companion/"});
    if (!host) return std::unexpected(fmt::format("cannot start {}: {}", program, host.error().message()));
    return ScriptedExtension(std::move(*host));
}

// Two layers can fail: the round trip itself, and an empty inner value when the bridge ended
// without answering. Both become a message that names the request.
std::expected<std::string, std::string> ScriptedExtension::request(std::string_view body) {
    auto reply = host_.round_trip(body);
    if (!reply) return std::unexpected(fmt::format("no reply to {}: {}", body, reply.error().message()));
    if (!*reply) return std::unexpected(fmt::format("the bridge ended before answering {}", body));
    return std::move(**reply);
}

std::expected<void, std::string> ScriptedExtension::connect(std::string_view client, std::string_view browser,
                                                            std::int64_t window_id) {
    // Doubled braces are fmt's escape for single ones. Client `c`, browser `chrome` and window 7
    // give {"kind":"connect_browser","data":["c","chrome",7,true]}.
    const std::string body = fmt::format(R"({{"kind":"connect_browser","data":[{},{},{},true]}})",
                                         quoted(client), quoted(browser), window_id);
    OSTREL_TRY(reply, request(body));
    if (reply != R"({"kind":"connected"})") return unexpected_reply(body, reply);
    return {};
}

std::expected<std::optional<PolledCommand>, std::string> ScriptedExtension::poll() {
    constexpr std::string_view kPoll = R"({"kind":"poll_browser_command"})";
    OSTREL_TRY(reply, request(kPoll));
    auto parsed = json::parse_json_value(reply);
    // A reply that does not parse and one without a `job` member both end as unexpected; only an
    // explicit null means that no command was waiting.
    const json::Value* job = parsed ? parsed->find("job") : nullptr;
    if (!job) return unexpected_reply(kPoll, reply);
    if (job->is_null()) return std::nullopt;
    const json::Value* id = job->find("id");
    const json::Value* command = job->find("command");
    if (!id || id->kind() != json::Value::Kind::String || !command) return unexpected_reply(kPoll, reply);
    // The command is written anew from the parsed value, so its spacing need not match the
    // reply's.
    return PolledCommand{id->as_string(), json::to_compact_json(*command)};
}

std::expected<bool, std::string> ScriptedExtension::complete(std::string_view id,
                                                             std::string_view result_json) {
    // `result_json` goes in unquoted and unchecked, so it must already be a JSON value; a caller
    // can send a malformed one on purpose or by mistake.
    const std::string body = fmt::format(
        R"({{"kind":"complete_browser_command","data":{{"id":{},"result":{}}}}})", quoted(id), result_json);
    OSTREL_TRY(reply, request(body));
    if (reply == kDone) return true;
    // Only the start is compared, since the rest of an error reply varies; every error counts as a
    // refusal, whatever its reason.
    if (reply.starts_with(R"({"kind":"error")")) return false;
    return unexpected_reply(body, reply);
}

std::expected<bool, std::string> ScriptedExtension::is_active(std::string_view id) {
    const std::string body =
        fmt::format(R"({{"kind":"check_browser_command","data":{{"id":{}}}}})", quoted(id));
    OSTREL_TRY(reply, request(body));
    if (reply == R"({"kind":"command_active","active":true})") return true;
    if (reply == R"({"kind":"command_active","active":false})") return false;
    // Unlike in `complete`, an error reply ends here as a failure and not as false.
    return unexpected_reply(body, reply);
}

}  // namespace ostrel::bridge
