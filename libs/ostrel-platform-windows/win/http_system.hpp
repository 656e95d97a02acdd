#pragma once
// HTTP in the shape of WinHTTP: a session with its user agent, proxy setting and time-outs; a
// connection to a host and port; a request that is sent, whose response is received, whose status is
// read as a number and whose body is read in chunks until a read answers 0 bytes. Redirects are
// followed inside the request under the session's default policy: at most 10 in a row, never from
// https to http (that response comes back as it is). Every failure carries Windows' message text.
// Closing a handle is destroying it; a failure to close is not reported.
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ostrel::platform::win {

using HttpError = std::string;

struct HttpTimeouts {
    std::chrono::milliseconds resolve{0};
    std::chrono::milliseconds connect{0};
    std::chrono::milliseconds send{0};
    std::chrono::milliseconds receive{0};
    bool operator==(const HttpTimeouts&) const = default;
};

enum class HttpProxy { Automatic };  // WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY

// WinHttpOpenRequest … WinHttpReadData, on one request handle.
class HttpRequest {
public:
    virtual ~HttpRequest() = default;
    // WinHttpSendRequest with no extra headers and no body.
    virtual std::expected<void, HttpError> send() = 0;
    // WinHttpReceiveResponse: waits until the final response's headers are in.
    virtual std::expected<void, HttpError> receive_response() = 0;
    // WinHttpQueryHeaders(WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER).
    virtual std::expected<std::uint32_t, HttpError> status_code() = 0;
    // WinHttpReadData into `buffer`: the bytes read, 0 once the body has ended.
    virtual std::expected<std::size_t, HttpError> read_data(std::span<std::uint8_t> buffer) = 0;
    // WINHTTP_OPTION_URL: the address after redirects, without its NUL; none when it cannot be read.
    virtual std::optional<std::u16string> url() const = 0;
};

// WinHttpConnect's handle.
class HttpConnection {
public:
    virtual ~HttpConnection() = default;
    // WinHttpOpenRequest(verb, object, default version, no referrer, no accepted types, secure flag).
    virtual std::expected<std::unique_ptr<HttpRequest>, HttpError> open_request(std::u16string_view verb,
                                                                                std::u16string_view object,
                                                                                bool secure) = 0;
};

// WinHttpOpen's handle.
class HttpSession {
public:
    virtual ~HttpSession() = default;
    // WinHttpSetTimeouts.
    virtual std::expected<void, HttpError> set_timeouts(const HttpTimeouts& timeouts) = 0;
    // WinHttpConnect: `host` as a URL writes it (an IPv6 address in brackets).
    virtual std::expected<std::unique_ptr<HttpConnection>, HttpError> connect(std::u16string_view host,
                                                                              std::uint16_t port) = 0;
};

class HttpSystem {
public:
    virtual ~HttpSystem() = default;
    // WinHttpOpen(user agent, proxy setting, synchronous).
    virtual std::expected<std::unique_ptr<HttpSession>, HttpError> open(std::u16string_view user_agent,
                                                                        HttpProxy proxy) const = 0;
};

}  // namespace ostrel::platform::win
