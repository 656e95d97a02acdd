/*
 * Fetches pages over HTTP and HTTPS by GET, turning libcurl's callback-driven transfers into
 * blocking calls made in order: open, connect, open_request, send, receive_response, then
 * read_data until it answers 0. libcurl is loaded at run time into one function table that the
 * requests share. A request's transfer moves forward only while receive_response or read_data
 * drives it on the caller's thread; the callbacks run inside those calls, mark the headers as
 * complete and queue body bytes for the reader. A followed redirect restarts the same handle with
 * the new address.
 */
#include "ostrel-platform-windows/win/curl_http_system.hpp"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "ostrel-core/support/try.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform::win {
namespace {

// Each function libcurl is asked for, named without its "curl_" prefix.
#define OSTREL_CURL_FUNCTIONS(X) \
    X(global_init)               \
    X(easy_init)                 \
    X(easy_cleanup)              \
    X(easy_setopt)               \
    X(easy_getinfo)              \
    X(easy_pause)                \
    X(easy_strerror)             \
    X(multi_init)                \
    X(multi_cleanup)             \
    X(multi_add_handle)          \
    X(multi_remove_handle)       \
    X(multi_perform)             \
    X(multi_info_read)           \
    X(multi_poll)                \
    X(multi_strerror)

// libcurl's functions, loaded at the first request rather than linked: libcurl and the TLS, Kerberos
// and LDAP libraries behind it are most of what the dynamic loader would do at every start, and only a
// site icon's download needs them.
struct CurlApi {
// decltype takes the pointer type from curl.h's declaration without using the function itself, so
// no link-time reference to libcurl arises.
#define OSTREL_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
    OSTREL_CURL_FUNCTIONS(OSTREL_CURL_MEMBER)
#undef OSTREL_CURL_MEMBER
};

// An empty error is the only sign of success, and open() tests it before anything uses the table.
struct LoadedCurl {
    CurlApi api;
    std::string error;  // why it could not be loaded; empty once loaded
};

// The static is initialised once, even when several threads arrive together, so global_init runs a
// single time. A failure is kept as well: later calls get the same error without another attempt.
const LoadedCurl& loaded_curl() {
    static const LoadedCurl loaded = [] {
        LoadedCurl result;
        // RTLD_NOW resolves libcurl's own symbols here, so an unresolved one fails the load
        // instead of a later call; RTLD_LOCAL keeps its symbols from satisfying those of libraries
        // loaded afterwards.
        void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = ::dlerror();
            result.error = std::string("libcurl could not be loaded: ") + (why ? why : "unknown error");
            return result;
        }
        // Kept loaded for the rest of the program.
        CurlApi& api = result.api;
        bool complete = true;
        // Casts each address to the type of the member it fills. One missing symbol makes the
        // whole table unusable, because callers never test a single pointer for null.
        const auto load = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
            complete = complete && function != nullptr;
        };
// For easy_init this becomes load(api.easy_init, "curl_" "easy_init"), and the two literals join
// into the symbol's name.
#define OSTREL_CURL_LOAD(name) load(api.name, "curl_" #name);
        OSTREL_CURL_FUNCTIONS(OSTREL_CURL_LOAD)
#undef OSTREL_CURL_LOAD
        if (!complete) {
            result.error = "libcurl could not be loaded: a function is missing";
            return result;
        }
        api.global_init(CURL_GLOBAL_DEFAULT);
        return result;
    }();
    return loaded;
}

// Called only once open() has found the library loaded.
const CurlApi& curl() { return loaded_curl().api; }

// WinHTTP's default policy: at most 10 redirects in a row, none from https to http.
constexpr int kMostRedirects = 10;
// libcurl keeps at most this much of a body the reader has not taken yet.
constexpr std::size_t kMostPending = 16384;
// Upper bound of one wait in drive(); socket activity ends it earlier.
constexpr long kPollMilliseconds = 100;

// The texts WinHTTP gives for the failures libcurl reports.
std::string message_of(CURLcode code, const char* detail) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return "The server name or address could not be resolved";
        case CURLE_COULDNT_CONNECT:
            return "A connection with the server could not be established";
        case CURLE_OPERATION_TIMEDOUT:
            return "The operation timed out";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
            return "A security error occurred";
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            return "The connection with the server was terminated abnormally";
        default:
            break;
    }
    // Codes without a WinHTTP text get libcurl's own, followed by the error buffer's detail after
    // a colon when there is any. A null or empty detail adds nothing.
    std::string text = curl().easy_strerror(code);
    if (detail && *detail) text += std::string(": ") + detail;
    return text;
}

