// Bad input from the browser must never crash the bridge's reading: the frames (length, cap, bodies cut
// short) and the request envelope with every kind's data, over a memory source handed out in pieces.
// A malformed body leaves the stream in step, so reading goes on with the next frame, as the program's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "bridge/bridge_main.hpp"
#include "bridge/native_io.hpp"

using namespace ostrel::bridge;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the piece size, so reads that split a length or a body are reached too.
    const std::size_t piece = 1 + data[0] % 64;
    MemorySource input(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), piece);
    // Every frame is at least its length, so the input bounds the number of messages.
    for (std::size_t messages = 0; messages <= size; ++messages) {
        auto request = read_native_message(input);
        if (request) continue;
        if (const auto* malformed = std::get_if<native_read_error::Malformed>(&request.error().value)) {
            // The standard-error line is built from this text.
            if (malformed->error.display().empty()) std::abort();
            continue;
        }
        break;  // the end of input, a read failure or a refused length ends a session
    }
    return 0;
}
