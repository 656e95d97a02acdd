// The loopback server as a browser and a hostile local page would meet it: what it serves, with which
// headers, and everything it refuses.
#include "shell/web_shell.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "config/assets.hpp"
#include "shell/shell_testing.hpp"
#include "shell/single_instance.hpp"
#include "shell/testing/web_client.hpp"
#include "test_paths.hpp"

// POSIX leaves this declaration to the program. spawn_and_wait hands it to posix_spawn, so the
// child runs with this process's environment.
extern char** environ;

namespace ostrel::desktop::shell::testing {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// Googletest builds a new fixture object for each test, so every TEST_F gets its own shell and a
// call count that starts at zero. The helpers derive their texts from the running server, because
// port and token belong to that one shell.
class WebShellServer : public ::testing::Test {
protected:
    std::string host() const { return "127.0.0.1:" + std::to_string(running_.port()); }
    std::string origin() const { return "http://" + host(); }
    std::string cookie() const { return "ostrel_token=" + running_.token(); }
    // Adds a query of its own, so the path must not have one yet. The channel's targets, which
    // already carry ?label=, send the token as a cookie instead.
    std::string with_token(std::string_view path) const {
        return std::string(path) + "?token=" + running_.token();
    }
    // Nothing is added here, not even Host, so a case can leave a header out, repeat it or give it
    // a wrong value.
    HttpAnswer get(std::string_view target, Headers headers) {
        return http_request(running_.port(), target, headers);
    }
    // How many calls reached the program's handler.
    std::string handled_calls() {
        // Asks through a real channel of its own. The asking call is not part of the count: the
        // tests expect "0" when nothing else got through. The answer is JSON text, hence the
        // comparison with a string.
        PageChannel page(running_.port(), "main", running_.token());
        return page.call("calls").json;
    }

    // The channels a test opens are locals of its body, so they are gone before this shell is torn
    // down.
    RunningWebShell running_;
};

TEST_F(WebShellServer, ThePageAndItsFilesWithTheirHeaders) {
    const config::EmbeddedAssets assets;
    const auto index = assets.get("/index.html");
    ASSERT_TRUE(index);

    // The window's address: the page, the token cookie, the policy with the channel's own source.
    auto page = get(running_.shell().window_url("bar").substr(origin().size()), {{"Host", host()}});
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, *index);
    EXPECT_EQ(page.headers["content-type"], "text/html; charset=utf-8");
    // The WebSocket source has to name the port of this run, so the expected policy ends in host()
    // and not in a fixed text.
    EXPECT_EQ(page.headers["content-security-policy"],
              "default-src 'self'; img-src 'self' asset: http://asset.localhost data:; style-src 'self' "
              "'unsafe-inline'; script-src 'self'; connect-src 'self' ws://" +
                  host());
    // The cookie's value is the token itself: HttpOnly keeps it from the page's scripts,
    // SameSite=Strict keeps a browser from sending it along with requests other sites start, and
    // without an expiry it ends with the browser's session.
    EXPECT_EQ(page.headers["set-cookie"], cookie() + "; Path=/; HttpOnly; SameSite=Strict");
    EXPECT_EQ(page.headers["x-content-type-options"], "nosniff");

    // "/" is the page too; later requests carry the cookie and get no new one.
    auto root = get("/", {{"Host", host()}, {"Cookie", cookie()}, {"Origin", origin()}});
    EXPECT_EQ(root.status, 200);
    EXPECT_EQ(root.body, *index);
    EXPECT_FALSE(root.headers.contains("set-cookie"));

    // Every embedded file, with the type of its extension; HTML alone carries the policy.
    for (const auto& entry : assets.entries()) {
        const std::string key(entry.key);
        // The token stands second in the Cookie header, so the server has to find it by its name
        // and not by its place.
        auto file = get(key, {{"Host", host()}, {"Cookie", "a=b; " + cookie()}});
        EXPECT_EQ(file.status, 200) << key;
        EXPECT_EQ(file.body, assets.get(key)) << key;
        EXPECT_EQ(file.headers["content-type"], config::content_type_for(key)) << key;
        EXPECT_EQ(file.headers.contains("content-security-policy"), key.ends_with(".html")) << key;
        // The hashed build files are kept for good; the page and the plain files never.
        EXPECT_EQ(file.headers["cache-control"],
                  key.starts_with("/assets/") ? "max-age=31536000, immutable" : "no-store")
            << key;
        // The comparison above would accept whatever content_type_for returns, so the type of
        // scripts is also pinned as text: under nosniff a browser refuses to run a script served
        // with a type that is not a script's.
        if (key.ends_with(".js")) {
            EXPECT_EQ(file.headers["content-type"], "text/javascript");
        }
    }

