#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>

#include "bridge/native_io.hpp"

namespace ostrel::bridge {
namespace {

// One call moves at most this much; the loops go on with the rest.
constexpr std::size_t kMaxCallBytes = 1u << 30;

std::error_code last_error() {
    const DWORD error = ::GetLastError();
    // The browser closing its end of a pipe: the same condition as EPIPE elsewhere.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA)
        return std::make_error_code(std::errc::broken_pipe);
    return {static_cast<int>(error), std::system_category()};
}

// A handle read through a buffer; the handle stays open.
class HandleSource final : public BufferedSource {
public:
    explicit HandleSource(HANDLE handle) : BufferedSource(kStreamBufferBytes), handle_(handle) {}

private:
    std::expected<std::size_t, std::error_code> read_raw(std::span<char> buffer) override {
        DWORD n = 0;
        const auto want = static_cast<DWORD>(std::min(buffer.size(), kMaxCallBytes));
        if (::ReadFile(handle_, buffer.data(), want, &n, nullptr)) return n;
        // A pipe whose writer closed it ends the input as a read of 0 bytes does elsewhere.
        if (::GetLastError() == ERROR_BROKEN_PIPE) return 0;
        return std::unexpected(last_error());
    }

    HANDLE handle_;
};

// A handle written directly, so flush has nothing left to do.
class HandleSink final : public ByteSink {
public:
    explicit HandleSink(HANDLE handle) : handle_(handle) {}

    std::expected<void, std::error_code> write_all(std::string_view bytes) override {
        while (!bytes.empty()) {
            DWORD n = 0;
            const auto want = static_cast<DWORD>(std::min(bytes.size(), kMaxCallBytes));
            if (!::WriteFile(handle_, bytes.data(), want, &n, nullptr)) return std::unexpected(last_error());
            bytes.remove_prefix(n);
        }
        return {};
    }
    std::expected<void, std::error_code> flush() override { return {}; }

private:
    HANDLE handle_;
};

}  // namespace

StandardStreams standard_streams() {
    // The frames go through the handles as they are. The C runtime's descriptors are put in binary
    // mode too, so nothing that writes through them can turn a line feed into CR LF.
    for (FILE* stream : {stdin, stdout, stderr}) (void)::_setmode(::_fileno(stream), _O_BINARY);
    return {std::make_unique<HandleSource>(::GetStdHandle(STD_INPUT_HANDLE)),
            std::make_unique<HandleSink>(::GetStdHandle(STD_OUTPUT_HANDLE)),
            std::make_unique<HandleSink>(::GetStdHandle(STD_ERROR_HANDLE))};
}

}  // namespace ostrel::bridge