constexpr std::string_view kRedirectFailed =
    "The redirection failed because either the scheme changed or all attempts made to redirect failed";

// Other 3xx answers, such as 304, count as final responses and go to the caller.
bool is_redirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// libcurl keeps pointers to this object and to error_ from start() until the handle is cleaned up,
// so a request has to stay at one address; open_request creates it on the heap for its whole life.
class CurlRequest final : public HttpRequest {
public:
    CurlRequest(std::string url, std::string user_agent, const HttpTimeouts& timeouts)
        : url_(std::move(url)), user_agent_(std::move(user_agent)), timeouts_(timeouts) {}

    // The easy handle leaves the multi handle before either is cleaned up, the order libcurl
    // requires. Each check covers a request that was never sent or whose send() failed half-way.
    ~CurlRequest() override {
        if (multi_ && easy_ && added_) curl().multi_remove_handle(multi_, easy_);
        if (easy_) curl().easy_cleanup(easy_);
        if (multi_) curl().multi_cleanup(multi_);
    }

    // Must come before receive_response, which needs both handles. It only queues the transfer: no
    // bytes move until drive() runs, so a failure to resolve or connect shows up in
    // receive_response.
    std::expected<void, HttpError> send() override {
        multi_ = curl().multi_init();
        easy_ = curl().easy_init();
        if (!multi_ || !easy_) return std::unexpected(std::string("Not enough memory"));
        return start(url_);
    }

    // Each pass waits for one response's headers, then either returns with that response or starts
    // the redirect's target and waits again.
    std::expected<void, HttpError> receive_response() override {
        while (true) {
            while (!headers_done_ && !done_) OSTREL_TRY_VOID(drive([this] { return headers_done_; }));
            // A transfer may finish before this loop sees it, for example with a short body, so
            // done_ alone is no failure; the result code decides.
            if (done_ && result_ != CURLE_OK) return std::unexpected(message_of(result_, error_));
            if (!headers_done_)
                return std::unexpected(
                    std::string("The server returned an invalid or unrecognized response"));
            const long status = status_now();
            char* next = nullptr;
            // libcurl gives the target as an absolute URL, already resolved against the current
            // one. A redirect status without a target is an ordinary response.
            if (!is_redirect(status) ||
                curl().easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next)
                return {};
            // Copied because the text belongs to the easy handle, which start() is about to reuse.
            const std::string target = next;
            const bool http = target.starts_with("http://");
            if (http && url_.starts_with("https://")) return {};  // the redirect's own response stands
            // The count spans the whole request: the tenth redirect is still followed, and the
            // eleventh makes redirects_ 11 and fails. Targets that are neither http nor https fail
            // at once.
            if ((!http && !target.starts_with("https://")) || ++redirects_ > kMostRedirects)
                return std::unexpected(std::string(kRedirectFailed));
            OSTREL_TRY_VOID(start(target));
        }
    }

    std::expected<std::uint32_t, HttpError> status_code() override {
        if (!headers_done_) return std::unexpected(std::string("The requested header could not be located"));
        return static_cast<std::uint32_t>(status_now());
    }

    // Blocks until at least one byte is waiting or the transfer is over. With 10000 bytes waiting
    // and a 4096-byte buffer, three calls give 4096, 4096 and 1808. The buffer must not be empty,
    // since 0 means the end of the body.
    std::expected<std::size_t, HttpError> read_data(std::span<std::uint8_t> buffer) override {
        while (pending_.size() == taken_ && !done_) {
            if (paused_) {
                // Cleared before resuming, because easy_pause may call on_body before it returns,
                // and that call may pause again; clearing it afterwards would lose the new pause
                // and stall the transfer.
                paused_ = false;
                curl().easy_pause(easy_, CURLPAUSE_CONT);
                continue;
            }
            OSTREL_TRY_VOID(drive([this] { return body_waiting(); }));
        }
        // Nothing is waiting, so the transfer is done. Bytes that came before a failure have been
        // handed out by now, and only then is the failure reported.
        if (pending_.size() == taken_) {
            if (result_ != CURLE_OK) return std::unexpected(message_of(result_, error_));
            return 0;
        }
        const std::size_t n = std::min(buffer.size(), pending_.size() - taken_);
        std::memcpy(buffer.data(), pending_.data() + taken_, n);
        taken_ += n;
        if (taken_ == pending_.size()) {
            pending_.clear();
            taken_ = 0;
        }
        return n;
    }

