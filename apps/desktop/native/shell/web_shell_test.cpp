// The loopback server as a browser and a hostile local page would meet it: what it serves, with which
// headers, and everything it refuses.
#include "shell/web_shell.hpp"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "config/assets.hpp"
#include "shell/shell_testing.hpp"
#include "shell/single_instance.hpp"
#include "shell/testing/web_client.hpp"
#include "test_paths.hpp"

extern char** environ;

namespace ostrel::desktop::shell::testing {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

class WebShellServer : public ::testing::Test {
protected:
    std::string host() const { return "127.0.0.1:" + std::to_string(running_.port()); }
    std::string origin() const { return "http://" + host(); }
    std::string cookie() const { return "ostrel_token=" + running_.token(); }
    std::string with_token(std::string_view path) const {
        return std::string(path) + "?token=" + running_.token();
    }
    HttpAnswer get(std::string_view target, Headers headers) {
        return http_request(running_.port(), target, headers);
    }
    // How many calls reached the program's handler.
    std::string handled_calls() {
        PageChannel page(running_.port(), "main", running_.token());
        return page.call("calls").json;
    }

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
    EXPECT_EQ(page.headers["content-security-policy"],
              "default-src 'self'; img-src 'self' asset: http://asset.localhost data:; style-src 'self' "
              "'unsafe-inline'; script-src 'self'; connect-src 'self' ws://" +
                  host());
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
        auto file = get(key, {{"Host", host()}, {"Cookie", "a=b; " + cookie()}});
        EXPECT_EQ(file.status, 200) << key;
        EXPECT_EQ(file.body, assets.get(key)) << key;
        EXPECT_EQ(file.headers["content-type"], config::content_type_for(key)) << key;
        EXPECT_EQ(file.headers.contains("content-security-policy"), key.ends_with(".html")) << key;
        if (key.ends_with(".js")) {
            EXPECT_EQ(file.headers["content-type"], "text/javascript");
        }
    }

    auto head =
        http_request(running_.port(), "/index.html", {{"Host", host()}, {"Cookie", cookie()}}, "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.headers["content-length"], std::to_string(index->size()));
    EXPECT_EQ(head.body, "");

    const auto missing = get("/assets/missing.js", {{"Host", host()}, {"Cookie", cookie()}});
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "");
    EXPECT_EQ(get("/index.html/", {{"Host", host()}, {"Cookie", cookie()}}).status, 404);
}

TEST_F(WebShellServer, NothingIsServedWithoutTheTokenTheHostOrTheOrigin) {
    const std::string port = std::to_string(running_.port());
    struct Case {
        std::string what;
        std::string target;
        Headers headers;
        int status;
    };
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
    };
    for (const auto& c : cases) {
        const auto answer = get(c.target, c.headers);
        EXPECT_EQ(answer.status, c.status) << c.what;
        EXPECT_EQ(answer.body, "") << c.what;
        EXPECT_FALSE(answer.headers.contains("set-cookie")) << c.what;
    }
    EXPECT_EQ(http_request(running_.port(), with_token("/index.html"), {{"Host", host()}}, "POST").status,
              405);

    // The channel: only from a page of ours, with the token, for one of the four windows.
    struct Upgrade {
        std::string what;
        std::string target;
        Headers headers;
    };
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
        EXPECT_TRUE(answer.status == 403 || answer.status == 400) << u.what << " " << answer.status;
    }
    EXPECT_TRUE(try_upgrade(running_.port(), "/ipc?label=popup", {{"Origin", origin()}, {"Cookie", cookie()}})
                    .accepted);

    // None of it ran a command.
    EXPECT_EQ(handled_calls(), "0");
}

TEST_F(WebShellServer, FramesOutsideTheProtocolCloseTheChannel) {
    struct Case {
        std::string what;
        std::string frame;
        bool binary;
        int close_code;
    };
    const Case cases[] = {
        {"not JSON", "hello", false, 1008},
        {"no arguments", R"({"id":1,"cmd":"echo"})", false, 1008},
        {"an unknown member", R"({"id":1,"cmd":"echo","args":{},"window":"main"})", false, 1008},
        {"a binary frame", R"({"id":1,"cmd":"echo","args":{}})", true, 1008},
        {"over 1 MiB", R"({"id":1,"cmd":"echo","args":{"a":")" + std::string(1 << 20, 'a') + "\"}}", false,
         1009},
    };
    for (const auto& c : cases) {
        PageChannel page(running_.port(), "bar", running_.token());
        page.send_raw(c.frame, c.binary);
        EXPECT_EQ(page.wait_closed(), c.close_code) << c.what;
    }
    EXPECT_EQ(handled_calls(), "0");
}

TEST_F(WebShellServer, DestroyingAWindowClosesItsPagesChannels) {
    PageChannel bar(running_.port(), "bar", running_.token());
    EXPECT_EQ(bar.call("open_main").json, "null");
    PageChannel main(running_.port(), "main", running_.token());
    EXPECT_EQ(running_.shell().channel_count("main"), 1u);
    EXPECT_EQ(bar.call("destroy", R"({"label":"main"})").json, "null");
    EXPECT_EQ(main.wait_closed(), 1001);
    EXPECT_EQ(running_.shell().channel_count("main"), 0u);
}

TEST_F(WebShellServer, QuitEndsTheLoopWithItsCode) {
    PageChannel bar(running_.port(), "bar", running_.token());
    EXPECT_EQ(bar.call("quit").json, "null");
    EXPECT_EQ(running_.join(), 3);
}

int spawn_and_wait(const std::vector<std::string>& args, const std::filesystem::path& cwd) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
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
    auto guard = SingleInstance::acquire(run.path(), config::kIdentifier, {"ostrel-desktop"}, "/");
    ASSERT_TRUE(guard) << guard.error().message;
    ASSERT_EQ(guard->index(), 0u);
    running_.shell().adopt_single_instance(std::move(std::get<0>(*guard)));
    PageChannel bar(running_.port(), "bar", running_.token());

    const std::string probe = OSTREL_INSTANCE_PROBE;
    EXPECT_EQ(spawn_and_wait({probe, run.path().string(), "--autostart", "a b"}, run.path()), 0);
    auto event = bar.next_event();
    EXPECT_EQ(event.event, "second-instance");
    EXPECT_EQ(event.payload, "{\"argv\":[\"" + probe + "\",\"--autostart\",\"a b\"],\"cwd\":\"" +
                                 run.path().string() + "\"}");
}

}  // namespace
}  // namespace ostrel::desktop::shell::testing
