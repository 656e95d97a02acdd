#pragma once
// One call from a page: its command name, its arguments (the JSON the page passed, or a raw byte
// body), the label of the window whose page made it, and the one reply.
//
// The shell answers "plugin:" commands itself, after the window's permission check. Every other name
// goes to the program's command handler on the main thread:
//
//     shell.set_command_handler([&](CommandCall& call) {
//         if (call.name != "echo") return false;                // unknown: the shell answers
//         auto args = call.parse_arguments();                   // "Command echo not found"
//         if (!args) { call.reply.reject_text(args.error().display()); return true; }
//         // Long work goes elsewhere; the reply may be settled later, from any thread.
//         boost::asio::post(shell.task_executor(), [reply = std::move(call.reply), v = std::move(*args)]()
//         mutable {
//             reply.resolve(v);
//         });
//         return true;                                          // known: the handler answers
//     });
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "ostrel-core/json/error.hpp"
#include "ostrel-core/json/value.hpp"

namespace ostrel::desktop::shell {

// The arguments as the page sent them: the JSON text of the argument object ("{}" when none).
struct JsonArguments {
    std::string text;
};
// A raw byte body in place of JSON arguments.
struct BytesArguments {
    std::string bytes;
};
using CommandArguments = std::variant<JsonArguments, BytesArguments>;

// What a rejection carries beside its JSON value: the key of the text row its sentence was written
// from and the JSON object of the values of the row's slots ("{}" when it has none); an empty key for a
// rejection of no row.
struct RejectionText {
    std::string key;
    std::string args_json = "{}";
    bool operator==(const RejectionText&) const = default;
};

// The page's pending call, settled exactly once: with a value (JSON text), or rejected with one JSON
// value (a UiError object, or a text). Copies share the one call; settling from any thread is safe,
// and a second settlement is dropped. A reply whose last copy goes away unsettled rejects the call
// with "the command ended without an answer", so no page waits for ever.
class CommandReply {
public:
    // Receives the outcome once: ok, and the JSON text of the value or of the rejection.
    using Sink = std::function<void(bool ok, std::string json)>;
    // The same with the rejection's text key, for a transport that sends it on.
    using TextSink = std::function<void(bool ok, std::string json, RejectionText text)>;

    CommandReply() = default;
    explicit CommandReply(Sink sink);
    explicit CommandReply(TextSink sink);

    // The JSON text of the result, written by its record's writer (compact).
    void resolve_json(std::string json);
    void resolve(const core::json::Value& value);
    void resolve_null();
    // A rejection's JSON value as written (an object or a string).
    void reject_json(std::string json);
    void reject(const core::json::Value& value);
    void reject(const core::json::Value& value, RejectionText text);
    // A plain text, sent as a JSON string.
    void reject_text(std::string_view text);
    // {"code":…,"message":…,"repairable":…}: the keys in ascending order, `code` only when given.
    void reject_ui_error(std::string_view message, bool repairable, std::optional<std::string_view> code = {},
                         RejectionText text = {});

    bool settled() const;
    explicit operator bool() const { return state_ != nullptr; }

private:
    struct State;
    void settle(bool ok, std::string json, RejectionText text = {});
    std::shared_ptr<State> state_;
};

struct CommandCall {
    std::string name;
    CommandArguments arguments = JsonArguments{"{}"};
    std::string window;  // the calling window's label
    CommandReply reply;

    bool has_bytes() const { return std::holds_alternative<BytesArguments>(arguments); }
    // The argument text as a value tree (an empty object for a bytes body: the handler refuses each
    // argument of a bytes call with its own text).
    core::json::JsonResult<core::json::Value> parse_arguments() const;
};

// The program's command handler: true when it knows the name and has taken the call (it then settles
// the reply, now or later); false leaves the reply untouched and the shell answers not-found.
using CommandHandler = std::function<bool(CommandCall& call)>;

// The program's handlers of the calls it answers: `on_arrival` (optional) sees each call first, on the
// thread its transport read it on, and takes those that need nothing of the main thread (it answers
// them there from what is safe to reach from any thread, or sends them on to a pool itself), returning
// false for the rest; `on_main` takes every call left, on the main thread.
struct CommandHandlers {
    CommandHandler on_arrival;
    CommandHandler on_main;
};

// "Command NAME not found", with the name as the page sent it.
std::string command_not_found_text(std::string_view name);

}  // namespace ostrel::desktop::shell