    // The request offers no encoding, so the length expected is that of the decoded page.
    auto head =
        http_request(running_.port(), "/index.html", {{"Host", host()}, {"Cookie", cookie()}}, "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.headers["content-length"], std::to_string(index->size()));
    EXPECT_EQ(head.body, "");

    const auto missing = get("/assets/missing.js", {{"Host", host()}, {"Cookie", cookie()}});
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "");
    // A slash at the end makes another key; it is not trimmed to find the page.
    EXPECT_EQ(get("/index.html/", {{"Host", host()}, {"Cookie", cookie()}}).status, 404);
}

// An entry holds its file as a brotli stream in bytes and the decoded length in size. The test
// asks for each file with brotli offered, then refused, then by HEAD in both forms.
TEST_F(WebShellServer, ABrotliClientGetsTheStoredStreamAndHeadDecodesNothing) {
    const config::EmbeddedAssets assets;
    for (const auto& entry : assets.entries()) {
        const std::string key(entry.key);
        // Built with an explicit length, because a compressed stream may hold zero bytes.
        const std::string stored(reinterpret_cast<const char*>(entry.bytes.data()), entry.bytes.size());
        auto br =
            get(key, {{"Host", host()}, {"Cookie", cookie()}, {"Accept-Encoding", "gzip, deflate, br"}});
        EXPECT_EQ(br.status, 200) << key;
        EXPECT_EQ(br.body, stored) << key;
        EXPECT_EQ(br.headers["content-encoding"], "br") << key;
        // Expected on the plain answer below as well: one address has two bodies, and a cache that
        // did not know this could hand the brotli stream to a client that cannot read it.
        EXPECT_EQ(br.headers["vary"], "Accept-Encoding") << key;
        EXPECT_EQ(br.headers["content-type"], config::content_type_for(key)) << key;
        // Ties the two forms together: the stream just compared byte for byte decodes to the same
        // file that the plain answer is checked against.
        EXPECT_EQ(config::brotli_decode(entry.bytes, entry.size), assets.get(key)) << key;

        // Refused with a zero weight, or not offered: the file itself.
        auto plain = get(key, {{"Host", host()}, {"Cookie", cookie()}, {"Accept-Encoding", "gzip, br;q=0"}});
        EXPECT_EQ(plain.body, assets.get(key)) << key;
        EXPECT_FALSE(plain.headers.contains("content-encoding")) << key;
        EXPECT_EQ(plain.headers["vary"], "Accept-Encoding") << key;

        // HEAD: the length of what a GET with the same header would carry.
        for (const auto& [encoding, length] :
             {std::pair<std::string, std::size_t>{"br", stored.size()}, {"identity", entry.size}}) {
            // Both lengths are on hand in the entry: the stream's own size for br, and entry.size
            // for identity.
            auto head =
                http_request(running_.port(), key,
                             {{"Host", host()}, {"Cookie", cookie()}, {"Accept-Encoding", encoding}}, "HEAD");
            EXPECT_EQ(head.status, 200) << key;
            EXPECT_EQ(head.headers["content-length"], std::to_string(length)) << key << " " << encoding;
            EXPECT_EQ(head.headers.contains("content-encoding"), encoding == "br") << key;
            EXPECT_EQ(head.body, "") << key;
        }
    }
}

