/*
 * Moves bytes between callers and streams that may deliver less than was asked for. A read of 0
 * means the end of input, so an empty request returns before the source is touched.
 * `BufferedSource` stages small reads, and the memory classes stand in for pipes with short reads
 * and failures on demand.
 */
#include "bridge/native_io.hpp"
#include "ostrel-core/support/try.hpp"

#include <algorithm>
#include <cstring>

namespace ostrel::bridge {

std::expected<std::size_t, std::error_code> read_exactly(ByteSource& source, std::span<char> buffer) {
    std::size_t received = 0;
    while (received < buffer.size()) {
        OSTREL_TRY(got, source.read_some(buffer.subspan(received)));
        if (got == 0) break;
        received += got;
    }
    return received;
}

BufferedSource::BufferedSource(std::size_t buffer_bytes) : buffer_(std::max<std::size_t>(buffer_bytes, 1)) {}

std::expected<std::size_t, std::error_code> BufferedSource::read_some(std::span<char> buffer) {
    if (buffer.empty()) return 0;
    // Equal positions mean nothing is staged. With 10 bytes staged, a request for 4 moves `begin_`
    // to 4, and one for 20 then gets only the remaining 6.
    if (begin_ == end_) {
        // A large request goes straight into the caller's buffer; only small ones are staged.
        const bool direct = buffer.size() >= buffer_.size();
        OSTREL_TRY(n, read_raw(direct ? buffer : std::span<char>(buffer_)));
        if (direct || n == 0) return n;
        begin_ = 0;
        end_ = n;
    }
    const std::size_t take = std::min(buffer.size(), end_ - begin_);
    std::memcpy(buffer.data(), buffer_.data() + begin_, take);
    begin_ += take;
    return take;
}

// A piece of 0 is raised to 1, as a read of 0 bytes would look like the end.
MemorySource::MemorySource(std::string bytes, std::size_t piece, std::error_code error)
    : bytes_(std::move(bytes)), piece_(std::max<std::size_t>(piece, 1)), error_(error) {}

std::expected<std::size_t, std::error_code> MemorySource::read_some(std::span<char> buffer) {
    if (buffer.empty()) return 0;
    if (offset_ == bytes_.size()) {
        if (error_) return std::unexpected(error_);
        return 0;
    }
    const std::size_t take = std::min({buffer.size(), piece_, bytes_.size() - offset_});
    std::memcpy(buffer.data(), bytes_.data() + offset_, take);
    offset_ += take;
    return take;
}

std::expected<void, std::error_code> MemorySink::write_all(std::string_view bytes) {
    // A write that would pass the limit is refused whole, adding nothing.
    if (bytes_.size() + bytes.size() > fail_after_)
        return std::unexpected(std::make_error_code(std::errc::broken_pipe));
    bytes_.append(bytes);
    return {};
}

std::expected<void, std::error_code> MemorySink::flush() {
    ++flushes_;
    return {};
}

}  // namespace ostrel::bridge