    std::optional<std::u16string> url() const override { return to_utf16(url_); }

private:
    // Used for the first address and for each redirect. It resets everything that belongs to one
    // response but leaves redirects_ alone, or the limit would never be reached.
    std::expected<void, HttpError> start(const std::string& url) {
        // A handle still in the multi handle cannot be added again, so the previous transfer is
        // taken out first, which also ends it if its body was still arriving.
        if (added_) {
            curl().multi_remove_handle(multi_, easy_);
            added_ = false;
        }
        url_ = url;
        headers_done_ = false;
        discarding_ = false;
        done_ = false;
        paused_ = false;
        result_ = CURLE_OK;
        pending_.clear();
        taken_ = 0;
        error_[0] = '\0';

        const auto ms = [](std::chrono::milliseconds d) { return static_cast<long>(d.count()); };
        // libcurl counts this time in whole seconds, so it is rounded up: 30000 ms gives 30 and
        // 1500 ms gives 2. The floor of 1 matters because 0 would switch the check off.
        const long stall_seconds = std::max<long>(
            1, static_cast<long>((std::max(timeouts_.send, timeouts_.receive).count() + 999) / 1000));
        curl().easy_setopt(easy_, CURLOPT_URL, url_.c_str());
        curl().easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl().easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
        curl().easy_setopt(easy_, CURLOPT_USERAGENT, user_agent_.c_str());
        // Following is left to receive_response, which has to see each redirect to apply the https
        // rule and the count.
        curl().easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps libcurl from using signals for time-outs, which would disturb a program with
        // several threads.
        curl().easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl().easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, ms(timeouts_.resolve) + ms(timeouts_.connect));
        curl().easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl().easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, stall_seconds);
        curl().easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_);
        curl().easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlRequest::on_header);
        curl().easy_setopt(easy_, CURLOPT_HEADERDATA, this);
        curl().easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlRequest::on_body);
        curl().easy_setopt(easy_, CURLOPT_WRITEDATA, this);
        if (curl().multi_add_handle(multi_, easy_) != CURLM_OK)
            return std::unexpected(std::string("Not enough memory"));
        added_ = true;
        return {};
    }

    long status_now() const {
        long status = 0;
        curl().easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    // One round of libcurl's work; then, unless it finished or brought what `ready` waits for, a short
    // wait for the sockets.
    template <class Ready>
    std::expected<void, HttpError> drive(Ready ready) {
        int running = 0;
        if (CURLMcode code = curl().multi_perform(multi_, &running); code != CURLM_OK)
            return std::unexpected(std::string(curl().multi_strerror(code)));
        int left = 0;
        // The queue is emptied each round; the result is copied at once because the message does
        // not outlive the handle's removal.
        while (CURLMsg* message = curl().multi_info_read(multi_, &left))
            if (message->msg == CURLMSG_DONE) {
                done_ = true;
                result_ = message->data.result;
            }
        // Skipping the wait when `ready` holds lets bytes that have just arrived reach the caller
        // without delay.
        if (!done_ && !ready()) curl().multi_poll(multi_, nullptr, 0, kPollMilliseconds, nullptr);
        return {};
    }
    bool body_waiting() const { return pending_.size() > taken_; }

    static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* self_pointer) {
        auto* self = static_cast<CurlRequest*>(self_pointer);
        const std::size_t n = size * count;
        const std::string_view line(data, n);
        // An empty line closes a block of headers, and the status is known by then.
        if (line == "\r\n" || line == "\n") {
            const long status = self->status_now();
            if (status >= 200) {  // an interim 1xx response is followed by the real one
                self->headers_done_ = true;
                char* next = nullptr;
                self->discarding_ =
                    is_redirect(status) &&
                    curl().easy_getinfo(self->easy_, CURLINFO_REDIRECT_URL, &next) == CURLE_OK && next;
            }
        }
        return n;
    }

    static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self_pointer) {
        auto* self = static_cast<CurlRequest*>(self_pointer);
        const std::size_t n = size * count;
        // Claiming the whole chunk matters: any other count makes libcurl abort the transfer with
        // a write error.
        if (self->discarding_) return n;
        // Tested before the chunk is added, so with 10000 bytes waiting a 16384-byte chunk is
        // still accepted, making 26384, and the next one pauses. libcurl keeps a refused chunk and
        // delivers it again after read_data resumes.
        if (self->pending_.size() - self->taken_ >= kMostPending) {
            self->paused_ = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        self->pending_.insert(self->pending_.end(), data, data + n);
        return n;
    }

    std::string url_;
    std::string user_agent_;
    HttpTimeouts timeouts_;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    bool added_ = false;
    bool headers_done_ = false;
    bool discarding_ = false;  // the body of a redirect that is followed
    bool done_ = false;
    bool paused_ = false;
    CURLcode result_ = CURLE_OK;
    int redirects_ = 0;
    std::vector<std::uint8_t> pending_;
    // Offset of the first byte in pending_ not yet handed out; it never exceeds pending_.size().
    std::size_t taken_ = 0;
    char error_[CURL_ERROR_SIZE] = {};
};

