#pragma once
// The byte streams the bridge talks through: the browser's pipes on standard input and output, or
// memory in tests. Errors are the system's error numbers; the end of input is a read of 0 bytes.
#include <cstddef>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ostrel::bridge {

inline constexpr std::size_t kStreamBufferBytes = 64 * 1024;

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `buffer.size()` bytes (at least one unless the input has ended); 0 at the end.
    [[nodiscard]] virtual std::expected<std::size_t, std::error_code> read_some(std::span<char> buffer) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all of `bytes` or fails with the first error.
    [[nodiscard]] virtual std::expected<void, std::error_code> write_all(std::string_view bytes) = 0;
    [[nodiscard]] virtual std::expected<void, std::error_code> flush() = 0;
};

// Fills `buffer` from the source. The result is the number of bytes received: fewer than the
// buffer holds when the input ended first, which is not an error here.
[[nodiscard]] std::expected<std::size_t, std::error_code> read_exactly(ByteSource& source,
                                                                       std::span<char> buffer);

// A source read through a buffer, so that a frame's small length read and its body cost few system
// calls; `read_raw` is the system's read.
class BufferedSource : public ByteSource {
public:
    [[nodiscard]] std::expected<std::size_t, std::error_code> read_some(std::span<char> buffer) final;

protected:
    explicit BufferedSource(std::size_t buffer_bytes);
    // Reads up to `buffer.size()` bytes; 0 at the end of input.
    [[nodiscard]] virtual std::expected<std::size_t, std::error_code> read_raw(std::span<char> buffer) = 0;

private:
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

// The program's standard input, output and error, ready for frames of bytes: on Windows read and
// written as they are, with no line-end translation; elsewhere with SIGPIPE ignored, so that a write to
// a browser that has gone fails with EPIPE instead of ending the process before the session is ended.
// A pipe the browser closed reads as the end of input and fails a write with `errc::broken_pipe` on
// every system.
struct StandardStreams {
    std::unique_ptr<ByteSource> input;
    std::unique_ptr<ByteSink> output;
    std::unique_ptr<ByteSink> errors;
};
StandardStreams standard_streams();

// Input held in memory, handed out in pieces of at most `piece` bytes, optionally failing with
// `error` once the bytes are used up instead of ending.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string bytes, std::size_t piece = static_cast<std::size_t>(-1),
                          std::error_code error = {});
    [[nodiscard]] std::expected<std::size_t, std::error_code> read_some(std::span<char> buffer) override;
    std::size_t consumed() const { return offset_; }

private:
    std::string bytes_;
    std::size_t piece_;
    std::error_code error_;
    std::size_t offset_ = 0;
};

// Output gathered in memory; fails every write after `fail_after` bytes when that is set.
class MemorySink final : public ByteSink {
public:
    MemorySink() = default;
    explicit MemorySink(std::size_t fail_after) : fail_after_(fail_after) {}
    [[nodiscard]] std::expected<void, std::error_code> write_all(std::string_view bytes) override;
    [[nodiscard]] std::expected<void, std::error_code> flush() override;
    const std::string& bytes() const { return bytes_; }
    std::size_t flushes() const { return flushes_; }

private:
    std::string bytes_;
    std::size_t fail_after_ = static_cast<std::size_t>(-1);
    std::size_t flushes_ = 0;
};

}  // namespace ostrel::bridge