TEST_F(WebShellServer, NothingIsServedWithoutTheTokenTheHostOrTheOrigin) {
    // Used for the Host values with a foreign name, so that the name alone is wrong and the port
    // is right.
    const std::string port = std::to_string(running_.port());
    struct Case {
        std::string what;
        std::string target;
        Headers headers;
        int status;
    };
    // A repeated Host or a malformed path gives 400, a wrong or absent Host, Origin or token 403;
    // a repeated Origin is 403 too. The made-up tokens have 64 characters, as 256 bits in hex do,
    // so they are refused for their content, while the one cut by a byte tries the length.
    const Case cases[] = {
        {"no token", "/index.html", {{"Host", host()}}, 403},
        {"no token for a file", "/version.json", {{"Host", host()}}, 403},
        {"a wrong token", "/index.html?token=" + std::string(64, '0'), {{"Host", host()}}, 403},
        {"a token one byte short",
         with_token("/index.html").substr(0, with_token("/index.html").size() - 1),
         {{"Host", host()}},
         403},
        {"a wrong cookie",
         "/version.json",
         {{"Host", host()}, {"Cookie", "ostrel_token=" + std::string(64, 'f')}},
         403},
        {"a foreign Origin",
         with_token("/index.html"),
         {{"Host", host()}, {"Origin", "http://evil.example"}},
         403},
        {"the Origin of another port",
         with_token("/index.html"),
         {{"Host", host()}, {"Origin", "http://127.0.0.1:" + std::to_string(running_.port() + 1)}},
         403},
        {"a null Origin", with_token("/index.html"), {{"Host", host()}, {"Origin", "null"}}, 403},
        {"Host localhost", with_token("/index.html"), {{"Host", "localhost:" + port}}, 403},
        {"a rebinding name", with_token("/index.html"), {{"Host", "attacker.example:" + port}}, 403},
        {"Host without the port", with_token("/index.html"), {{"Host", "127.0.0.1"}}, 403},
        {"no Host", with_token("/index.html"), {}, 403},
        {"a climbing path", with_token("/../index.html"), {{"Host", host()}}, 400},
        {"an encoded climbing path", with_token("/%2e%2e/index.html"), {{"Host", host()}}, 400},
        {"an encoded climb in a folder",
         with_token("/assets/%2E%2E/%2e%2e/etc/passwd"),
         {{"Host", host()}},
         400},
        {"a backslash", with_token("/assets%5c..%5cindex.html"), {{"Host", host()}}, 400},
        {"a NUL", with_token("/index.html%00.js"), {{"Host", host()}}, 400},
        {"two Hosts, the first right",
         with_token("/index.html"),
         {{"Host", host()}, {"Host", "evil.example"}},
         400},
        {"the right Host twice", with_token("/index.html"), {{"Host", host()}, {"Host", host()}}, 400},
        {"two Origins, the first right",
         with_token("/index.html"),
         {{"Host", host()}, {"Origin", origin()}, {"Origin", "http://evil.example"}},
         403},
        {"two Hosts and a climbing path", with_token("/../x"), {{"Host", host()}, {"Host", host()}}, 400},
        {"two Origins and no token",
         "/index.html",
         {{"Host", host()}, {"Origin", origin()}, {"Origin", origin()}},
         403},
    };
    for (const auto& c : cases) {
        const auto answer = get(c.target, c.headers);
        EXPECT_EQ(answer.status, c.status) << c.what;
        EXPECT_EQ(answer.body, "") << c.what;
        // The cookie carries the token, so setting it on a refusal would give the token to the
        // very client that failed to show it.
        EXPECT_FALSE(answer.headers.contains("set-cookie")) << c.what;
    }
    // Host and token are right here; the method alone is refused.
    EXPECT_EQ(http_request(running_.port(), with_token("/index.html"), {{"Host", host()}}, "POST").status,
              405);

    // The channel: only from a page of ours, with the token, for one of the four windows.
    struct Upgrade {
        std::string what;
        std::string target;
        Headers headers;
    };
    // Unlike a page request, which is served without an Origin, the channel demands one. In the
    // rebinding case Host and Origin agree with each other, so comparing the two is not enough:
    // they have to be held against the server's own address.
    const Upgrade upgrades[] = {
        {"another origin", "/ipc?label=main", {{"Origin", "http://evil.example"}, {"Cookie", cookie()}}},
        {"no origin", "/ipc?label=main", {{"Cookie", cookie()}}},
        {"no token", "/ipc?label=main", {{"Origin", origin()}}},
        {"a wrong token", "/ipc?label=main&token=x", {{"Origin", origin()}}},
        {"an unknown window", "/ipc?label=settings", {{"Origin", origin()}, {"Cookie", cookie()}}},
        {"no window", "/ipc", {{"Origin", origin()}, {"Cookie", cookie()}}},
        {"a rebinding name",
         "/ipc?label=main",
         {{"Host", "attacker.example:" + port},
          {"Origin", "http://attacker.example:" + port},
          {"Cookie", cookie()}}},
        {"a climbing path", "/x/../ipc?label=main", {{"Origin", origin()}, {"Cookie", cookie()}}},
    };
    for (const auto& u : upgrades) {
        const auto answer = try_upgrade(running_.port(), u.target, u.headers);
        EXPECT_FALSE(answer.accepted) << u.what;
        // The table does not say which of the two statuses a case gets, since it mixes a malformed
        // path with missing or foreign credentials.
        EXPECT_TRUE(answer.status == 403 || answer.status == 400) << u.what << " " << answer.status;
    }
    // The counterpart to the refusals: the same origin and cookie with a known label are let in,
    // so the cases above failed for what they changed.
    EXPECT_TRUE(try_upgrade(running_.port(), "/ipc?label=popup", {{"Origin", origin()}, {"Cookie", cookie()}})
                    .accepted);

    // None of it ran a command.
    EXPECT_EQ(handled_calls(), "0");
}

