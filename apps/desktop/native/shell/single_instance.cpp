/*
 * Decides whether a start becomes the running program or passes its argv and cwd to the one
 * already there. acquire takes the folder's locks: the start that gets the instance lock binds the
 * socket and returns the guard, while a later one sends a single JSON request and waits for the
 * acknowledgement. listen serves the other end of that exchange, so both sides depend on the same
 * JSON keys and the same acknowledgement text.
 */
#include "shell/single_instance.hpp"

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::desktop::shell {

namespace fs = std::filesystem;
namespace json = core::json;

namespace {

struct HandOverMessage {
    std::vector<std::string> argv;
    std::string cwd;
};

inline constexpr auto kHandOverJson =
    json::record<HandOverMessage>("struct HandOver", json::field<&HandOverMessage::argv>("argv"),
                                  json::field<&HandOverMessage::cwd>("cwd"));

constexpr std::string_view kAcknowledgement = "ok\n";
std::string unanswered_text() {
    return "KESTOVAN is already running but did not answer within " +
           std::to_string(kHandOverTimeout.count()) + " seconds; this start ends and leaves it running";
}

std::string hand_over_text(const std::vector<std::string>& argv, const std::string& cwd) {
    json::JsonWriter w;
    w.begin_object().key("argv").begin_array();
    for (const auto& a : argv) w.string(a);
    w.end_array().key("cwd").string(cwd).end_object();
    return std::move(w).take();
}

}  // namespace
}  // namespace ostrel::desktop::shell

namespace ostrel::core::json {
// Stands outside the unnamed namespace because a specialization belongs to its template's
// namespace, and ahead of listen, whose JSON read needs it.
template <>
struct JsonCodec<desktop::shell::HandOverMessage> : RecordCodec<desktop::shell::kHandOverJson> {};
}  // namespace ostrel::core::json

namespace ostrel::desktop::shell {

ShellResult<
    std::variant<std::unique_ptr<SingleInstance>, SingleInstance::HandedOver, SingleInstance::Unanswered>>
SingleInstance::acquire(const fs::path& run_folder, std::string_view identifier,
                        const std::vector<std::string>& argv, const std::string& cwd) {
    OSTREL_TRY_VOID(make_private_folder(run_folder));
    const fs::path folder = run_folder / std::string(identifier);
    OSTREL_TRY_VOID(make_private_folder(folder));

    // Starting is one at a time: whoever holds "starting" either becomes the running program, and
    // listens before it lets go, or finds one that is listening.
    OSTREL_TRY(locks, take_instance_locks(folder));
    const fs::path socket_path = folder / "instance.sock";

    if (!locks.instance) {
        auto ack =
            local_request(socket_path, hand_over_text(argv, cwd), kAcknowledgement.size(), kHandOverTimeout);
        // Running out of time is a result of its own, with text for the caller to print; other
        // failures go on as errors.
        if (!ack && ack.error().timed_out()) return Unanswered{unanswered_text()};
        OSTREL_TRY(answer, std::move(ack));
        if (answer != kAcknowledgement)
            return std::unexpected(
                ShellError(shell_error::Refused{"the running program did not take the command line"}));
        return HandedOver{};
    }
    // We hold the instance lock, so a socket file left there is from a program that has ended.
    OSTREL_TRY(server, LocalSocketServer::bind(socket_path));
    // The constructor is private, so std::make_unique could not call it.
    auto guard = std::unique_ptr<SingleInstance>(new SingleInstance());
    guard->lock_ = std::move(locks.instance);
    guard->server_ = std::move(server);
    return guard;
}

SingleInstance::~SingleInstance() {
    // The server goes before the lock, so no other start can win the instance lock while this
    // server still exists.
    server_.reset();
    lock_.reset();
}

void SingleInstance::listen(Notice notice) {
    server_->serve([notice = std::move(notice)](std::string request) -> std::string {
        auto message = json::read_json_document_as<HandOverMessage>(request);
        // The empty reply differs from the acknowledgement, so the sender's acquire ends with an
        // error.
        if (!message) return {};
        notice(std::move(message->argv), std::move(message->cwd));
        // Sent only once notice has returned, so a slow notice uses up the sender's
        // kHandOverTimeout.
        return std::string(kAcknowledgement);
    });
}

}  // namespace ostrel::desktop::shell
