#pragma once
// Native-messaging frames: a 4-byte little-endian body length, then the body (one JSON value, no
// delimiter). Bodies are capped at 262,144 bytes in both directions.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <system_error>

#include "bridge/native_io.hpp"
#include "ostrel-core/json/error.hpp"
#include "ostrel-core/support/error_variant.hpp"

namespace ostrel::bridge {

inline constexpr std::uint32_t MAX_NATIVE_MESSAGE_BYTES = 262'144;
inline constexpr std::size_t kFrameLengthBytes = 4;

// Why no request came out of a frame, in this order.
enum class NativeReadErrorKind : std::uint8_t { EndOfInput, TooLarge, ReadFailed, Malformed };

namespace native_read_error {
// The input ended before a frame began or inside its length.
struct EndOfInput {
    bool operator==(const EndOfInput&) const = default;
};
// The announced body is over the cap; it is left unread.
struct TooLarge {
    std::uint32_t length = 0;
    bool operator==(const TooLarge&) const = default;
};
// Any other read failure, including an input that ends inside a body.
struct ReadFailed {
    std::string message;  // the system's text for the failure
    bool operator==(const ReadFailed&) const = default;
};
// The body is not a valid request.
struct Malformed {
    core::json::JsonReadError error;
    bool operator==(const Malformed&) const = default;
};
}  // namespace native_read_error
struct NativeReadError
    : core::ErrorVariant<NativeReadErrorKind, native_read_error::EndOfInput, native_read_error::TooLarge,
                         native_read_error::ReadFailed, native_read_error::Malformed> {
    using ErrorVariant::ErrorVariant;
};

// Reads exactly one frame and gives its body. The length is checked against the cap before the
// body's buffer is allocated, and the buffer is exactly as long as announced. Never gives Malformed.
[[nodiscard]] std::expected<std::string, NativeReadError> read_native_frame(ByteSource& input);

// The 4 length bytes of a body of `length` bytes.
std::string frame_length_bytes(std::uint32_t length);

// Writes the length, then the body, then flushes; stops at the first step that fails. The body
// must be within the cap (callers replace a larger one).
[[nodiscard]] std::expected<void, std::error_code> write_native_frame(ByteSink& output,
                                                                      std::string_view body);

}  // namespace ostrel::bridge