class CurlConnection final : public HttpConnection {
public:
    CurlConnection(std::string host, std::uint16_t port, std::string user_agent, HttpTimeouts timeouts)
        : host_(std::move(host)), port_(port), user_agent_(std::move(user_agent)), timeouts_(timeouts) {}

    std::expected<std::unique_ptr<HttpRequest>, HttpError> open_request(std::u16string_view verb,
                                                                        std::u16string_view object,
                                                                        bool secure) override {
        // start() always sends a GET, so other verbs are refused here; the comparison is
        // case-sensitive.
        if (verb != u"GET") return std::unexpected(std::string("The parameter is incorrect"));
        const std::string_view scheme = secure ? "https" : "http";
        const std::uint16_t default_port = secure ? 443 : 80;
        std::string url = std::string(scheme) + "://" + host_;
        // A secure request to port 443 leaves the port out, while port 8443 adds ":8443". The
        // object follows directly, so it has to bring its own leading slash.
        if (port_ != default_port) url += ":" + std::to_string(port_);
        url += from_utf16(object);
        return std::make_unique<CurlRequest>(std::move(url), user_agent_, timeouts_);
    }

private:
    std::string host_;
    std::uint16_t port_;
    std::string user_agent_;
    HttpTimeouts timeouts_;
};

class CurlSession final : public HttpSession {
public:
    explicit CurlSession(std::string user_agent) : user_agent_(std::move(user_agent)) {}

    // connect() copies these values, so a change reaches only connections made afterwards.
    std::expected<void, HttpError> set_timeouts(const HttpTimeouts& timeouts) override {
        timeouts_ = timeouts;
        return {};
    }

    std::expected<std::unique_ptr<HttpConnection>, HttpError> connect(std::u16string_view host,
                                                                      std::uint16_t port) override {
        std::string name = from_utf16(host);
        if (name.empty()) return std::unexpected(std::string("The URL is invalid"));
        // An IPv6 address reaches libcurl in brackets, as a URL writes it.
        if (name.find(':') != std::string::npos && !name.starts_with('[')) name = "[" + name + "]";
        return std::make_unique<CurlConnection>(std::move(name), port, user_agent_, timeouts_);
    }

private:
    std::string user_agent_;
    // WinHTTP's own defaults until they are set: no limit to resolve, 60 s to connect, 30 s to send
    // and to receive.
    HttpTimeouts timeouts_{std::chrono::milliseconds(0), std::chrono::milliseconds(60000),
                           std::chrono::milliseconds(30000), std::chrono::milliseconds(30000)};
};

}  // namespace

CurlHttpSystem::CurlHttpSystem() = default;

std::expected<std::unique_ptr<HttpSession>, HttpError> CurlHttpSystem::open(std::u16string_view user_agent,
                                                                            HttpProxy) const {
    // The first call loads the library. Stopping here on failure is what allows the objects
    // created below to use curl() without a check.
    if (const LoadedCurl& loaded = loaded_curl(); !loaded.error.empty()) return std::unexpected(loaded.error);
    // libcurl takes the proxy the environment names, as WinHTTP takes the system's.
    return std::make_unique<CurlSession>(from_utf16(user_agent));
}

}  // namespace ostrel::platform::win