// Bytes sent as they are, and everything the server answers until it closes the connection.
std::string raw_exchange(std::uint16_t port, std::string_view bytes) {
    // A bare socket, because the requests sent through it are partly not valid HTTP. SOCK_CLOEXEC
    // keeps it out of processes started meanwhile.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        // A text that is no status line, so the callers' starts_with checks fail.
        return "(no connection)";
    }
    for (std::size_t done = 0; done < bytes.size();) {
        // send may take only part of the bytes, so the loop goes on from done. Without
        // MSG_NOSIGNAL, writing to a connection the server has already closed would raise SIGPIPE
        // and end the test process.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;  // the server may end it before it has read everything
        done += static_cast<std::size_t>(n);
    }
    std::string answer;
    char chunk[4096];
    // Ends at the server's close (0) or at an error (-1) and keeps what came before. On a
    // connection kept open it would go on waiting, so a request that is served normally has to ask
    // for Connection: close.
    for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0;)
        answer.append(chunk, static_cast<std::size_t>(n));
    ::close(fd);
    return answer;
}

TEST_F(WebShellServer, RequestsTooLongOrMalformedGetTheirStatusAndTheConnectionEnds) {
    // Ends the request line and gives the Host, but not the blank line that ends the headers; each
    // case adds that itself.
    const std::string line_end = " HTTP/1.1\r\nHost: " + host() + "\r\n";
    // Many short lines, so that the block is too long and no single line is. A line is 10 + 100 +
    // 2 = 112 bytes, and the loop stops after 156 of them, at 17472 bytes, the first sum not below
    // 17408.
    std::string many_headers;
    while (many_headers.size() < 17 * 1024) many_headers += "X-Filler: " + std::string(100, 'f') + "\r\n";
    struct Case {
        std::string what;
        std::string request;
        std::string status_line;
    };
    // Five bytes of body are already too many, so the 413 is about having a body at all. The last
    // case writes one Host itself and gets the other from line_end.
    const Case cases[] = {
        {"a request line over its limit, whole", "GET /" + std::string(9 * 1024, 'a') + line_end + "\r\n",
         "HTTP/1.1 414 URI Too Long"},
        {"a request line past the header limit", "GET /" + std::string(20 * 1024, 'a') + line_end + "\r\n",
         "HTTP/1.1 414 URI Too Long"},
        {"a header block over its limit", "GET /index.html" + line_end + many_headers + "\r\n",
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"a header line without a colon", "GET /index.html" + line_end + "no colon here\r\n\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"an unknown version", "GET /index.html HTTP/9.x\r\nHost: " + host() + "\r\n\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"a malformed length", "GET /index.html" + line_end + "Content-Length: x\r\n\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"a body", "GET /index.html" + line_end + "Content-Length: 5\r\n\r\nhello",
         "HTTP/1.1 413 Payload Too Large"},
        {"two Hosts", "GET /index.html" + line_end + "Host: " + host() + "\r\n\r\n",
         "HTTP/1.1 400 Bad Request"},
    };
    for (const auto& c : cases) {
        const std::string answer = raw_exchange(running_.port(), c.request);
        EXPECT_TRUE(answer.starts_with(c.status_line + "\r\n")) << c.what << ": " << answer.substr(0, 80);
        // The status alone: an empty body, and the connection closed after it.
        EXPECT_NE(answer.find("\r\nContent-Length: 0\r\n"), std::string::npos) << c.what;
        EXPECT_NE(answer.find("\r\nConnection: close\r\n"), std::string::npos) << c.what;
        // The blank line after the headers is the last thing received, which shows that nothing
        // follows them.
        EXPECT_TRUE(answer.ends_with("\r\n\r\n")) << c.what;
    }
    // A request within both limits is served as before.
    const std::string longest_line = "GET /" + std::string(8 * 1024 - 16, 'a') + " HTTP/1.1\r\n";
    // "GET /" is 5 bytes and " HTTP/1.1" with its line end 11, which is the 16 taken off above: 5
    // + 8176 + 11 = 8192. The line end counts towards the limit.
    ASSERT_EQ(longest_line.size(), 8u * 1024);
    // The request carries no token, so 403 is the proof wanted here: it passed the length checks
    // and got as far as the token check.
    EXPECT_TRUE(
        raw_exchange(running_.port(), longest_line + "Host: " + host() + "\r\nConnection: close\r\n\r\n")
            .starts_with("HTTP/1.1 403 Forbidden\r\n"));
    EXPECT_EQ(handled_calls(), "0");
}

