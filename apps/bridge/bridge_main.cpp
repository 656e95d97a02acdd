#include "bridge/bridge_main.hpp"

#include <system_error>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "bridge/browser_requests.hpp"
#include "bridge/error_line.hpp"
#include "bridge/tab_set_requests.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/utf8_path.hpp"
#include "ostrel-storage/browser_queue.hpp"
#include "ostrel-storage/data_folder.hpp"

namespace ostrel::bridge {
namespace {

namespace fs = std::filesystem;
namespace nre = native_read_error;

// The browser starts the bridge in a working folder of its own choosing, so an APPDATA that is empty
// or relative would put the library there; such a value counts as unset.
std::optional<std::string> environment_with_absolute_appdata(std::string_view name) {
    auto value = core::process_environment(name);
    if (name == "APPDATA" && value && !core::path_from_utf8(*value).is_absolute()) return std::nullopt;
    return value;
}

// Any failure to read the entry's metadata counts as no database: the file is the desktop
// program's to create.
bool database_exists(const fs::path& path) {
    std::error_code error;
    const auto status = fs::status(path, error);
    return !error && fs::exists(status);
}

// A body that is no request the bridge knows.
NativeReadError malformed(core::json::JsonReadError error) { return nre::Malformed{std::move(error)}; }

}  // namespace

std::expected<Request, NativeReadError> read_native_message(ByteSource& input) {
    OSTREL_TRY(body, read_native_frame(input));
    OSTREL_TRY_MAP(request, malformed, read_request(body));
    return std::move(request);
}

std::expected<void, std::error_code> write_native_reply(ByteSink& output, const BridgeReply& reply) {
    std::string body = encode_reply(reply);
    if (body.size() > MAX_NATIVE_MESSAGE_BYTES)
        body = encode_reply(error_reply(bridge_error::ReplyTooLarge{}));
    return write_native_frame(output, body);
}

storage::StorageResult<storage::Database> open_library_database(const fs::path& path,
                                                                const storage::DatabaseOptions& options) {
    return storage::open_database(path, options);
}

BridgeReply dispatch_request(storage::Database& db, std::optional<std::string>& session_client_id,
                             Request&& request, ByteSink& errors) {
    if (std::holds_alternative<Ping>(request)) return handle_ping();
    if (auto* data = std::get_if<SaveTabSetData>(&request)) return handle_save_tab_set(db, *data, errors);
    if (std::holds_alternative<ListTabSets>(request)) return handle_list_tab_sets(db, errors);
    if (auto* data = std::get_if<DeleteTabSetData>(&request)) return handle_delete_tab_set(db, *data, errors);
    return handle_browser_request(db, session_client_id, std::move(request));
}

int run_bridge(const BridgeSetup& setup, ByteSource& input, ByteSink& output, ByteSink& errors) {
    if (!setup.data_folder) {
        write_error_line(errors, "APPDATA is not set");
        return 1;
    }
    const fs::path path = storage::database_path(*setup.data_folder);
    if (!database_exists(path)) {
        (void)write_native_reply(output, error_reply(bridge_error::MissingDatabase{}));
        return 0;
    }
    auto db = open_library_database(path, setup.database_options);
    if (!db) {
        write_error_line(errors, "cannot open the library: " + db.error().display());
        (void)write_native_reply(output, error_reply(bridge_error::OpenFailed{}));
        return 0;
    }

    std::optional<std::string> session_client_id;
    while (true) {
        auto request = read_native_message(input);
        BridgeReply reply;
        if (request) {
            reply = dispatch_request(*db, session_client_id, std::move(*request), errors);
        } else if (auto* malformed = std::get_if<nre::Malformed>(&request.error().value)) {
            write_error_line(errors, "malformed request: " + malformed->error.display());
            reply = error_reply(bridge_error::Malformed{});
        } else if (auto* too_large = std::get_if<nre::TooLarge>(&request.error().value)) {
            // The announced body stays unread, so the stream is out of step: stop here.
            write_error_line(errors, fmt::format("refused a {} byte message", too_large->length));
            (void)write_native_reply(output, error_reply(bridge_error::TooLarge{}));
            break;
        } else if (auto* failed = std::get_if<nre::ReadFailed>(&request.error().value)) {
            write_error_line(errors, "read failed: " + failed->message);
            break;
        } else {
            break;  // the end of input
        }
        if (!write_native_reply(output, reply)) break;
    }

    // A failure here has no one left to hear it; the desktop's wait runs out on its own.
    if (session_client_id) (void)end_browser_session(*db, *session_client_id);
    return 0;
}

int bridge_main() {
    BridgeSetup setup;
    setup.data_folder = storage::data_folder_path(environment_with_absolute_appdata);
    const StandardStreams streams = standard_streams();
    return run_bridge(setup, *streams.input, *streams.output, *streams.errors);
}

}  // namespace ostrel::bridge
