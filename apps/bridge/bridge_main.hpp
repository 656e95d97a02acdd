#pragma once
// The whole life of the ostrel-bridge program: find the shared database, refuse to work without it,
// serve one request at a time until the input ends, then end the session's browser client.
#include <filesystem>
#include <optional>
#include <string>

#include "bridge/framing.hpp"
#include "bridge/native_io.hpp"
#include "bridge/reply.hpp"
#include "bridge/request.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::bridge {

// Reads one frame and decodes its body as a request.
[[nodiscard]] std::expected<Request, NativeReadError> read_native_message(ByteSource& input);

// Encodes the reply and writes it as one frame; a reply over the cap is replaced by the error reply of
// ReplyTooLarge.
[[nodiscard]] std::expected<void, std::error_code> write_native_reply(ByteSink& output,
                                                                      const BridgeReply& reply);

// Opens the shared library file and configures it (pragmas, busy timeout, migrations).
[[nodiscard]] storage::StorageResult<storage::Database> open_library_database(
    const std::filesystem::path& path, const storage::DatabaseOptions& options = {});

// Carries out one request; the session's client id may be filled by connect_browser.
BridgeReply dispatch_request(storage::Database& db, std::optional<std::string>& session_client_id,
                             Request&& request, ByteSink& errors);

// What the program starts with, apart from its streams.
struct BridgeSetup {
    // The data folder the database lives in; none when the environment names none.
    std::optional<std::filesystem::path> data_folder;
    storage::DatabaseOptions database_options{};
};

// The program's exit status: 1 when there is no data folder, 0 on every other ending.
int run_bridge(const BridgeSetup& setup, ByteSource& input, ByteSink& output, ByteSink& errors);

// The real program: the environment, standard input, output and error.
int bridge_main();

}  // namespace ostrel::bridge