TEST_F(WebShellServer, FramesOutsideTheProtocolCloseTheChannel) {
    struct Case {
        std::string what;
        std::string frame;
        bool binary;
        int close_code;
    };
    // 1008 is WebSocket's code for a policy violation, 1009 for a message too big. The binary
    // frame holds a well-formed call, so its type alone is refused. The last frame wraps 1048576
    // letters in 37 more bytes, just over 1 MiB.
    const Case cases[] = {
        {"not JSON", "hello", false, 1008},
        {"no arguments", R"({"id":1,"cmd":"echo"})", false, 1008},
        {"an unknown member", R"({"id":1,"cmd":"echo","args":{},"window":"main"})", false, 1008},
        {"a binary frame", R"({"id":1,"cmd":"echo","args":{}})", true, 1008},
        {"over 1 MiB", R"({"id":1,"cmd":"echo","args":{"a":")" + std::string(1 << 20, 'a') + "\"}}", false,
         1009},
    };
    for (const auto& c : cases) {
        // A new channel for each case, since the frame before closed its own.
        PageChannel page(running_.port(), "bar", running_.token());
        page.send_raw(c.frame, c.binary);
        EXPECT_EQ(page.wait_closed(), c.close_code) << c.what;
    }
    // Some of the frames name a command the program has, so the count shows that they were refused
    // before reaching it.
    EXPECT_EQ(handled_calls(), "0");
}

TEST_F(WebShellServer, ArgumentsKeepEveryLevelAndATooDeepOneIsRefusedOnItsCall) {
    PageChannel page(running_.port(), "bar", running_.token());
    // 127 levels, the argument object the outermost: the deepest argument a command reads.
    const std::string deepest = "{\"a\":" + std::string(126, '[') + std::string(126, ']') + "}";
    const auto echoed = page.call("echo", deepest);
    EXPECT_TRUE(echoed.ok) << echoed.json.substr(0, 200);
    // The arguments come back as the same text, with no level lost on the way in or out.
    EXPECT_EQ(echoed.json, deepest);
    // One more level: that call is refused with the reader's text, and the channel stays open.
    const auto refused = page.call("echo", "{\"a\":" + std::string(127, '[') + std::string(127, ']') + "}");
    EXPECT_FALSE(refused.ok);
    // The column counts within the arguments and not within the frame: {"a": takes 5 characters
    // and the 127th bracket stands at 5 + 127 = 132. With the object as the first level, that
    // bracket opens level 128.
    EXPECT_EQ(refused.json, "\"recursion limit exceeded at line 1 column 132\"");
    // Sent on the same channel: too deep an argument costs one call, while a malformed frame costs
    // the connection.
    EXPECT_EQ(page.call("echo", R"({"after":1})").json, R"({"after":1})");
}

