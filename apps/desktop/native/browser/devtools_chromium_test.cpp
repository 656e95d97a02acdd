// The DevTools road against a real browser: Chromium started headless with its DevTools port on
// 127.0.0.1 and a private profile, two pages of a loopback server open. The desktop's side reads the
// tabs, closes one, opens links, and notices when the browser is gone. Chromium is started once; the
// test skips, saying why, where it is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "browser/devtools.hpp"
#include "browser/testing/devtools_server.hpp"
#include "browser/texts.hpp"
#include "ostrel-storage/testing/storage_testing.hpp"

extern char** environ;

namespace ostrel::desktop::browser {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using core::BrowserKind;
using namespace std::chrono_literals;

constexpr const char* kChromium = "/usr/bin/chromium";

// Pages on 127.0.0.1: "/NAME" is a page titled "Page NAME".
class PageServer {
public:
    PageServer() {
        accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~PageServer() {
        io_.stop();
        thread_.join();
    }
    std::string url(std::string_view name) const {
        return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + "/" +
               std::string(name);
    }

private:
    struct Session {
        explicit Session(tcp::socket s) : socket(std::move(s)) {}
        tcp::socket socket;
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        http::response<http::string_body> response;
    };
    void accept() {
        acceptor_.async_accept([this](beast::error_code error, tcp::socket socket) {
            if (error) return;
            serve(std::make_shared<Session>(std::move(socket)));
            accept();
        });
    }
    static void serve(const std::shared_ptr<Session>& s) {
        http::async_read(s->socket, s->buffer, s->request, [s](beast::error_code error, std::size_t) {
            if (error) return;
            const std::string name(s->request.target().substr(1));
            s->response = {http::status::ok, 11};
            s->response.set(http::field::content_type, "text/html; charset=utf-8");
            s->response.set(http::field::connection, "close");
            s->response.body() = "<!doctype html><title>Page " + name + "</title><p>" + name;
            s->response.prepare_payload();
            http::async_write(s->socket, s->response, [s](beast::error_code, std::size_t) {
                beast::error_code ignored;
                s->socket.shutdown(tcp::socket::shutdown_both, ignored);
            });
        });
    }
    net::io_context io_;
    tcp::acceptor acceptor_{io_, tcp::endpoint(net::ip::address_v4::loopback(), 0)};
    std::thread thread_;
};

// Chromium in a process group of its own, so that ending it ends its helpers too.
class Chromium {
public:
    Chromium(const std::filesystem::path& profile, std::uint16_t port,
             const std::vector<std::string>& pages) {
        std::vector<std::string> args = {kChromium,
                                         "--headless=new",
                                         "--no-sandbox",
                                         "--disable-gpu",
                                         "--no-first-run",
                                         "--disable-background-networking",
                                         "--disable-component-update",
                                         "--disable-sync",
                                         "--user-data-dir=" + profile.string(),
                                         "--remote-debugging-port=" + std::to_string(port)};
        args.insert(args.end(), pages.begin(), pages.end());
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, kChromium, &files, &attributes, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
    }
    ~Chromium() { end(); }
    bool started() const { return pid_ > 0; }
    void end() {
        if (pid_ <= 0) return;
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// Waits for a real process, not for time to pass: until `ready()` holds or 30 seconds are gone.
template <class Ready>
bool wait_for(const Ready& ready) {
    for (auto until = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < until;) {
        if (ready()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return ready();
}

std::vector<std::string> urls_of(const std::vector<CapturedTab>& tabs) {
    std::vector<std::string> urls;
    for (const auto& tab : tabs) urls.push_back(tab.url);
    std::ranges::sort(urls);
    return urls;
}

TEST(DevToolsChromium, ReadsClosesAndOpensTabsOfARealBrowser) {
    if (::access(kChromium, X_OK) != 0)
        GTEST_SKIP() << kChromium << " is not installed (apt-get install chromium)";
    storage::testing::TempDir local;
    const core::EnvironmentLookup env = [&](std::string_view name) -> std::optional<std::string> {
        if (name == "LOCALAPPDATA") return local.path().string();
        return std::nullopt;
    };
    const DevToolsEnvironment environment{env, {}, {}};
    const std::filesystem::path port_file = *devtools_port_file(BrowserKind::Chrome, env);

    PageServer pages;
    // Headless Chromium takes one page on its command line.
    Chromium chromium(port_file.parent_path(), 0, {pages.url("a")});
    ASSERT_TRUE(chromium.started());
    ASSERT_TRUE(wait_for([&] { return std::filesystem::exists(port_file); })) << "no " << port_file;

    // Connects once the browser lists `count` tabs, each loaded (until then a tab's title is its address).
    std::optional<DevToolsConnection> connection;
    const auto connect_with = [&](std::size_t count) {
        return wait_for([&] {
            connection.reset();
            auto attempt = connect_devtools(BrowserKind::Chrome, environment);
            if (!attempt || attempt->tabs.size() != count ||
                std::ranges::any_of(attempt->tabs,
                                    [](const CapturedTab& tab) { return !tab.title.starts_with("Page "); }))
                return false;
            connection.emplace(std::move(*attempt));
            return true;
        });
    };
    ASSERT_TRUE(connect_with(1));
    EXPECT_EQ(connection->next_id, 2u);
    EXPECT_EQ(connection->tabs[0].url, pages.url("a"));
    EXPECT_EQ(connection->tabs[0].title, "Page a");

    // The same browser asked for as Edge answers as another browser.
    const std::filesystem::path edge_file = *devtools_port_file(BrowserKind::Edge, env);
    std::filesystem::create_directories(edge_file.parent_path());
    std::filesystem::copy_file(port_file, edge_file);
    EXPECT_EQ(connect_devtools(BrowserKind::Edge, environment).error().message, texts::kDevToolsOtherBrowser);

    // The browser's endpoint without its id is refused: only the announced path reaches the browser.
    const std::filesystem::path bare = local.path() / "bare";
    std::ifstream announced(port_file);
    std::string port;
    std::getline(announced, port);
    std::filesystem::create_directories(bare / "Google/Chrome/User Data");
    std::ofstream(bare / "Google/Chrome/User Data/DevToolsActivePort") << port << "\n";
    const DevToolsEnvironment bare_environment{[&](std::string_view name) -> std::optional<std::string> {
                                                   if (name == "LOCALAPPDATA") return bare.string();
                                                   return std::nullopt;
                                               },
                                               {},
                                               {}};
    EXPECT_EQ(connect_devtools(BrowserKind::Chrome, bare_environment).error().message,
              texts::kDevToolsConnectFailed);

    // Open two links: both open, and the browser lists them beside the first page.
    const std::vector<storage::ShelfTab> links = {{pages.url("b"), ""}, {pages.url("c"), ""}};
    EXPECT_EQ(open_links_via_devtools(*connection, links), std::vector<std::uint64_t>{});
    ASSERT_TRUE(connect_with(3));
    EXPECT_EQ(urls_of(connection->tabs),
              (std::vector<std::string>{pages.url("a"), pages.url("b"), pages.url("c")}));

    // Close the first page's tab: confirmed gone from the browser's list.
    const auto first = std::ranges::find(connection->tabs, pages.url("a"), &CapturedTab::url);
    const auto index = static_cast<std::uint64_t>(first - connection->tabs.begin());
    EXPECT_EQ(close_tabs_via_devtools(*connection, std::vector<std::uint64_t>{index}), 1u);
    auto after_close = list_devtools_tabs(*connection);
    ASSERT_TRUE(after_close) << after_close.error().message;
    EXPECT_EQ(urls_of(*after_close), (std::vector<std::string>{pages.url("b"), pages.url("c")}));

    // The browser goes: the next request says the connection is lost.
    chromium.end();
    EXPECT_EQ(list_devtools_tabs(*connection).error().message, texts::kBrowserDisconnected);
}

// Started with a port of its own ("--remote-debugging-port=N", as a person does), the browser writes no
// port file (where it would be is empty here anyway): the connection asks that port for the
// browser's endpoint and reaches the browser.
TEST(DevToolsChromium, WithoutAPortFileTheFallbackPortReachesTheBrowser) {
    if (::access(kChromium, X_OK) != 0)
        GTEST_SKIP() << kChromium << " is not installed (apt-get install chromium)";
    storage::testing::TempDir local;
    const std::filesystem::path profile = local.path() / "profile";
    const std::filesystem::path nothing_here = local.path() / "local";
    std::filesystem::create_directories(nothing_here);
    const core::EnvironmentLookup env = [&](std::string_view name) -> std::optional<std::string> {
        if (name == "LOCALAPPDATA") return nothing_here.string();
        return std::nullopt;
    };
    PageServer pages;
    const std::uint16_t port = testing::unused_loopback_port();
    Chromium chromium(profile, port, {pages.url("a")});
    ASSERT_TRUE(chromium.started());

    const DevToolsEnvironment environment{env, {}, {}, port};
    std::optional<DevToolsConnection> connection;
    ASSERT_TRUE(wait_for([&] {
        auto attempt = connect_devtools(BrowserKind::Chrome, environment);
        if (!attempt || attempt->tabs.size() != 1 || attempt->tabs[0].title != "Page a") return false;
        connection.emplace(std::move(*attempt));
        return true;
    }));
    EXPECT_EQ(connection->tabs[0].url, pages.url("a"));
    EXPECT_FALSE(std::filesystem::exists(*devtools_port_file(BrowserKind::Chrome, env)));

    // Nothing listening on the fallback port: the connection failure.
    const DevToolsEnvironment nobody{env, {}, {}, testing::unused_loopback_port()};
    EXPECT_EQ(connect_devtools(BrowserKind::Chrome, nobody).error().message, texts::kDevToolsConnectFailed);
}

}  // namespace
}  // namespace ostrel::desktop::browser
