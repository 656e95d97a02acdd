// The real program as a process: where its data goes, how it ends on a library it cannot open, a
// failing start-up step, the ready line, a start at sign-in, a second start handing over, quit and the
// signals. Each test starts the test build (the shipped program plus the control channel) in a
// private folder of its own: its own APPDATA, run folder and control socket.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <regex>

#include "app/testing/app_testing.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-storage/database.hpp"
#include "ostrel-storage/settings.hpp"
#include "shell/testing/control_channel.hpp"
#include "shell/testing/web_client.hpp"
#include "test_paths.hpp"

namespace ostrel::desktop {
namespace {

namespace fs = std::filesystem;
using Environment = std::map<std::string, std::string>;

// One run of the program, its standard output and error read through pipes.
class Program {
public:
    Program(const std::vector<std::string>& args, const Environment& environment) {
        int out[2];
        int err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        std::vector<std::string> argv_text{OSTREL_DESKTOP_TEST_PROGRAM};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<std::string> env_text;
        for (const auto& [name, value] : environment) env_text.push_back(name + "=" + value);
        std::vector<char*> argv;
        for (auto& a : argv_text) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& e : env_text) envp.push_back(e.data());
        envp.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
        if (spawned != 0) throw std::runtime_error("the program did not start");
    }
    ~Program() {
        if (!exited_) {
            ::kill(pid_, SIGKILL);
            (void)wait();
        }
        ::close(out_);
        ::close(err_);
    }