TEST(WebShellChannel, APageThatReadsNoRepliesIsHeldBackThenDropped) {
    WebShellOptions options;
    // Shortened from the default 30 seconds, which the page would otherwise sit out before it is
    // dropped.
    options.channel_limits.stuck_timeout = std::chrono::milliseconds(200);
    RunningWebShell running(options);
    // Calls whose replies the page never reads: reading them stops once the replies back up, so the
    // page's own writes stall, until the page is dropped as stuck.
    const std::string args = R"({"a":")" + std::string(32 * 1024, 'a') + "\"}";
    // 2000 calls of 32 KiB are about 62 MiB, meant to be far more than the limits and the socket
    // buffers take in, so the writes have to stall before the loop is through.
    constexpr int kCalls = 2000;
    int sent = 0;
    bool dropped = false;
    {
        // The block ends this channel before the next one is opened for the same window, so the
        // count of 1 at the end can only be the new one.
        PageChannel frozen(running.port(), "bar", running.token());
        try {
            // send_call is not followed by a read, so replies pile up. Once the server has dropped
            // the page, a write fails and throws, which is how the test learns of it.
            for (; sent < kCalls; ++sent) frozen.send_call("echo", args);
        } catch (const std::exception&) {
            dropped = true;
        }
    }
    EXPECT_TRUE(dropped);
    // What the program took in is bounded by the limits and the sockets' buffers, not by the page.
    PageChannel page(running.port(), "bar", running.token());
    // A loose bound on purpose, as socket buffers differ between machines: what matters is that
    // the count stays well below the number of calls the page meant to send.
    EXPECT_LT(std::stoi(page.call("calls").json), kCalls / 2);
    EXPECT_EQ(page.call("echo", R"({"after":1})").json, R"({"after":1})");
    EXPECT_EQ(running.shell().channel_count("bar"), 1u);
}

TEST(WebShellChannel, AWindowThatTakesNoEventsIsDroppedPastTheQueueLimit) {
    RunningWebShell running;
    // Only opened, not read from until the driver is done, so the events for it have to wait in
    // the server.
    PageChannel frozen(running.port(), "popup", running.token());
    PageChannel driver(running.port(), "bar", running.token());
    const std::string args =
        R"({"label":"popup","event":"big","payload":")" + std::string(64 * 1024, 'e') + "\"}";
    constexpr int kEvents = 1000;  // 64 MiB, twice what may wait for one page
    // Each call waits for its answer, so this also shows that the driver's channel keeps working
    // while the popup's is backed up.
    for (int i = 0; i < kEvents; ++i) ASSERT_TRUE(driver.call("emit_to", args).ok);
    // No timeout is shortened here, unlike in the test before: the drop looked for is the one by
    // queued bytes.
    EXPECT_EQ(running.shell().channel_count("popup"), 0u);
    // The page, reading at last, hears what was on its way when it was dropped, and then the end.
    int heard = 0;
    try {
        // next_event throws once the connection has ended, which is what leaves the loop before
        // kEvents.
        for (; heard < kEvents; ++heard) EXPECT_EQ(frozen.next_event().event, "big");
    } catch (const std::exception&) {
    }
    EXPECT_LT(heard, kEvents);
    EXPECT_EQ(driver.call("echo", R"({"after":1})").json, R"({"after":1})");
}

TEST_F(WebShellServer, ARejectionCarriesItsTextKeyBesideTheErrorAndAnAnswerNone) {
    PageChannel page(running_.port(), "bar", running_.token());
    const auto refused = page.call("fail");
    EXPECT_FALSE(refused.ok);
    // Compared as text, so the order of the members counts: code comes first here, but last in the
    // failure event of the next test.
    EXPECT_EQ(
        refused.json,
        R"({"code":"busy","message":"다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요","repairable":false})");
    EXPECT_EQ(refused.key, "codecs.busy");
    // "{}" means a key whose text takes no values; an empty string, as on the answer below, means
    // that there is no key.
    EXPECT_EQ(refused.args, "{}");
    const auto answered = page.call("echo", R"({"a":1})");
    EXPECT_EQ(answered.key, "");
    EXPECT_EQ(answered.args, "");
}

TEST_F(WebShellServer, AFailureEventCarriesItsTextKeyBesideThePayloadAndOtherEventsNone) {
    PageChannel page(running_.port(), "bar", running_.token());
    // The page that makes the calls also hears the events, since they go to every window. Both are
    // sent before the first is read, and they are expected in the order of the calls.
    EXPECT_EQ(page.call("fail_all").json, "null");
    EXPECT_EQ(page.call("emit_all", R"({"event":"plain","payload":1})").json, "null");
    const auto failed = page.next_event();
    EXPECT_EQ(failed.event, "failed");
    EXPECT_EQ(
        failed.payload,
        R"({"message":"다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요","repairable":false,"code":"busy"})");
    EXPECT_EQ(failed.key, "codecs.busy");
    EXPECT_EQ(failed.args, "{}");
    const auto plain = page.next_event();
    EXPECT_EQ(plain.event, "plain");
    EXPECT_EQ(plain.payload, "1");
    EXPECT_EQ(plain.key, "");
    EXPECT_EQ(plain.args, "");
}

