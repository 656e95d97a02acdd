/*
 * Sends HTTP requests through WinHTTP in its synchronous mode, so a call blocks its thread until
 * it finishes or times out. Opening a session yields an object that makes connections, and a
 * connection makes requests; a request is sent, then its response received, and only then are the
 * status and body read. Each of these objects owns one WinHTTP handle and closes it on
 * destruction, but holds no reference to the object it came from. Failures come back as message
 * text built from the thread's last error, not as exceptions or codes.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <winhttp.h>

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ostrel-platform-windows/utf16.hpp"
#include "ostrel-platform-windows/win/winhttp_system.hpp"

namespace ostrel::platform::win {
namespace {

// Windows' own texts for the failures a download of an icon meets, for a winhttp.dll that carries no
// messages (Wine's).
std::optional<std::string_view> known_message(DWORD code) {
    // The views point at string literals, so they stay valid after the return. A code outside this
    // list answers none, and the caller then falls back to the bare number.
    switch (code) {
        case ERROR_WINHTTP_TIMEOUT:
            return "The operation timed out";
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
            return "The server name or address could not be resolved";
        case ERROR_WINHTTP_CANNOT_CONNECT:
            return "A connection with the server could not be established";
        case ERROR_WINHTTP_CONNECTION_ERROR:
            return "The connection with the server was terminated abnormally";
        case ERROR_WINHTTP_REDIRECT_FAILED:
            return "The redirection failed because either the scheme changed or all attempts made to "
                   "redirect "
                   "failed";
        case ERROR_WINHTTP_SECURE_FAILURE:
            return "A security error occurred";
        default:
            return std::nullopt;
    }
}

// The text Windows gives for a WinHTTP failure (its messages live in winhttp.dll).
HttpError message_of(DWORD code) {
    wchar_t* text = nullptr;
    // The module's message table is searched before the system's, so general Win32 codes find a
    // text too. Inserts are ignored because no arguments are passed to fill them.
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_FROM_HMODULE;
    // With the allocate flag the function writes a buffer address into text, hence the cast of a
    // pointer to a pointer. That buffer must be released with LocalFree, after the copy below.
    const DWORD length = FormatMessageW(flags, GetModuleHandleW(L"winhttp.dll"), code, 0,
                                        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string message;
    if (length > 0 && text) message.assign(reinterpret_cast<const char16_t*>(text), length);
    if (text) LocalFree(text);
    // System messages usually end in a line break. Trimming comes before the empty test, so a text
    // of nothing but breaks and spaces also takes the fallback.
    while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' || message.back() == u' '))
        message.pop_back();
    if (message.empty()) {
        if (const auto known = known_message(code)) return std::string(*known);
        // For example, code 12005 without a text becomes "WinHTTP error 12005".
        return "WinHTTP error " + std::to_string(code);
    }
    return from_utf16(message);
}

// Call this directly after the failed call, since other Windows calls may overwrite the thread's
// last error. The code is read before message_of runs, whose own calls could change it.
std::unexpected<HttpError> last_error() { return std::unexpected(message_of(GetLastError())); }

// Copies unit by unit, as wchar_t is also 16 bits on Windows. The copy supplies the terminating
// NUL that WinHTTP expects and a view does not promise.
std::wstring wide(std::u16string_view text) { return {text.begin(), text.end()}; }

// Caps long times at the largest int: 30 days is 2,592,000,000 ms and becomes 2,147,483,647.
int milliseconds(std::chrono::milliseconds time) {
    return static_cast<int>(
        std::min<std::chrono::milliseconds::rep>(time.count(), std::numeric_limits<int>::max()));
}

// A WinHTTP handle, closed when it goes.
class Internet {
public:
    explicit Internet(HINTERNET handle) : handle_(handle) {}
    // Copying is barred because two owners would close the same handle twice.
    Internet(const Internet&) = delete;
    Internet& operator=(const Internet&) = delete;
    ~Internet() {
        if (handle_) WinHttpCloseHandle(handle_);
    }
    HINTERNET get() const { return handle_; }

private:
    HINTERNET handle_;
};

class WinHttpRequest final : public HttpRequest {
public:
    explicit WinHttpRequest(HINTERNET handle) : request_(handle) {}
    std::expected<void, HttpError> send() override {
        // Sends neither extra headers nor a body; both lengths are 0.
        if (!WinHttpSendRequest(request_.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0,
                                0, 0))
            return last_error();
        return {};
    }
    std::expected<void, HttpError> receive_response() override {
        if (!WinHttpReceiveResponse(request_.get(), nullptr)) return last_error();
        return {};
    }
    std::expected<std::uint32_t, HttpError> status_code() override {
        DWORD status = 0;
        DWORD size = sizeof status;
        // The number flag makes WinHTTP write a DWORD instead of text. An HTTP error such as 404
        // is therefore a successful answer here, not a failure.
        if (!WinHttpQueryHeaders(request_.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                 WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
            return last_error();
        return status;
    }
    std::expected<std::size_t, HttpError> read_data(std::span<std::uint8_t> buffer) override {
        DWORD read = 0;
        // The length parameter is a DWORD, so one read asks for at most 1 GiB. Without the cap, a
        // 4 GiB buffer would be cast to 0. Callers must loop: a read may fill only part of the
        // buffer, and success with 0 bytes marks the end of the body.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
        if (!WinHttpReadData(request_.get(), buffer.data(), want, &read)) return last_error();
        return read;
    }
    std::optional<std::u16string> url() const override {
        DWORD bytes = 0;
        // This call is expected to fail for want of a buffer; it only reports the size needed, in
        // bytes. If bytes stays 0, the URL counts as unavailable.
        WinHttpQueryOption(request_.get(), WINHTTP_OPTION_URL, nullptr, &bytes);
        if (bytes < sizeof(wchar_t)) return std::nullopt;
        std::u16string text(bytes / sizeof(wchar_t), u'\0');
        if (!WinHttpQueryOption(request_.get(), WINHTTP_OPTION_URL, text.data(), &bytes)) return std::nullopt;
        // The size is in bytes, so 20 bytes make 10 units. Any terminating NUL counted in it is
        // dropped next.
        text.resize(bytes / sizeof(wchar_t));
        while (!text.empty() && text.back() == u'\0') text.pop_back();
        return text;
    }

private:
    Internet request_;
};

class WinHttpConnection final : public HttpConnection {
public:
    explicit WinHttpConnection(HINTERNET handle) : connection_(handle) {}
    std::expected<std::unique_ptr<HttpRequest>, HttpError> open_request(std::u16string_view verb,
                                                                        std::u16string_view object,
                                                                        bool secure) override {
        // The secure flag selects TLS only; the port was already fixed when the connection was
        // made.
        const HINTERNET request = WinHttpOpenRequest(
            connection_.get(), wide(verb).c_str(), wide(object).c_str(), nullptr, WINHTTP_NO_REFERER,
            WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0);
        if (!request) return last_error();
        return std::make_unique<WinHttpRequest>(request);
    }

private:
    Internet connection_;
};

class WinHttpSession final : public HttpSession {
public:
    explicit WinHttpSession(HINTERNET handle) : session_(handle) {}
    std::expected<void, HttpError> set_timeouts(const HttpTimeouts& timeouts) override {
        if (!WinHttpSetTimeouts(session_.get(), milliseconds(timeouts.resolve),
                                milliseconds(timeouts.connect), milliseconds(timeouts.send),
                                milliseconds(timeouts.receive)))
            return last_error();
        return {};
    }
    // The host "[::1]" is passed on as "::1", while "[]" is too short to be stripped and goes
    // through unchanged.
    std::expected<std::unique_ptr<HttpConnection>, HttpError> connect(std::u16string_view host,
                                                                      std::uint16_t port) override {
        // WinHttpConnect takes an IPv6 address without the brackets a URL writes around it.
        if (host.size() > 2 && host.front() == u'[' && host.back() == u']')
            host = host.substr(1, host.size() - 2);
        const HINTERNET connection = WinHttpConnect(session_.get(), wide(host).c_str(), port, 0);
        if (!connection) return last_error();
        return std::make_unique<WinHttpConnection>(connection);
    }

private:
    Internet session_;
};

// WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY (Windows 8.1 and later), declared here for older headers.
constexpr DWORD kAutomaticProxy = 4;

}  // namespace

std::expected<std::unique_ptr<HttpSession>, HttpError> WinHttpSystem::open(std::u16string_view user_agent,
                                                                           HttpProxy) const {
    // Kept in a variable because both attempts to open the session use its pointer.
    const std::wstring agent = wide(user_agent);
    HINTERNET session =
        WinHttpOpen(agent.c_str(), kAutomaticProxy, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    // A system without the automatic setting (Wine among them) takes the default one.
    if (!session && GetLastError() == ERROR_INVALID_PARAMETER)
        session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                              WINHTTP_NO_PROXY_BYPASS, 0);
    // Reports the error of whichever attempt came last; an error other than an invalid parameter
    // skips the second one.
    if (!session) return last_error();
    return std::make_unique<WinHttpSession>(session);
}

}  // namespace ostrel::platform::win