    // The next line of standard output, without its line feed; none at its end.
    std::optional<std::string> line() {
        for (;;) {
            if (auto end = pending_.find('\n'); end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            char buffer[4096];
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0) return std::nullopt;
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // Everything the program wrote on standard error, once it has ended.
    std::string error_output() {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(err_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }
    void signal(int number) { ::kill(pid_, number); }
    // The exit code; 128 + the signal when a signal ended it.
    int wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    bool exited_ = false;
    std::string pending_;
};

// A member of a control answer; a missing one fails the test and reads as null.
const core::json::Value& at(const core::json::Value& value, std::string_view key) {
    static const core::json::Value kNull;
    const core::json::Value* member = value.find(key);
    if (!member) ADD_FAILURE() << "no member " << key;
    return member ? *member : kNull;
}

std::vector<std::string> menu_labels(const core::json::Value& tray) {
    std::vector<std::string> labels;
    for (const auto& item : at(tray, "menu").as_array()) labels.push_back(at(item, "label").as_string());
    return labels;
}

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() {
        fs::create_directories(home());
        fs::create_directory(scratch.path() / "run");
        fs::permissions(scratch.path() / "run", fs::perms::owner_all);
    }
    fs::path home() const { return scratch.path() / "home"; }
    fs::path roaming() const { return scratch.path() / "roaming"; }
    fs::path data() const { return roaming() / "com.ostrel.desktop"; }
    fs::path control_socket() const { return scratch.path() / "control.sock"; }
    // A plain environment: nothing of the test's own leaks in.
    Environment environment(bool with_appdata = true) const {
        Environment env{
            {"HOME", home().string()},
            {"XDG_RUNTIME_DIR", (scratch.path() / "run").string()},
            {"LANG", "ko_KR.UTF-8"},
            {"OSTREL_CONTROL_SOCKET", control_socket().string()},
        };
        if (with_appdata) env["APPDATA"] = roaming().string();
        return env;
    }
    std::unique_ptr<Program> start(std::vector<std::string> args = {}, std::optional<Environment> env = {}) {
        return std::make_unique<Program>(args, env ? *env : environment());
    }
    // Starts the program and reads its ready line: the home window's address.
    std::unique_ptr<Program> start_ready(std::vector<std::string> args = {},
                                         std::optional<Environment> env = {}) {
        auto program = start(std::move(args), std::move(env));
        auto ready = program->line();
        EXPECT_TRUE(ready && ready->starts_with("ready http://127.0.0.1:")) << ready.value_or("(nothing)");
        if (ready) address_ = ready->substr(6);
        return program;
    }
    core::json::Value control(std::string_view request) {
        auto answer = shell::control_request(control_socket(), request);
        EXPECT_TRUE(answer) << request << ": " << (answer ? "" : answer.error().message());
        return answer ? std::move(*answer) : core::json::Value{};
    }
    // A call through a page's channel: answered on the program's main thread after whatever it had
    // queued before, so what the program was told is done when it returns.
    void settle_main_thread() {
        const std::smatch parts = address_parts();
        shell::PageChannel page(static_cast<std::uint16_t>(std::stoi(parts[1].str())), "bar", parts[2].str());
        (void)page.call("take_main_intent");
    }
    std::smatch address_parts() {
        static const std::regex kAddress(
            R"(http://127\.0\.0\.1:(\d+)/index\.html\?label=main&token=([0-9a-f]+))");
        std::smatch parts;
        EXPECT_TRUE(std::regex_match(address_, parts, kAddress)) << address_;
        return parts;
    }
    // The labels of the windows that are shown.
    std::vector<std::string> shown_windows() {
        std::vector<std::string> labels;
        const auto windows = control(R"({"op":"windows"})");
        for (const auto& w : windows.as_array())
            if (at(w, "visible").as_bool()) labels.push_back(at(w, "label").as_string());
        return labels;
    }
    std::vector<std::string> log() const { return testing::read_log(data()); }
    void quit() { control(R"({"op":"choose_tray_item","id":"ostrel","item":"quit"})"); }

    testing::ScratchFolder scratch;
    std::string address_;
};

TEST_F(ProgramTest, ANormalStartIsReadyWithItsHomeWindowAndQuitEndsItWithZero) {
    auto program = start_ready();
    EXPECT_EQ(program->line(), "shown main 1120 720 " + address_);
    EXPECT_TRUE(program->line().value_or("").starts_with("shown panel ")) << "the pad, shown at start too";
    settle_main_thread();
    // The pad stands on the desktop unless the person turned it off.
    EXPECT_EQ(shown_windows(), (std::vector<std::string>{"main", "panel"}));
    EXPECT_EQ(log(), (std::vector<std::string>{"[startup] KESTOVAN 1.3.2 ready",
                                               "[panel] wanted=true visible=false -> show=true"}));
    // A Korean system on a new library: the Korean menu.
    const auto tray = control(R"({"op":"tray","id":"ostrel"})");
    EXPECT_EQ(menu_labels(tray), (std::vector<std::string>{"열기", "설정", "임시 패드", "종료"}));
    EXPECT_EQ(at(tray, "tooltip").as_string(), "KESTOVAN");

    quit();
    EXPECT_EQ(program->wait(), 0);
    EXPECT_EQ(program->error_output(), "");
    // Closed cleanly: the last connection folds the write-ahead log back into the library.
    EXPECT_TRUE(fs::exists(data() / "ostrel.db"));
    EXPECT_FALSE(fs::exists(data() / "ostrel.db-wal"));
    EXPECT_FALSE(fs::exists(data() / "ostrel.db-shm"));
}

TEST_F(ProgramTest, TheDataFolderFollowsAppDataOrItsFallbacks) {
    struct Case {
        std::string_view name;
        Environment extra;
        bool with_appdata;
        fs::path folder;
    };
    const Case cases[] = {
        {"APPDATA", {{"XDG_DATA_HOME", (scratch.path() / "xdg").string()}}, true, data()},
        {"XDG_DATA_HOME",
         {{"XDG_DATA_HOME", (scratch.path() / "xdg").string()}},
         false,
         scratch.path() / "xdg" / "com.ostrel.desktop"},
        {"HOME", {}, false, home() / ".local" / "share" / "com.ostrel.desktop"},
    };
    for (const auto& c : cases) {
        Environment env = environment(c.with_appdata);
        env.insert(c.extra.begin(), c.extra.end());
        auto program = start_ready({}, env);
        EXPECT_TRUE(fs::exists(c.folder / "ostrel.db")) << c.name;
        EXPECT_EQ(testing::read_log(c.folder).front(), "[startup] KESTOVAN 1.3.2 ready") << c.name;
        program->signal(SIGTERM);
        EXPECT_EQ(program->wait(), 0) << c.name;
        fs::remove_all(c.folder);
    }

    // Nothing names a folder: the program cannot run, and there is nowhere to log.
    Environment none = environment(false);
    none.erase("HOME");
    auto program = start({}, none);
    EXPECT_EQ(program->wait(), 101);
    EXPECT_EQ(program->error_output(), "APPDATA, XDG_DATA_HOME or HOME must be set\n");
    EXPECT_EQ(program->line(), std::nullopt);
}

TEST_F(ProgramTest, ALibraryOfANewerVersionIsLoggedAndEndsWith101) {
    fs::create_directories(data());
    {
        auto db = storage::open_database(data() / "ostrel.db");
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute("PRAGMA user_version = 99"));
    }
    auto program = start();
    EXPECT_EQ(program->wait(), 101);
    const std::string cause =
        "this library was created by a newer version of KESTOVAN (format 99, this build understands 9)";
    EXPECT_EQ(program->error_output(), "KESTOVAN could not open its library: " + cause + "\n");
    EXPECT_EQ(log(), (std::vector<std::string>{"[startup] cannot open the library: " + cause}));
    EXPECT_EQ(program->line(), std::nullopt);  // never ready
}

TEST_F(ProgramTest, AFailingStartupStepIsLoggedUnderItsNameAndTheOthersRun) {
    fs::create_directories(data());
    {
        auto db = storage::open_database(data() / "ostrel.db");
        ASSERT_TRUE(db);
        // Values the library cannot read as text: the steps "locale" and "whats-new" both fail on them.
        ASSERT_TRUE(
            db->execute("INSERT INTO settings (key, value) VALUES ('ui_locale_v1', X'6b6f'), "
                        "('last_seen_version_v1', X'00')"));
    }
    auto program = start_ready();
    settle_main_thread();
    EXPECT_EQ(log(), (std::vector<std::string>{
                         "[locale] the local database could not be used",
                         "[whats-new] the local database could not be used",
                         "[startup] KESTOVAN 1.3.2 ready",
                         "[panel] wanted=true visible=false -> show=true",
                     }));
    // The tray reads the locale as Korean when the value cannot be read.
    EXPECT_EQ(menu_labels(control(R"({"op":"tray","id":"ostrel"})")).back(), "종료");
    quit();
    EXPECT_EQ(program->wait(), 0);
}

TEST_F(ProgramTest, AnEnglishSystemGetsTheEnglishMenuOnANewLibrary) {
    Environment env = environment();
    env["LANG"] = "en_US.UTF-8";
    auto program = start_ready({}, env);
    EXPECT_EQ(menu_labels(control(R"({"op":"tray","id":"ostrel"})")),
              (std::vector<std::string>{"Open", "Settings", "Temporary pad", "Quit"}));
    quit();
    EXPECT_EQ(program->wait(), 0);
    auto db = storage::open_database(data() / "ostrel.db");
    EXPECT_EQ(*storage::read_setting(*db, "ui_locale_v1"), "en");
}

TEST_F(ProgramTest, AStartAtSignInKeepsTheHomeClosedAndASecondStartHandsOver) {
    auto first = start_ready({"--autostart"});
    EXPECT_TRUE(first->line().value_or("").starts_with("shown panel "));
    settle_main_thread();
    EXPECT_EQ(shown_windows(), (std::vector<std::string>{"panel"}));

    // A second start at sign-in while the program runs: handed over, nothing visible happens.
    auto second = start({"--autostart"});
    EXPECT_EQ(second->wait(), 0);
    EXPECT_EQ(second->line(), std::nullopt);
    settle_main_thread();
    EXPECT_EQ(shown_windows(), (std::vector<std::string>{"panel"}));

    // A second start by hand brings the home window up in the running program.
    auto third = start();
    EXPECT_EQ(third->wait(), 0);
    EXPECT_EQ(third->error_output(), "");
    settle_main_thread();
    EXPECT_EQ(shown_windows(), (std::vector<std::string>{"main", "panel"}));
    // No page holds the home window yet: its address goes out again, for whoever opens the pages.
    EXPECT_EQ(first->line(), "shown main 1120 720 " + address_);
    // Only the running program logged: the later starts never opened the library.
    EXPECT_EQ(log(), (std::vector<std::string>{"[startup] KESTOVAN 1.3.2 ready",
                                               "[panel] wanted=true visible=false -> show=true"}));

    // With the home window's page open, a further start by hand brings it up without a new address.
    {
        const std::smatch parts = address_parts();
        shell::PageChannel home(static_cast<std::uint16_t>(std::stoi(parts[1].str())), "main",
                                parts[2].str());
        EXPECT_EQ(start()->wait(), 0);
        settle_main_thread();
    }
    quit();
    EXPECT_EQ(first->wait(), 0);
    EXPECT_EQ(first->line(), std::nullopt);
}

TEST_F(ProgramTest, ASecondStartThatGetsNoAnswerEndsAndLeavesTheRunningOneAlone) {
    auto first = start_ready();
    first->signal(SIGSTOP);
    auto second = start();
    EXPECT_EQ(second->wait(), 1);
    EXPECT_EQ(
        second->error_output(),
        "KESTOVAN is already running but did not answer within 5 seconds; this start ends and leaves it "
        "running\n");
    // Left alone: woken again, it answers and quits as usual.
    first->signal(SIGCONT);
    settle_main_thread();
    quit();
    EXPECT_EQ(first->wait(), 0);
}

TEST_F(ProgramTest, TheSettingsSwitchStartsItAtSignInOnItsMachine) {
    auto program = start_ready();
    const std::smatch parts = address_parts();
    shell::PageChannel page(static_cast<std::uint16_t>(std::stoi(parts[1].str())), "main", parts[2].str());
    const auto answer = [&](std::string_view cmd, std::string_view args) {
        const auto reply = page.call(cmd, args);
        return (reply.ok ? "ok " : "refused ") + reply.json;
    };
    EXPECT_EQ(answer("get_autostart", "{}"), "ok false");
    EXPECT_EQ(answer("set_autostart", R"({"on":true})"), "ok null");
    EXPECT_EQ(answer("get_autostart", "{}"), "ok true");
    EXPECT_EQ(answer("set_autostart", R"({"on":false})"), "ok null");
    EXPECT_EQ(answer("get_autostart", "{}"), "ok false");
    quit();
    EXPECT_EQ(program->wait(), 0);
}

TEST_F(ProgramTest, ASignalEndsItCleanlyWithTheLibraryClosed) {
    for (int number : {SIGTERM, SIGINT}) {
        auto program = start_ready();
        EXPECT_TRUE(fs::exists(data() / "ostrel.db-wal"));  // open while it runs
        program->signal(number);
        EXPECT_EQ(program->wait(), 0) << number;
        EXPECT_EQ(program->error_output(), "") << number;
        EXPECT_FALSE(fs::exists(data() / "ostrel.db-wal")) << number;
        EXPECT_FALSE(fs::exists(data() / "ostrel.db-shm")) << number;
    }
}

}  // namespace
}  // namespace ostrel::desktop
