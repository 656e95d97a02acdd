/*
 * Tests the DevTools road in two ways: tables of texts fed straight to the parsers, and whole
 * connections made to a scripted browser on a loopback port. The port file fixture points
 * LOCALAPPDATA at a temporary folder, so the lookup of the file runs on real files. The server
 * fixture builds on the same idea: start() brings up the scripted browser and writes its port
 * file, connect() finds it there, and a test steers the talk through handlers kept by method name.
 * Request deadlines are measured on a fake clock that handlers can move forward, and what the
 * server recorded shows what was really sent. Tests therefore set up targets, handlers and limits
 * before the call that uses them.
 */
#include "browser/devtools.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>

#include "browser/testing/devtools_server.hpp"
#include "browser/texts.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-engine/testing/fake_platform.hpp"
#include "ostrel-storage/testing/storage_testing.hpp"

namespace ostrel::desktop::browser {
namespace {

using core::BrowserKind;
using core::json::Value;
using namespace testing;
using namespace std::chrono_literals;

const std::string kConnectFailed(texts::kDevToolsConnectFailed);

// The parse result is dereferenced unchecked, so the text must be a valid JSON literal; tables
// whose texts could hold a slip assert the parse instead.
Value json(std::string_view text) { return *core::json::parse_json_value(text); }
const std::string kDisconnected(texts::kBrowserDisconnected);
const std::string kOperationFailed(texts::kBrowserOperationFailed);

// ---- The port file ----

TEST(DevToolsPortFile, LinesAreTrimmedAndBlankOnesSkipped) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // In the first case the two leading line feeds give blank lines that are skipped, the spaces
    // around 9222 are trimmed and the carriage return before each line feed is dropped. A text of
    // nothing but white space gives no lines, the same as an empty one.
    const std::vector<Case> cases = {
        {"\n\n  9222 \r\n/devtools/browser/x\r\n", {"9222", "/devtools/browser/x"}},
        {"9222\r/devtools/browser", {"9222\r/devtools/browser"}},  // a lone CR ends no line
        {"a\nb", {"a", "b"}},
        {"", {}},
        {" \n\r\n\t\n", {}},
    };
    for (const auto& c : cases) {
        // The cursor keeps a view into the case's text, which lives as long as the table, and the
        // lines it hands out are copied into strings for the comparison.
        LineCursor cursor(c.text);
        std::vector<std::string> got;
        while (auto line = cursor.next_trimmed_line()) got.emplace_back(*line);
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

// The table checks both halves of the file together, because a bad second line must spoil a good
// port: "9222" with "/devtools/page/ABC" gives no endpoint at all, not the port with the default
// path.
TEST(DevToolsPortFile, PortAndPathTable) {
    struct Case {
        std::string text;
        std::optional<DevToolsEndpoint> endpoint;
    };
    const std::string id_path = "/devtools/browser/9c1e2d3f-AAAA-4bbb-8ccc-123456789abc";
    // The port is tried at both edges: 1 and 65535 pass, 0 and 65536 do not.
    // "9222\r/devtools/browser" fails because a lone carriage return leaves one single line, which
    // is no number. "/devtools/browserx" shows that the prefix must end there or go on with "/".
    // The ignored third line holds a question mark and spaces, which would be refused on the
    // second.
    const std::vector<Case> cases = {
        {"9222\n" + id_path + "\n", DevToolsEndpoint{9222, id_path}},
        {"\n\n9222\r\n\r\n" + id_path + "\r\n", DevToolsEndpoint{9222, id_path}},
        {"9222\n", DevToolsEndpoint{9222, "/devtools/browser"}},
        {"+9222", DevToolsEndpoint{9222, "/devtools/browser"}},
        {"1\n/devtools/browser", DevToolsEndpoint{1, "/devtools/browser"}},
        {"65535\n/devtools/browser/", DevToolsEndpoint{65535, "/devtools/browser/"}},
        {"9222\n/devtools/browser/a\nthird line? ignored", DevToolsEndpoint{9222, "/devtools/browser/a"}},
        {"0\n", std::nullopt},
        {"65536\n", std::nullopt},
        {"-1\n", std::nullopt},
        {"92 22\n", std::nullopt},
        {"+\n", std::nullopt},
        {"port\n", std::nullopt},
        {"", std::nullopt},
        {"9222\r/devtools/browser", std::nullopt},
        {"9222\n/devtools/browserx", std::nullopt},
        {"9222\n/devtools/page/ABC", std::nullopt},
        {"9222\n/devtools/browser/a?b=1", std::nullopt},
        {"9222\n/devtools/browser/%41", std::nullopt},
        {"9222\n/devtools/browser/a b", std::nullopt},
        {"9222\n/devtools/browser/ü", std::nullopt},
        {"9222\n/devtools/browser/a.b", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_devtools_port_file(c.text), c.endpoint) << c.text;
}

// Port file lookups against a temporary folder that stands in for the local application folder, so
// no browser profile of the machine running the tests is touched.
class PortFileFolder : public ::testing::Test {
protected:
    storage::testing::TempDir local;
    // Any other variable reads as unset, so a lookup that came to depend on a second one would
    // show up here as a failure.
    core::EnvironmentLookup env = [this](std::string_view name) -> std::optional<std::string> {
        if (name == "LOCALAPPDATA") return local.path().string();
        return std::nullopt;
    };
    // The dereference relies on env answering LOCALAPPDATA; without that variable there would be
    // no path to build.
    std::filesystem::path file(BrowserKind browser) { return *devtools_port_file(browser, env); }
    // The folder is created first, since opening a stream for writing makes no folders. Binary
    // mode keeps line ends byte for byte, and opening truncates, so a second write replaces the
    // first. The temporary stream closes at the end of its statement, which means the whole text
    // is on disk when write() returns.
    void write(BrowserKind browser, std::string_view text) {
        std::filesystem::create_directories(file(browser).parent_path());
        std::ofstream(file(browser), std::ios::binary) << text;
    }
    // None means the lookup did not fail, whether or not it found an endpoint; announced_nothing()
    // tells those two apart.
    std::optional<std::string> failure(BrowserKind browser) {
        auto endpoint = find_devtools_endpoint(browser, env);
        if (endpoint) return std::nullopt;
        return endpoint.error().message;
    }
    // No port file: nothing announced, so the fallback port is asked.
    bool announced_nothing(BrowserKind browser) {
        // The result has two layers: the outer one says whether the lookup worked, the inner one
        // whether there was an endpoint. Both are tested, so a failed lookup does not pass for an
        // absent file.
        auto endpoint = find_devtools_endpoint(browser, env);
        return endpoint && !*endpoint;
    }
};

TEST_F(PortFileFolder, EachBrowserHasItsOwnFileUnderTheLocalFolder) {
    EXPECT_EQ(file(BrowserKind::Chrome), local.path() / "Google/Chrome/User Data/DevToolsActivePort");
    EXPECT_EQ(file(BrowserKind::Edge), local.path() / "Microsoft/Edge/User Data/DevToolsActivePort");
    write(BrowserKind::Edge, "9333\n/devtools/browser/e\n");
    EXPECT_EQ(find_devtools_endpoint(BrowserKind::Edge, env),
              (DevToolsEndpoint{9333, "/devtools/browser/e"}));
    // Chrome's file is still missing after Edge's was written, so one browser's endpoint is not
    // offered for the other.
    EXPECT_TRUE(announced_nothing(BrowserKind::Chrome));
}

TEST_F(PortFileFolder, TheFileIsReadThroughItsSizeLimit) {
    std::string text = "9222\n/devtools/browser\n";
    // The text is 23 bytes long and is filled with 1001 line feeds to exactly 1024. Blank lines
    // are skipped by the parser, so the padding changes the size and nothing else.
    text.resize(kMaxPortFileBytes, '\n');
    write(BrowserKind::Chrome, text);
    EXPECT_EQ(find_devtools_endpoint(BrowserKind::Chrome, env),
              (DevToolsEndpoint{9222, "/devtools/browser"}));
    // One more line feed makes 1025 bytes. The content would still parse, so the failure can come
    // from the size alone, and it shows that a file too large is refused rather than cut short.
    write(BrowserKind::Chrome, text + "\n");
    EXPECT_EQ(failure(BrowserKind::Chrome), kConnectFailed);
}

TEST_F(PortFileFolder, AFileThatCannotBeUsedIsAFailureNotAFallback) {
    // No file at all, not even its folder: the browser announced nothing, and the fallback is asked.
    EXPECT_TRUE(announced_nothing(BrowserKind::Chrome));
    // A folder where the file belongs.
    std::filesystem::create_directories(file(BrowserKind::Chrome));
    // Something does exist at the path, so this must not be read as a browser that announced
    // nothing; otherwise the fallback port would be asked.
    EXPECT_EQ(failure(BrowserKind::Chrome), kConnectFailed);
    // Not UTF-8.
    write(BrowserKind::Edge, "9222\n/devtools/browser/\xff\n");
    // The byte 0xFF occurs nowhere in valid UTF-8, so the text is bad whatever surrounds it.
    EXPECT_EQ(failure(BrowserKind::Edge), kConnectFailed);
    // No local application folder.
    EXPECT_EQ(find_devtools_endpoint(BrowserKind::Chrome, [](std::string_view) { return std::nullopt; })
                  .error()
                  .message,
              kConnectFailed);
}

// A pipe or a device where the file belongs is never read: reading it would wait for a writer that
// may never come, or never end. It fails at once, and there is no fallback.
TEST_F(PortFileFolder, APipeOrADeviceAtThePortFileFailsAtOnce) {
    struct Case {
        std::string name;
        std::function<void(const std::filesystem::path&)> make;
    };
    // Opening a pipe for reading normally blocks until a writer comes, and /dev/zero has no end,
    // so an implementation that just opened and read would hang on one or the other instead of
    // failing this test cleanly. The second case goes through a link, so what the link leads to
    // has to be looked at.
    const std::vector<Case> cases = {
        {"a pipe with no writer",
         [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a link to a device that never ends",
         [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); }},
    };
    for (const Case& c : cases) {
        const std::filesystem::path at = file(BrowserKind::Chrome);
        // Clears what the case before left behind, as mkfifo fails on a path that exists. Removing
        // a link takes away the link itself, not the device it points to.
        std::filesystem::remove_all(at.parent_path());
        std::filesystem::create_directories(at.parent_path());
        // An ASSERT inside the lambda leaves the lambda and not the test, so the check below still
        // runs. With nothing made at the path the lookup would not fail, and that check would
        // report it too.
        c.make(at);
        EXPECT_EQ(failure(BrowserKind::Chrome), kConnectFailed) << c.name;
    }
}

// ---- The endpoint of a browser without a port file ----

TEST(DevToolsVersionAnswer, OnlyTheBrowserEndpointOfTheAskedAddressIsTaken) {
    struct Case {
        std::string body;
        std::optional<DevToolsEndpoint> endpoint;
    };
    const auto naming = [](std::string_view url) { return ScriptedDevTools::version_json(url); };
    const std::string id = "/devtools/browser/9c1e2d3f-aaaa-4bbb-8ccc-123456789abc";
    // Each refused address differs from an accepted one in one respect. Port 92220 begins with the
    // asked 9222, so a bare prefix match would let it through, and 09222 is the same number but
    // not in plain digits. An address with no path is refused, although a port file without a
    // second line means the default path. The last cases are answers with no usable address: a
    // number, a missing key, an array, text that is no JSON and an empty body.
    const std::vector<Case> cases = {
        {naming("ws://127.0.0.1:9222" + id), DevToolsEndpoint{9222, id}},
        {naming("ws://127.0.0.1:9222/devtools/browser"), DevToolsEndpoint{9222, "/devtools/browser"}},
        {naming("ws://localhost:9222" + id), std::nullopt},
        {naming("ws://127.0.0.2:9222" + id), std::nullopt},
        {naming("ws://127.0.0.1:9223" + id), std::nullopt},
        {naming("ws://127.0.0.1:92220" + id), std::nullopt},
        {naming("ws://127.0.0.1:09222" + id), std::nullopt},
        {naming("wss://127.0.0.1:9222" + id), std::nullopt},
        {naming("ws://127.0.0.1:9222/devtools/page/ABC"), std::nullopt},
        {naming("ws://127.0.0.1:9222" + id + "?x=1"), std::nullopt},
        {naming("ws://127.0.0.1:9222"), std::nullopt},
        {R"({"webSocketDebuggerUrl":7})", std::nullopt},
        {R"({"Browser":"Chrome/131"})", std::nullopt},
        {R"(["ws://127.0.0.1:9222/devtools/browser"])", std::nullopt},
        {"<html>", std::nullopt},
        {"", std::nullopt},
    };
    // The port passed is 9222 for each case, and it is the one the address in the answer has to
    // repeat.
    for (const auto& c : cases) EXPECT_EQ(parse_devtools_version_answer(c.body, 9222), c.endpoint) << c.body;
}

// ---- The target list ----

TEST(DevToolsTargets, OnlyOrdinaryWebTabsAreCaptured) {
    struct Case {
        std::string target;
        std::optional<CapturedTab> tab;
    };
    // Longer than the 300 characters kept, so the case sees the cut.
    const std::string long_title(400, 'x');
    const std::vector<Case> cases = {
        {R"({"targetId":"A","type":"page","url":"https://a.example/","title":"A"})",
         CapturedTab{"A", "https://a.example/", "A"}},
        {R"({"targetId":"A","type":"page","url":"http://a","title":7})", CapturedTab{"A", "http://a", ""}},
        {R"({"targetId":"A","type":"page","url":"http://a"})", CapturedTab{"A", "http://a", ""}},
        {R"({"targetId":"A","type":"page","url":"http://a","title":")" + long_title + R"("})",
         CapturedTab{"A", "http://a", std::string(300, 'x')}},
        {R"({"targetId":"A","type":"page","url":"http://a","title":"one\ntwo\u0085three\u007f"})",
         CapturedTab{"A", "http://a", "onetwothree"}},
        {R"({"targetId":"A","type":"page","url":"http://a","subtype":null})", std::nullopt},
        {R"({"targetId":"A","type":"page","url":"http://a","subtype":"prerender"})", std::nullopt},
        {R"({"targetId":"A","type":"Page","url":"http://a"})", std::nullopt},
        {R"({"targetId":"A","type":"service_worker","url":"https://a/sw.js"})", std::nullopt},
        {R"({"targetId":"A","type":"background_page","url":"chrome-extension://abc/bg.html"})", std::nullopt},
        {R"({"targetId":"A","type":"page","url":"chrome://newtab/"})", std::nullopt},
        {R"({"targetId":"A","type":"page","url":"http://a b"})", std::nullopt},
        {R"({"targetId":"A","type":"page","url":"http://a\tb"})", std::nullopt},
        {R"({"type":"page","url":"http://a"})", std::nullopt},
        {R"({"targetId":1,"type":"page","url":"http://a"})", std::nullopt},
        {R"(["A","page","http://a"])", std::nullopt},
    };
    for (const auto& c : cases) {
        auto value = core::json::parse_json_value(c.target);
        // A typo in the JSON stops the test here; without this it could pass unnoticed as a target
        // that is rightly no tab.
        ASSERT_TRUE(value) << c.target;
        EXPECT_EQ(read_page_target(*value), c.tab) << c.target;
    }
}

TEST(DevToolsBrowserCheck, TheAnsweringBrowserMustBeTheChosenOne) {
    struct Case {
        BrowserKind chosen;
        std::string user_agent;
        std::string product;
        bool passes;
    };
    const std::string chrome(kChromeAgent), edge(kEdgeAgent);
    // The agent and the product are weighed together. Either one naming Edge is enough: the second
    // case passes on the agent alone, the fifth on the product alone, and the sixth fails for
    // Chrome for that same reason. "Chrome/" must appear in the agent even for Edge, which the
    // seventh case lacks. "HeadlessChrome/131" contains that text and passes, while "Chromium 131"
    // does not.
    const std::vector<Case> cases = {
        {BrowserKind::Chrome, chrome, "Chrome/131.0.0.0", true},
        {BrowserKind::Edge, edge, "Chrome/131.0.0.0", true},
        {BrowserKind::Edge, chrome, "Chrome/131.0.0.0", false},
        {BrowserKind::Chrome, edge, "Chrome/131.0.0.0", false},
        {BrowserKind::Edge, chrome, "Edg/131", true},  // the product names Edge
        {BrowserKind::Chrome, chrome, "Edg/131", false},
        {BrowserKind::Edge, "Mozilla/5.0 Edg/131.0", "Edg/131", false},  // no "Chrome/"
        {BrowserKind::Chrome, "Mozilla/5.0 HeadlessChrome/131.0.0.0 Safari", "", true},
        {BrowserKind::Chrome, "Mozilla/5.0 Chromium 131", "Chromium/131", false},
        {BrowserKind::Chrome, "Mozilla/5.0 chrome/131", "", false},  // the search minds case
    };
    for (const auto& c : cases) {
        auto version = core::json::parse_json_value(version_result(c.user_agent, c.product));
        EXPECT_EQ(is_chosen_browser(*version, c.chosen), c.passes) << c.user_agent << " / " << c.product;
    }
    // A version answer that is no object counts as a mismatch and not as an error.
    EXPECT_FALSE(is_chosen_browser(Value::null(), BrowserKind::Chrome));
}

// ---- Connecting and requests, against a scripted browser ----

// The scripted browser answers the version and the tab list as a real one would; each test adds the
// methods it plays with. Handlers run on the server's thread.
class DevToolsServer : public ::testing::Test {
protected:
    using Handler = std::function<std::optional<std::string>(const Value&, DevToolsPeer&)>;

    // Starts the scripted browser and then announces it in Chrome's port file, in that order
    // because the file names the server's port. A test that wants Edge writes a second file
    // itself. The handshake argument decides how the server treats the WebSocket opening.
    void start(Handshake handshake = Handshake::Accept) {
        server = std::make_unique<ScriptedDevTools>(
            [this](DevToolsPeer& peer) {
                // A returned string goes out as the result of the request. Returning none means
                // the handler has sent its own frames, or means to leave the request unanswered.
                peer.serve([this](const Value& request, DevToolsPeer& p) -> std::optional<std::string> {
                    const std::string method = method_of(request);
                    // Test handlers come before the built-in answers, so a test can replace even
                    // the version or the tab list. The map is looked up at each request, so
                    // entries set after start() count as well, as long as no request is under way
                    // while they change.
                    if (auto it = methods.find(method); it != methods.end()) return it->second(request, p);
                    if (method == "Browser.getVersion") return version_result(user_agent);
                    if (method == "Target.getTargets") {
                        // The list is also changed by the Page.close handler of DevToolsTabs,
                        // which takes the same lock.
                        std::lock_guard lock(targets_mutex);
                        return target_list(targets);
                    }
                    // A method nobody scripted succeeds with an empty object; tests use such names
                    // to see whether a connection still works.
                    return "{}";
                });
            },
            handshake);
        server->write_port_file(local.path(), BrowserKind::Chrome);
    }

    // Made anew for each connect, so a test may still change limits or fallback_port after start()
    // and before connect().
    DevToolsEnvironment environment() {
        return {[this](std::string_view name) -> std::optional<std::string> {
                    if (name == "LOCALAPPDATA") return local.path().string();
                    return std::nullopt;
                },
                {clock, sleeper},
                limits,
                fallback_port};
    }
    std::expected<DevToolsConnection, UiError> connect(BrowserKind browser = BrowserKind::Chrome) {
        return connect_devtools(browser, environment());
    }
    // Connecting uses up the ids 1 and 2 for the version and the tab list, so the first request a
    // test makes on the result carries id 3. The tests that compare whole request texts count from
    // there.
    DevToolsConnection connected() {
        auto connection = connect();
        if (!connection) ADD_FAILURE() << connection.error().message;
        return std::move(*connection);
    }
    // The deadline is ten seconds ahead on the fake clock, so real time spent in the test does not
    // use it up; a handler makes time pass with clock.advance().
    std::expected<Value, UiError> request(DevToolsConnection& c, std::string_view method) {
        return devtools_request(c, method, "{}", std::nullopt, clock.now() + 10s);
    }
    // For handlers that send their reply themselves, for instance after other messages or in
    // fragments; it copies the id, without which the client would not take it as the answer.
    std::string reply_to(const Value& request, std::string_view result) {
        return R"({"id":)" + std::to_string(id_of(request)) + R"(,"result":)" + std::string(result) + "}";
    }
    // None for a request that succeeded, so comparing with a sentence also checks that there was a
    // failure.
    std::optional<std::string> failure_of(const std::expected<Value, UiError>& result) {
        if (result) return std::nullopt;
        return result.error().message;
    }

    storage::testing::TempDir local;
    engine::testing::FakeClock clock;
    // Built from the clock and therefore declared after it, as members are initialised in the
    // order they are declared.
    engine::testing::FakeSleeper sleeper{clock};
    DevToolsLimits limits;
    std::string user_agent{kChromeAgent};
    std::mutex targets_mutex;
    std::vector<std::string> targets = {page_target("T1", "https://a.example/", "A"),
                                        page_target("T2", "https://b.example/", "B")};
    std::map<std::string, Handler> methods;
    // The id of the request that timed out, left by one handler for the next one to answer too
    // late.
    std::string late_id;
    // A port of its own in place of 9222, so that a browser that happens to listen there on the
    // machine running the tests is not asked by mistake.
    std::uint16_t fallback_port = unused_loopback_port();
    std::unique_ptr<ScriptedDevTools> server;  // last: its thread ends before the rest goes
};

TEST_F(DevToolsServer, ConnectsChecksTheBrowserAndListsItsTabs) {
    // A third target that is no tab, so the two tabs expected below also show that the list is
    // filtered on connecting.
    targets.push_back(R"({"targetId":"SW","type":"service_worker","url":"https://a.example/sw.js"})");
    start();
    const auto before = clock.now();
    auto connection = connect();
    ASSERT_TRUE(connection) << connection.error().message;
    EXPECT_EQ(connection->tabs, (std::vector<CapturedTab>{{"T1", "https://a.example/", "A"},
                                                          {"T2", "https://b.example/", "B"}}));
    EXPECT_EQ(connection->browser, BrowserKind::Chrome);
    EXPECT_FALSE(connection->tabs_closed);
    EXPECT_EQ(connection->captured_at, before);
    // This is the last id used and not the next free one: two requests have gone out, and the one
    // after them gets id 3.
    EXPECT_EQ(connection->next_id, 2u);
    EXPECT_TRUE(core::parse_uuid(connection->token)) << connection->token;
    // Thirty-two hexadecimal digits and four hyphens, which pins the plain hyphenated form of a
    // UUID.
    EXPECT_EQ(connection->token.size(), 36u);
    // Compared as whole texts, so the order of the keys and the empty "params" are part of what is
    // pinned.
    EXPECT_EQ(server->requests(),
              (std::vector<std::string>{R"({"id":1,"method":"Browser.getVersion","params":{}})",
                                        R"({"id":2,"method":"Target.getTargets","params":{}})"}));

    // The opening request: the announced path and the protocol's own headers, with no Origin, no
    // subprotocol and no extension.
    auto handshakes = server->handshakes();
    ASSERT_EQ(handshakes.size(), 1u);
    auto head = handshakes[0];
    // The first entry of a recorded head is the path asked for; the header lines follow it as
    // "Name: value".
    EXPECT_EQ(head[0], "/devtools/browser/9c1e2d3f-aaaa-4bbb-8ccc-123456789abc");
    std::map<std::string, std::string> headers;
    for (std::size_t i = 1; i < head.size(); ++i) {
        const auto colon = head[i].find(": ");
        headers[head[i].substr(0, colon)] = head[i].substr(colon + 2);
    }
    // The count is checked before the lookups, because indexing a map adds an entry for a missing
    // name. It is also what catches an extra header such as Origin, which none of the lines below
    // would notice.
    EXPECT_EQ(headers.size(), 6u);
    EXPECT_EQ(headers["Host"], "127.0.0.1:" + std::to_string(server->port()));
    EXPECT_EQ(headers["Connection"], "Upgrade");
    EXPECT_EQ(headers["Upgrade"], "websocket");
    EXPECT_EQ(headers["Sec-WebSocket-Version"], "13");
    // The protocol's key is 16 random bytes in Base64, which always makes 24 characters.
    EXPECT_EQ(headers["Sec-WebSocket-Key"].size(), 24u);
    EXPECT_EQ(headers["User-Agent"], "KESTOVAN/1.2.2");

    // A second connection starts its ids again and has a token of its own.
    const std::string first_token = connection->token;
    // Assigning an error destroys the connection held so far, so the first one is gone before the
    // second is opened.
    connection = std::unexpected(plain_ui_error("dropped"));
    auto again = connect();
    ASSERT_TRUE(again);
    EXPECT_NE(again->token, first_token);
    // The server's record runs on across connections: entries 0 and 1 belong to the first, so
    // entry 2 is the first request of the second, with its id back at 1.
    EXPECT_EQ(server->requests().at(2), R"({"id":1,"method":"Browser.getVersion","params":{}})");
}

TEST_F(DevToolsServer, TwoHundredTabsConnectAndOneMoreIsRefused) {
    targets.clear();
    start();
    {
        // No tabs is a valid capture and not a failure. The inner block ends the connection before
        // the list is changed for the next one.
        auto none = connect();
        ASSERT_TRUE(none);
        EXPECT_TRUE(none->tabs.empty());
    }

    for (int i = 0; i < 200; ++i)
        targets.push_back(page_target("T" + std::to_string(i), "https://e.example/" + std::to_string(i), ""));
    {
        auto full = connect();
        ASSERT_TRUE(full);
        EXPECT_EQ(full->tabs.size(), 200u);
    }

    targets.push_back(page_target("T200", "https://e.example/200", ""));
    // With 201 tabs the connect fails as a whole; the list is not cut down to 200.
    EXPECT_EQ(connect().error().message, texts::kDevToolsTooManyTabs);
}

TEST_F(DevToolsServer, AnotherBrowserAnsweringIsRefused) {
    start();
    // Edge's port file now leads to the same server, which still answers with Chrome's user agent.
    server->write_port_file(local.path(), BrowserKind::Edge);
    EXPECT_EQ(connect(BrowserKind::Edge).error().message, texts::kDevToolsOtherBrowser);
    // The agent is read at each version request, so the next connection already sees the new one,
    // with no restart of the server.
    user_agent = kEdgeAgent;
    EXPECT_EQ(connect(BrowserKind::Chrome).error().message, texts::kDevToolsOtherBrowser);
    EXPECT_TRUE(connect(BrowserKind::Edge));
}

TEST_F(DevToolsServer, FailedFirstRequestsFailTheConnectionWithTheirOwnSentence) {
    // The error reply is sent by hand, because a returned string would go out as a result.
    methods["Browser.getVersion"] = [this](const Value& r, DevToolsPeer& p) -> std::optional<std::string> {
        p.send_text(R"({"id":)" + std::to_string(id_of(r)) + R"(,"error":{"code":-32601,"message":"no"}})");
        return std::nullopt;
    };
    start();
    EXPECT_EQ(connect().error().message, kOperationFailed);
    // Removing the handler brings back the normal version answer, so the next connect gets as far
    // as asking for the tab list.
    methods.erase("Browser.getVersion");
    // "targetInfos" is an object where an array belongs. The request itself succeeds, but its
    // answer cannot be used, and that has a different sentence from an error the browser reports.
    methods["Target.getTargets"] = [](const Value&, DevToolsPeer&) -> std::optional<std::string> {
        return R"({"targetInfos":{}})";
    };
    EXPECT_EQ(connect().error().message, kDisconnected);
}

TEST_F(DevToolsServer, ARefusedOrUnfinishedHandshakeIsAConnectionFailure) {
    // Keeps the Withhold case short, as its handshake ends by running out of time.
    limits.socket.handshake = 200ms;
    for (Handshake handshake : {Handshake::Refuse, Handshake::WrongAcceptKey, Handshake::Withhold}) {
        // Without the reset, start() would build the new server while the old one was still
        // running, since the old one is released only when the new one is assigned.
        server.reset();
        start(handshake);
        EXPECT_EQ(connect().error().message, kConnectFailed) << static_cast<int>(handshake);
        // One connection in each case shows that a failed handshake is not tried again, and the
        // empty record that no request goes out before the handshake is complete.
        EXPECT_EQ(server->connections(), 1);
        EXPECT_TRUE(server->requests().empty());
    }
}

TEST_F(DevToolsServer, NothingListeningIsAConnectionFailure) {
    start();
    // Read before the server goes, because the port file has to name a port that was just in use
    // and is now closed.
    const std::uint16_t port = server->port();
    server.reset();  // the port is free again
    std::filesystem::path file = *devtools_port_file(BrowserKind::Chrome, environment().env);
    std::ofstream(file, std::ios::binary) << port << "\n";
    EXPECT_EQ(connect().error().message, kConnectFailed);
}

// Without a port file the fallback port is asked for the browser's endpoint, and the connection goes to
// the path the answer names.
TEST_F(DevToolsServer, WithoutAPortFileTheFallbackPortNamesTheEndpoint) {
    start();
    // With the file gone the lookup announces nothing, which is the one outcome that leads to the
    // fallback port.
    std::filesystem::remove(*devtools_port_file(BrowserKind::Chrome, environment().env));
    fallback_port = server->port();
    // The path ends in an id found nowhere else, so the last check can tell that it came from this
    // answer and not from a default.
    const std::string address = "ws://127.0.0.1:" + std::to_string(server->port()) + "/devtools/browser/fb-1";
    server->answer_plain_requests(ScriptedDevTools::ok_answer(ScriptedDevTools::version_json(address)));
    auto connection = connect();
    ASSERT_TRUE(connection) << connection.error().message;
    EXPECT_EQ(connection->tabs.size(), 2u);
    const auto heads = server->handshakes();
    ASSERT_EQ(heads.size(), 2u);
    // The plain question comes first and carries two headers; the WebSocket opening is the second
    // connection.
    EXPECT_EQ(heads[0],
              (std::vector<std::string>{"/json/version", "Host: 127.0.0.1:" + std::to_string(server->port()),
                                        "User-Agent: KESTOVAN/1.2.2"}));
    EXPECT_EQ(heads[1][0], "/devtools/browser/fb-1");
}

TEST_F(DevToolsServer, AnAnswerThatNamesNoEndpointHereIsAConnectionFailure) {
    limits.version.answer = 300ms;
    // Read when called, because each case has a server of its own, with a port not known while the
    // table is built. The answers are functions for the same reason.
    const auto port_text = [this] { return std::to_string(server->port()); };
    struct Case {
        std::string name;
        std::function<std::optional<std::string>()> answer;  // none: the server never answers
    };
    // The body over the limit names an address that would be fine but for its length: 70000
    // letters are all allowed in a path. An empty string and none differ: with the first the
    // server closes without a word, with the second it keeps the client waiting.
    const std::vector<Case> cases = {
        {"not found", [] { return std::string("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"); }},
        {"no JSON", [] { return ScriptedDevTools::ok_answer("<html></html>"); }},
        {"another port",
         [] {
             return ScriptedDevTools::ok_answer(
                 ScriptedDevTools::version_json("ws://127.0.0.1:1/devtools/browser/x"));
         }},
        {"another host",
         [&] {
             return ScriptedDevTools::ok_answer(
                 ScriptedDevTools::version_json("ws://localhost:" + port_text() + "/devtools/browser/x"));
         }},
        {"a page",
         [&] {
             return ScriptedDevTools::ok_answer(
                 ScriptedDevTools::version_json("ws://127.0.0.1:" + port_text() + "/devtools/page/x"));
         }},
        {"a body over the limit",
         [&] {
             return ScriptedDevTools::ok_answer(ScriptedDevTools::version_json(
                 "ws://127.0.0.1:" + port_text() + "/devtools/browser/" + std::string(70000, 'a')));
         }},
        {"closed without an answer", [] { return std::string(); }},
        {"not HTTP", [] { return std::string("hello\r\n\r\n"); }},
        {"no answer in time", [] { return std::nullopt; }},
    };
    for (const auto& c : cases) {
        server.reset();
        // Withholding the handshake means that a WebSocket opened by mistake would get no further,
        // but it would still be counted as a connection.
        start(Handshake::Withhold);
        std::filesystem::remove(*devtools_port_file(BrowserKind::Chrome, environment().env));
        fallback_port = server->port();
        // For the case without an answer no script is set, so the wait has to end by
        // limits.version.answer.
        if (auto answer = c.answer()) server->answer_plain_requests(*answer);
        EXPECT_EQ(connect().error().message, kConnectFailed) << c.name;
        // A failed question and a failed WebSocket give the same sentence, so the count is what
        // tells them apart: the one connection is the plain question.
        EXPECT_EQ(server->connections(), 1) << c.name << ": no WebSocket was tried";
    }
    // Nothing listening on the fallback port.
    fallback_port = unused_loopback_port();
    // The port file was removed in the last round of the loop, so this connect still goes to the
    // fallback port.
    EXPECT_EQ(connect().error().message, kConnectFailed);
}

// Every wait of a connect is cut to what is left of the whole connect's time: with none left, nothing
// is even tried.
TEST_F(DevToolsServer, NoTimeLeftForTheWholeConnectTriesNothing) {
    limits.connect_all = std::chrono::milliseconds::zero();
    start();
    // Both ways to an endpoint are tried with no time left: here the port file leads straight to
    // the WebSocket, and further down, with the file removed, the fallback port would be asked
    // first.
    EXPECT_EQ(connect().error().message, kConnectFailed);
    EXPECT_EQ(server->connections(), 0);
    std::filesystem::remove(*devtools_port_file(BrowserKind::Chrome, environment().env));
    fallback_port = server->port();
    EXPECT_EQ(connect().error().message, kConnectFailed);
    EXPECT_EQ(server->connections(), 0);
    // Puts back the default, which the last line then pins at 45 seconds.
    limits.connect_all = DevToolsLimits{}.connect_all;
    EXPECT_EQ(limits.connect_all, std::chrono::seconds(45));
}

TEST_F(DevToolsServer, RequestsSkipWhatIsNotTheirReply) {
    // Before the true reply come an event, two JSON values that are no objects, a binary message,
    // a ping and a reply with a foreign id. Each has to be passed over without failing the request
    // or ending the connection.
    methods["Test.event"] = [this](const Value& r, DevToolsPeer& p) -> std::optional<std::string> {
        p.send_text(R"({"method":"Target.targetCreated","params":{"targetInfo":{}}})");
        p.send_text(R"([1,2,3])");
        p.send_text(R"(7)");
        p.send_binary("\x01\x02");
        p.ping();
        p.send_text(R"({"id":99999,"result":{"other":true}})");
        p.send_text(reply_to(r, R"({"mine":true})"));
        return std::nullopt;
    };
    // A reply with neither "result" nor "error" counts as success with a null value.
    methods["Test.noResult"] = [](const Value& r, DevToolsPeer& p) -> std::optional<std::string> {
        p.send_text(R"({"id":)" + std::to_string(id_of(r)) + "}");
        return std::nullopt;
    };
    // When a reply carries both, the error wins and the result is dropped.
    methods["Test.errorAndResult"] = [](const Value& r, DevToolsPeer& p) -> std::optional<std::string> {
        p.send_text(R"({"id":)" + std::to_string(id_of(r)) + R"(,"error":{"message":"x"},"result":{}})");
        return std::nullopt;
    };
    methods["Test.garbage"] = [](const Value&, DevToolsPeer& p) -> std::optional<std::string> {
        p.send_text("{not json");
        return std::nullopt;
    };
    methods["Test.fragments"] = [this](const Value& r, DevToolsPeer& p) -> std::optional<std::string> {
        const std::string reply = reply_to(r, R"({"parts":"one two three"})");
        // Cut after 5 and after 15 bytes, so the JSON can be parsed only once the three pieces are
        // joined.
        p.send_fragments({reply.substr(0, 5), reply.substr(5, 10), reply.substr(15)});
        return std::nullopt;
    };
    start();
    DevToolsConnection c = connected();
    EXPECT_EQ(request(c, "Test.event"), json(R"({"mine":true})"));
    EXPECT_EQ(request(c, "Test.noResult"), Value::null());
    EXPECT_EQ(failure_of(request(c, "Test.errorAndResult")), kOperationFailed);
    EXPECT_EQ(request(c, "Test.fragments"), json(R"({"parts":"one two three"})"));
    // A reply that is no JSON fails its request; the connection stays, like after every failed request.
    EXPECT_EQ(failure_of(request(c, "Test.garbage")), kDisconnected);
    // No handler has this name, so the answer is the built-in empty object; getting it shows that
    // the connection outlived the broken reply.
    EXPECT_EQ(request(c, "Test.plain"), json("{}"));

    // A request carrying a session names it at the top level.
    ASSERT_TRUE(devtools_request(c, "Page.close", "{}", "S1", clock.now() + 1s));
    // The id counts failed requests too: the connect took 1 and 2, the six requests above 3 to 8,
    // and this one is the ninth.
    EXPECT_EQ(server->requests().back(), R"({"id":9,"method":"Page.close","params":{},"sessionId":"S1"})");
}

TEST_F(DevToolsServer, AReplyThatComesTooLateIsNeverTakenForALaterOne) {
    // The ids 1.0 and "3" are not the integer 3; the deadline passes while only they came.
    methods["Test.late"] = [this](const Value& r, DevToolsPeer& p) -> std::optional<std::string> {
        const std::string id = std::to_string(id_of(r));
        p.send_text(R"({"id":)" + id + R"(.0,"result":{}})");
        p.send_text(R"({"id":")" + id + R"(","result":{}})");
        // Five seconds have to end this wait, although request() passes a deadline ten seconds
        // ahead.
        clock.advance(5s);
        // Sent after the clock has moved, so the client still gets a message to read once its time
        // is up and must not go on waiting because of it.
        p.send_text(R"({"method":"Page.frameNavigated"})");
        late_id = id;
        return std::nullopt;
    };
    methods["Test.next"] = [this](const Value& r, DevToolsPeer& p) -> std::optional<std::string> {
        // The reply to the abandoned request arrives first and is well formed. Since ids are not
        // reused on a connection it matches nothing now, and the fresh reply behind it is the one
        // taken.
        p.send_text(R"({"id":)" + late_id + R"(,"result":{"late":true}})");
        p.send_text(reply_to(r, R"({"fresh":true})"));
        return std::nullopt;
    };
    start();
    DevToolsConnection c = connected();
    EXPECT_EQ(failure_of(request(c, "Test.late")), kDisconnected);
    EXPECT_EQ(request(c, "Test.next"), json(R"({"fresh":true})"));

    // No time left: nothing is sent.
    const auto sent = server->requests().size();
    // A deadline equal to the present moment already counts as passed.
    EXPECT_EQ(failure_of(devtools_request(c, "Test.next", "{}", std::nullopt, clock.now())), kDisconnected);
    EXPECT_EQ(server->requests().size(), sent);
}

TEST_F(DevToolsServer, WhatBreaksTheConnectionFailsEveryLaterRequest) {
    struct Case {
        std::string name;
        std::function<void(const Value&, DevToolsPeer&)> act;
    };
    const std::size_t cap = limits.socket.max_message_bytes;
    // Builds a valid reply of exactly the given size. The three bytes taken off are the closing
    // quote and the two braces: with id 3 the head is 25 bytes, so a size of 100 gets 72 letters,
    // and 25 + 72 + 3 is 100 again.
    const auto padded = [this](const Value& r, std::size_t size) {
        std::string head = R"({"id":)" + std::to_string(id_of(r)) + R"(,"result":{"pad":")";
        return head + std::string(size - head.size() - 3, 'x') + "\"}}";
    };
    // In the case of fragments over the limit each half fits by itself, so the size has to be
    // added up across the message. The raw frames are given with an explicit length because some
    // hold zero bytes, at which a plain C string would end.
    const std::vector<Case> cases = {
        {"close frame", [](const Value&, DevToolsPeer& p) { p.close(); }},
        {"one frame over the limit",
         [&](const Value& r, DevToolsPeer& p) { p.send_single_frame(padded(r, cap + 1)); }},
        {"fragments over the limit",
         [&](const Value& r, DevToolsPeer& p) {
             std::string m = padded(r, cap + 1);
             p.send_fragments({m.substr(0, cap / 2), m.substr(cap / 2)});
         }},
        // A continuation with no message begun.
        {"stray continuation",
         [](const Value&, DevToolsPeer& p) { p.send_raw(std::string("\x80\x01x", 3)); }},
        // A ping split over two frames: control frames are never fragmented.
        {"fragmented ping", [](const Value&, DevToolsPeer& p) { p.send_raw(std::string("\x09\x00", 2)); }},
        // A server's frames are never masked.
        {"masked frame",
         [](const Value&, DevToolsPeer& p) { p.send_raw(std::string("\x81\x81\x00\x00\x00\x00x", 7)); }},
        // A new text message while the first is still in fragments.
        {"interleaved message",
         [](const Value&, DevToolsPeer& p) { p.send_raw(std::string("\x01\x01{\x81\x01}", 6)); }},
    };
    for (const auto& c : cases) {
        // The old server's thread looks handlers up in the map, so it is ended before the entry is
        // replaced.
        server.reset();
        methods["Test.break"] = [&](const Value& r, DevToolsPeer& p) -> std::optional<std::string> {
            c.act(r, p);
            return std::nullopt;
        };
        start();
        DevToolsConnection connection = connected();
        EXPECT_EQ(failure_of(request(connection, "Test.break")), kDisconnected) << c.name;
        // This method would be answered normally, so its failure shows that the connection itself
        // is finished, unlike after a reply that is merely no JSON.
        EXPECT_EQ(failure_of(request(connection, "Test.plain")), kDisconnected) << c.name;
    }
}

TEST_F(DevToolsServer, AMessageOfExactlyTheLimitIsRead) {
    methods["Test.big"] = [this](const Value& r, DevToolsPeer& p) -> std::optional<std::string> {
        std::string head = R"({"id":)" + std::to_string(id_of(r)) + R"(,"result":{"pad":")";
        // The same sum as in the test above, but for the limit itself and not one byte more:
        // together the two tests fix on which side of the limit the edge lies.
        p.send_single_frame(head + std::string(limits.socket.max_message_bytes - head.size() - 3, 'x') +
                            "\"}}");
        return std::nullopt;
    };
    start();
    DevToolsConnection c = connected();
    auto result = request(c, "Test.big");
    ASSERT_TRUE(result) << result.error().message;
    // The head as the server built it, with id 3 for the first request after connecting; its
    // length gives the number of letters that must have arrived.
    const std::string head = R"({"id":3,"result":{"pad":")";
    EXPECT_EQ(result->find("pad")->as_string().size(), limits.socket.max_message_bytes - head.size() - 3);
}

// ---- Closing and opening tabs ----

class DevToolsTabs : public DevToolsServer {
protected:
    // Four tabs: T1 and T3 close when asked; T2 shows another page now; T4 stays listed after closing.
    void SetUp() override {
        // Replaces the two default tabs before start(), so a connection captures these four and a
        // tab's index is one less than the number in its id.
        targets = {page_target("T1", "https://a.example/", "A"), page_target("T2", "https://b.example/", "B"),
                   page_target("T3", "https://c.example/", "C"),
                   page_target("T4", "https://d.example/", "D")};
        // Answers with what a tab shows now, which for T2 is not the address captured on
        // connecting.
        methods["Target.getTargetInfo"] = [](const Value& r, DevToolsPeer&) -> std::optional<std::string> {
            static const std::map<std::string, std::string> now_showing = {
                {"T1", "https://a.example/"},
                {"T2", "https://b.example/elsewhere"},
                {"T3", "https://c.example/"},
                {"T4", "https://d.example/"}};
            const std::string id = param_of(r, "targetId");
            return R"({"targetInfo":{"targetId":")" + id + R"(","url":")" + now_showing.at(id) + R"("}})";
        };
        // The session id is made from the target id, so that Page.close, which is told just the
        // session, can find the tab by dropping the first two characters.
        methods["Target.attachToTarget"] = [](const Value& r, DevToolsPeer&) -> std::optional<std::string> {
            return R"({"sessionId":"S-)" + param_of(r, "targetId") + R"("})";
        };
        methods["Page.close"] = [this](const Value& r, DevToolsPeer&) -> std::optional<std::string> {
            const std::string id = r.find("sessionId")->as_string().substr(2);
            // T4 gets the same successful answer but stays in the list, so the reply to Page.close
            // alone cannot tell whether a tab is gone.
            if (id != "T4") {
                std::lock_guard lock(targets_mutex);
                // The id is searched for with its quotes, so it matches as a whole and not as the
                // start of a longer one.
                std::erase_if(targets, [&](const std::string& t) {
                    return t.find('"' + id + '"') != std::string::npos;
                });
            }
            return "{}";
        };
        start();
    }
    // Leaves out the first entries, so a test can look at the methods sent after connecting
    // without counting the connect's own two.
    std::vector<std::string> methods_sent(std::size_t from) {
        std::vector<std::string> out;
        auto all = server->requests();
        for (std::size_t i = from; i < all.size(); ++i)
            out.push_back(method_of(*core::json::parse_json_value(all[i])));
        return out;
    }
};

TEST_F(DevToolsTabs, ClosesOnlyTheTabsStillShowingTheirPageOncePerConnection) {
    DevToolsConnection c = connected();
    const std::size_t before = server->requests().size();
    // The numbers are indexes into the captured tabs and are worked through in the order given. T3
    // and T1 go away and are counted; T2 has moved to another page, 9 is past the end and T4 does
    // not leave the list.
    EXPECT_EQ(close_tabs_via_devtools(c, std::vector<std::uint64_t>{2, 1, 9, 3, 0}), 2u);
    EXPECT_TRUE(c.tabs_closed);

    auto sent = server->requests();
    // T3 first: its page is checked, the page attached, closed through its session, detached, and the
    // list looked at until it is gone.
    EXPECT_EQ(sent[before], R"({"id":3,"method":"Target.getTargetInfo","params":{"targetId":"T3"}})");
    EXPECT_EQ(sent[before + 1],
              R"({"id":4,"method":"Target.attachToTarget","params":{"targetId":"T3","flatten":true}})");
    EXPECT_EQ(sent[before + 2], R"({"id":5,"method":"Page.close","params":{},"sessionId":"S-T3"})");
    EXPECT_EQ(sent[before + 3],
              R"({"id":6,"method":"Target.detachFromTarget","params":{"sessionId":"S-T3"}})");
    EXPECT_EQ(sent[before + 4], R"({"id":7,"method":"Target.getTargets","params":{}})");
    // T2 shows another page: only asked about. Index 9 is skipped. T4 stays listed for the whole
    // second: looked at every 50 ms, then counted as kept. T1 closes last.
    const std::vector<std::string> close_one = {"Target.getTargetInfo", "Target.attachToTarget", "Page.close",
                                                "Target.detachFromTarget"};
    // In all 35 requests are expected: 5 for T3, 1 for T2, 24 for T4 and 5 for T1.
    std::vector<std::string> expected = close_one;
    expected.push_back("Target.getTargets");
    expected.push_back("Target.getTargetInfo");
    expected.insert(expected.end(), close_one.begin(), close_one.end());
    // One second divided into steps of 50 ms makes 20 looks at the list.
    expected.insert(expected.end(), 20, "Target.getTargets");
    expected.insert(expected.end(), close_one.begin(), close_one.end());
    expected.push_back("Target.getTargets");
    EXPECT_EQ(methods_sent(before), expected);

    // Never twice on one connection, whatever is asked.
    const std::size_t after = server->requests().size();
    // Index 1 would otherwise send at least a question about its page, so the unchanged count
    // shows that the call is turned away before anything is sent.
    EXPECT_EQ(close_tabs_via_devtools(c, std::vector<std::uint64_t>{1}), 0u);
    EXPECT_EQ(server->requests().size(), after);
}

TEST_F(DevToolsTabs, ClosingStopsWhenItsThirtySecondsRunOut) {
    limits.request = 60s;  // the clock moves before the reply comes: only the overall deadline may pass
    methods["Target.getTargetInfo"] = [this](const Value&, DevToolsPeer&) -> std::optional<std::string> {
        clock.advance(31s);
        // The address is the one captured for the first tab, so the page check itself would pass
        // and nothing but the time can stop the closing.
        return R"({"targetInfo":{"url":"https://a.example/"}})";
    };
    DevToolsConnection c = connected();
    const std::size_t before = server->requests().size();
    EXPECT_EQ(close_tabs_via_devtools(c, std::vector<std::uint64_t>{0, 2}), 0u);
    // The first tab's page check came back after the deadline; nothing more was sent.
    EXPECT_EQ(methods_sent(before), (std::vector<std::string>{"Target.getTargetInfo"}));
}

TEST_F(DevToolsTabs, TheFirstLinkThatOpensTakesANewWindow) {
    int calls = 0;
    // The first link is refused and the later ones open. The counter is captured by reference, so
    // it has to outlive the requests made here.
    methods["Target.createTarget"] = [&](const Value& r, DevToolsPeer& p) -> std::optional<std::string> {
        if (++calls == 1) {
            p.send_text(R"({"id":)" + std::to_string(id_of(r)) + R"(,"error":{"message":"refused"}})");
            return std::nullopt;
        }
        return R"({"targetId":"N)" + std::to_string(calls) + R"("})";
    };
    DevToolsConnection c = connected();
    const std::size_t before = server->requests().size();
    const std::vector<storage::ShelfTab> links = {
        {"https://x.example/1", "1"}, {"https://x.example/2", ""}, {"https://x.example/3", ""}};
    // The result lists the indexes of the links that failed, not of those that opened.
    EXPECT_EQ(open_links_via_devtools(c, links), (std::vector<std::uint64_t>{0}));
    auto sent = server->requests();
    ASSERT_EQ(sent.size(), before + 3);
    EXPECT_EQ(
        sent[before],
        R"({"id":3,"method":"Target.createTarget","params":{"url":"https://x.example/1","newWindow":true,"background":false}})");
    // The window asked for with the first link was not opened, so the second asks for it again;
    // once it has opened, the third goes into the background without a new window.
    EXPECT_EQ(
        sent[before + 1],
        R"({"id":4,"method":"Target.createTarget","params":{"url":"https://x.example/2","newWindow":true,"background":false}})");
    EXPECT_EQ(
        sent[before + 2],
        R"({"id":5,"method":"Target.createTarget","params":{"url":"https://x.example/3","newWindow":false,"background":true}})");
}

TEST_F(DevToolsTabs, LinksLeftWhenTheThirtySecondsRunOutFail) {
    limits.request = 60s;  // the clock moves before the reply comes: the link itself still opens
    methods["Target.createTarget"] = [&](const Value&, DevToolsPeer&) -> std::optional<std::string> {
        // Exactly thirty seconds, with no margin: reaching the deadline already counts as time run
        // out. The reply names no target and the first link still counts as opened.
        clock.advance(30s);
        return "{}";
    };
    DevToolsConnection c = connected();
    const std::size_t before = server->requests().size();
    const std::vector<storage::ShelfTab> links = {
        {"https://x.example/1", ""}, {"https://x.example/2", ""}, {"https://x.example/3", ""}};
    EXPECT_EQ(open_links_via_devtools(c, links), (std::vector<std::uint64_t>{1, 2}));
    // The two links left over are reported as failed without being sent.
    EXPECT_EQ(server->requests().size(), before + 1);
}

}  // namespace
}  // namespace ostrel::desktop::browser
