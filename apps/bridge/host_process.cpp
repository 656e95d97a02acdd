/*
 * Holds the parts of the host's driver that are the same on every system: framing, ownership and
 * cleanup. Requests go out through write and replies come back through read_exactly, both supplied
 * per system, as are the calls that release a pipe end or the process.
 */
#include "bridge/host_process.hpp"

#include <array>
#include <utility>

#include "bridge/framing.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::bridge {

// The source is left with no handles and marked as waited for, so its destructor neither waits nor
// closes what now belongs to the new object.
HostProcess::HostProcess(HostProcess&& other) noexcept
    : process_(std::exchange(other.process_, -1)),
      in_(std::exchange(other.in_, -1)),
      out_(std::exchange(other.out_, -1)),
      err_(std::exchange(other.err_, -1)),
      waited_(std::exchange(other.waited_, true)) {}

HostProcess::~HostProcess() {
    // This must run before the closes below, since finish still drains the output and error pipes
    // and waits on the process.
    if (!waited_ && process_ != -1) (void)finish();
    close_native(in_);
    close_native(out_);
    close_native(err_);
    release_process(process_);
}

std::expected<void, std::error_code> HostProcess::send(std::string_view body) {
    // The body's size is not held to the cap here, so an oversized request reaches the host as it
    // is.
    std::string frame = frame_length_bytes(static_cast<std::uint32_t>(body.size()));
    frame.append(body);
    return write(frame);
}

std::expected<std::optional<std::string>, std::error_code> HostProcess::receive() {
    std::array<char, kFrameLengthBytes> header{};
    OSTREL_TRY(got, read_exactly(header.data(), header.size()));
    // Both an output that ended between replies and one cut inside the length give none; an error
    // is kept for reads that fail.
    if (got < header.size()) return std::optional<std::string>{};
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < header.size(); ++i)
        length |= static_cast<std::uint32_t>(static_cast<unsigned char>(header[i])) << (8 * i);
    // A reply is never larger than the cap; anything else means the stream is not a host's.
    if (length > MAX_NATIVE_MESSAGE_BYTES)
        return std::unexpected(std::make_error_code(std::errc::message_size));
    std::string body(length, '\0');
    OSTREL_TRY(body_got, read_exactly(body.data(), body.size()));
    if (body_got < length) return std::optional<std::string>{};
    return std::optional<std::string>{std::move(body)};
}

std::expected<std::optional<std::string>, std::error_code> HostProcess::round_trip(std::string_view body) {
    OSTREL_TRY_VOID(send(body));
    return receive();
}

void HostProcess::close_input() { close_native(in_); }

void HostProcess::close_output() { close_native(out_); }

}  // namespace ostrel::bridge