TEST_F(WebShellServer, DestroyingAWindowClosesItsPagesChannels) {
    PageChannel bar(running_.port(), "bar", running_.token());
    // The main window is not among the start windows, so it is opened before a page connects for
    // it. The bar gives the orders, so its own channel outlives the destroyed window and can carry
    // the answer.
    EXPECT_EQ(bar.call("open_main").json, "null");
    PageChannel main(running_.port(), "main", running_.token());
    EXPECT_EQ(running_.shell().channel_count("main"), 1u);
    EXPECT_EQ(bar.call("destroy", R"({"label":"main"})").json, "null");
    // 1001 is WebSocket's code for an endpoint going away. Waiting for the close first lets the
    // count below be read after the channel has ended.
    EXPECT_EQ(main.wait_closed(), 1001);
    EXPECT_EQ(running_.shell().channel_count("main"), 0u);
}

TEST_F(WebShellServer, QuitEndsTheLoopWithItsCode) {
    PageChannel bar(running_.port(), "bar", running_.token());
    // The answer still has to reach the page although the call ends the main loop; join then gives
    // the code the loop ended with.
    EXPECT_EQ(bar.call("quit").json, "null");
    EXPECT_EQ(running_.join(), 3);
}

// The window whose close button the page next hears was pressed; the other events on the way are passed
// over.
std::string next_close_request(PageChannel& page) {
    // Has no limit of its own: if the channel ends before such an event comes, next_event throws
    // and the test fails.
    while (true) {
        const auto event = page.next_event();
        if (event.event == "window-event" &&
            event.payload.find(R"("kind":"close-requested")") != std::string::npos)
            return event.payload;
    }
}

TEST(WebShellParts, AWindowRegistryTheSystemGivesKeepsTheProgramsWindows) {
    // Declared before the shell, and so destroyed after it: the registry made below works on this
    // desktop and belongs to the shell.
    platform::sim::SimDesktop system_desktop(core::system_clock());
    system_desktop.add_monitor({.bounds = {0, 0, 2560, 1440}, .primary = true});
    // A borrowed pointer for looking in from outside. The registry itself is moved into the
    // shell's parts, so this is good only while running lives.
    SimWindows* system_windows = nullptr;
    WebShellOptions options;
    // Called while the shell is being made. The listener it is given has to be passed to the
    // registry, as that is the way window events such as a pressed close button get back to the
    // shell.
    options.pools.system_parts = [&](boost::asio::io_context&, WindowRegistry::Listener& listener) {
        SystemParts parts;
        auto windows = std::make_unique<SimWindows>(system_desktop, listener);
        system_windows = windows.get();
        parts.windows = std::move(windows);
        return parts;
    };
    RunningWebShell running(options);
    WebShell& shell = running.shell();
    // The calls below go through this pointer, so the test stops here if the shell did not use the
    // factory.
    ASSERT_NE(system_windows, nullptr);

    // The start windows are made on the system's registry, and the shell's window calls go there.
    EXPECT_EQ(system_windows->window_labels(), (std::vector<std::string>{"bar", "panel", "popup"}));
    EXPECT_EQ(shell.window_labels(), system_windows->window_labels());
    EXPECT_EQ(shell.primary_monitor()->bounds.width, 2560u);
    // The popup's page does the listening below, because the bar's window is gone by the end.
    PageChannel bar(running.port(), "bar", running.token());
    PageChannel popup(running.port(), "popup", running.token());
    EXPECT_EQ(bar.call("show", R"({"label":"bar"})").json, "null");
    // An error instead of an answer counts as not visible.
    EXPECT_TRUE(system_windows->is_visible("bar").value_or(false));

    // Its close buttons reach the program's handler: the panel's close is prevented, the bar's is not.
    ASSERT_TRUE(system_windows->request_close("panel"));
    EXPECT_EQ(next_close_request(popup), R"({"label":"panel","kind":"close-requested"})");
    ASSERT_TRUE(system_windows->request_close("bar"));
    EXPECT_EQ(next_close_request(popup), R"({"label":"bar","kind":"close-requested"})");
    EXPECT_TRUE(popup.call("calls").ok);  // after the close request's work on the main thread
    EXPECT_TRUE(system_windows->has_window("panel"));
    EXPECT_FALSE(system_windows->has_window("bar"));
    EXPECT_FALSE(shell.has_window("bar"));
}

