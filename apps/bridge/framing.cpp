#include "bridge/framing.hpp"
#include "ostrel-core/support/try.hpp"

#include <array>
#include <cerrno>

#include <fmt/format.h>

namespace ostrel::bridge {
namespace {

bool is_broken_pipe(const std::error_code& error) { return error == std::errc::broken_pipe; }

NativeReadError read_failed(const std::error_code& error) {
    return native_read_error::ReadFailed{error.message()};
}

}  // namespace

std::expected<std::string, NativeReadError> read_native_frame(ByteSource& input) {
    std::array<char, kFrameLengthBytes> header{};
    auto got = read_exactly(input, header);
    if (!got) {
        // The browser closing its end of the pipe is the input ending, not a failure.
        if (is_broken_pipe(got.error())) return std::unexpected(native_read_error::EndOfInput{});
        return std::unexpected(read_failed(got.error()));
    }
    if (*got < header.size()) return std::unexpected(native_read_error::EndOfInput{});

    std::uint32_t length = 0;
    for (std::size_t i = 0; i < header.size(); ++i)
        length |= static_cast<std::uint32_t>(static_cast<unsigned char>(header[i])) << (8 * i);
    if (length > MAX_NATIVE_MESSAGE_BYTES) return std::unexpected(native_read_error::TooLarge{length});

    std::string body(length, '\0');
    // Inside a body every failure, the end of input and a broken pipe included, is a read failure:
    // the bytes read so far are no message.
    OSTREL_TRY_MAP(body_got, read_failed, read_exactly(input, body));
    if (body_got < length)
        return std::unexpected(native_read_error::ReadFailed{
            fmt::format("the input ended after {} of {} bytes of a message", body_got, length)});
    return body;
}

std::string frame_length_bytes(std::uint32_t length) {
    std::string bytes(kFrameLengthBytes, '\0');
    for (std::size_t i = 0; i < kFrameLengthBytes; ++i)
        bytes[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return bytes;
}

std::expected<void, std::error_code> write_native_frame(ByteSink& output, std::string_view body) {
    OSTREL_TRY_VOID(output.write_all(frame_length_bytes(static_cast<std::uint32_t>(body.size()))));
    OSTREL_TRY_VOID(output.write_all(body));
    return output.flush();
}

}  // namespace ostrel::bridge
