/*
 * Turns each way of answering a page's call into one outcome: a success flag, a JSON text and, for
 * some rejections, a text row. The resolve and reject methods shape the JSON and pass it to
 * settle(), where one flag shared by all copies lets the first answer through to the sink. The
 * destructor of the shared state answers for a call that nobody settled.
 */
#include "shell/command.hpp"

#include <mutex>
#include <utility>

#include "ostrel-core/json/writer.hpp"

namespace ostrel::desktop::shell {

namespace json = core::json;

struct CommandReply::State {
    TextSink sink;
    std::atomic<bool> settled{false};
    // Runs on whichever thread lets go of the last copy. The exchange leaves a settled call alone,
    // and a reply without a sink ends silently.
    ~State() {
        if (!settled.exchange(true) && sink) {
            std::string text;
            json::append_json_string(text, "the command ended without an answer");
            sink(false, std::move(text), {});
        }
    }
};

CommandReply::CommandReply(Sink sink) : state_(std::make_shared<State>()) {
    // Wrapping an empty function would give a sink that tests as set and throws
    // std::bad_function_call when called.
    if (sink)
        state_->sink = [sink = std::move(sink)](bool ok, std::string json, RejectionText) {
            sink(ok, std::move(json));
        };
}
CommandReply::CommandReply(TextSink sink) : state_(std::make_shared<State>()) {
    state_->sink = std::move(sink);
}

void CommandReply::settle(bool ok, std::string json, RejectionText text) {
    // exchange() returns the old value, so of two threads settling at once just one reads false
    // and goes on. A default-made or moved-from reply has no state, and its answer is dropped.
    if (!state_ || state_->settled.exchange(true)) return;
    if (state_->sink) state_->sink(ok, std::move(json), std::move(text));
}

bool CommandReply::settled() const { return state_ && state_->settled.load(); }

void CommandReply::resolve_json(std::string json) { settle(true, std::move(json)); }
void CommandReply::resolve(const json::Value& value) { settle(true, json::to_compact_json(value)); }
void CommandReply::resolve_null() { settle(true, "null"); }
void CommandReply::reject_json(std::string json) { settle(false, std::move(json)); }
void CommandReply::reject(const json::Value& value) { settle(false, json::to_compact_json(value)); }
void CommandReply::reject(const json::Value& value, RejectionText text) {
    settle(false, json::to_compact_json(value), std::move(text));
}

void CommandReply::reject_text(std::string_view text) {
    std::string out;
    json::append_json_string(out, text);
    settle(false, std::move(out));
}

void CommandReply::reject_ui_error(std::string_view message, bool repairable,
                                   std::optional<std::string_view> code, RejectionText text) {
    json::JsonWriter w;
    w.begin_object();
    if (code) w.key("code").string(*code);
    w.key("message").string(message);
    w.key("repairable").boolean(repairable);
    w.end_object();
    settle(false, std::move(w).take(), std::move(text));
}

json::JsonResult<json::Value> CommandCall::parse_arguments() const {
    if (const auto* args = std::get_if<JsonArguments>(&arguments)) return json::parse_json_value(args->text);
    return json::Value::empty_object();
}

std::string command_not_found_text(std::string_view name) {
    std::string text = "Command ";
    text += name;
    text += " not found";
    return text;
}

}  // namespace ostrel::desktop::shell