TEST(WebShellPageIcon, ThePagesIconIsTheProgramsMadeOnceAndServedLikeTheirFiles) {
    // Holds zero bytes and values above 0x7F, so a body cut at a zero or treated as text would not
    // compare equal.
    const std::vector<std::uint8_t> icon{0, 0, 1, 0, 1, 0, 0xFF, 0x80};
    int made = 0;
    WebShellOptions options;
    options.page_icon = [&] {
        ++made;
        return icon;
    };
    RunningWebShell running(options);
    const std::string host = "127.0.0.1:" + std::to_string(running.port());
    const std::string cookie = "ostrel_token=" + running.token();

    for (int i = 0; i < 2; ++i) {
        auto answer = http_request(running.port(), "/favicon.ico", {{"Host", host}, {"Cookie", cookie}});
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, std::string(icon.begin(), icon.end()));
        EXPECT_EQ(answer.headers["content-type"], "image/x-icon");
        EXPECT_EQ(answer.headers["x-content-type-options"], "nosniff");
    }
    // Two requests, one call of page_icon: the bytes are kept after the first.
    EXPECT_EQ(made, 1);
    auto head = http_request(running.port(), "/favicon.ico", {{"Host", host}, {"Cookie", cookie}}, "HEAD");
    EXPECT_EQ(head.headers["content-length"], std::to_string(icon.size()));
    EXPECT_EQ(head.body, "");
    // Without the token, as every file.
    EXPECT_EQ(http_request(running.port(), "/favicon.ico", {{"Host", host}}).status, 403);
}

TEST_F(WebShellServer, WithoutAProgramIconThePagesHaveNone) {
    // The fixture sets no page_icon. Host and token are right, so the answer is 404 and not 403.
    EXPECT_EQ(get("/favicon.ico", {{"Host", host()}, {"Cookie", cookie()}}).status, 404);
}

// Gives the child's exit code, or -1 if it could not be started or waited for, or was ended by a
// signal; -1 cannot be mistaken for an exit code, which is 0 to 255. The first argument must be
// the program's path, as posix_spawn does not search PATH.
int spawn_and_wait(const std::vector<std::string>& args, const std::filesystem::path& cwd) {
    std::vector<char*> argv;
    // The pointers borrow from args, which outlives the call. posix_spawn wants them non-const but
    // does not change the strings.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Changes the folder in the child alone; the test process stays where it is.
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(WebShellServer, ASecondProcessHandsItsCommandLineToTheRunningOneAndEnds) {
    TemporaryFolder run;
    // A folder made for this test, so that the guard does not meet another running copy of the
    // program.
    auto guard = SingleInstance::acquire(run.path(), config::kIdentifier, {"ostrel-desktop"}, "/");
    ASSERT_TRUE(guard) << guard.error().message();
    // The first alternative is the guard itself, held by the process that came first; std::get<0>
    // below relies on it.
    ASSERT_EQ(guard->index(), 0u);
    running_.shell().adopt_single_instance(std::move(std::get<0>(*guard)));
    // The guard is adopted and the page connected before the probe starts, or its notice would
    // have nobody to hear it.
    PageChannel bar(running_.port(), "bar", running_.token());

    const std::string probe = OSTREL_INSTANCE_PROBE;
    EXPECT_EQ(spawn_and_wait({probe, run.path().string(), "--autostart", "a b"}, run.path()), 0);
    auto event = bar.next_event();
    EXPECT_EQ(event.event, "second-instance");
    // The run folder passed as the first argument is missing from argv: the probe keeps it for
    // itself and hands over the rest. "a b" arrives as one argument, its space intact.
    EXPECT_EQ(event.payload, "{\"argv\":[\"" + probe + "\",\"--autostart\",\"a b\"],\"cwd\":\"" +
                                 run.path().string() + "\"}");
}

}  // namespace
}  // namespace ostrel::desktop::shell::testing
