// The desktop program from its start to its ready line ("ready …" on standard output, after the
// setup routine), on an empty library and on one of 500 skills, and its resident memory once idle;
// beside the sqlite3 tool doing the least of the same work: starting, opening that library and reading
// its skills' names, one tool run before each start. `sqlite3_ratio` is the median start over the
// median tool run (how many tool runs one start costs); `rss_kib` is the program's resident memory once a
// page's call has gone through its main thread, `sqlite3_rss_kib` the tool's, idle with the same library
// open.
//
// A trivial command's round trip (`get_theme`, `get_ui_locale`, `take_main_intent`) through the running
// program on the empty library, beside a bare Beast WebSocket server that writes every frame back as it
// came, with one connection and with 8 busy at once (each client on a thread of its own, calling in a
// loop). The bare server serves its sockets as the program does: asynchronously, on as many threads as
// the program's network has. Both sides are called by the same plain client with the same frames,
// rounds interleaved; each round's figure is the mean round trip of its calls, and `echo_ratio` is the
// median round over the echo's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-storage/data_folder.hpp"
#include "ostrel-storage/database.hpp"
#include "ostrel-storage/skills.hpp"
#include "process_status.hpp"
#include "shell/testing/web_client.hpp"
#include "shell/web_shell.hpp"
#include "test_paths.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace core = ostrel::core;
namespace storage = ostrel::storage;
namespace ct = core::testing;
using Clock = std::chrono::steady_clock;

constexpr int kActionsPerSkill = 5;

// A running child with its standard input and output as pipes.
struct Child {
    pid_t pid = -1;
    int in = -1;   // its standard input, written here
    int out = -1;  // its standard output, read here
    std::string pending;

    std::optional<std::string> line() {
        for (;;) {
            if (auto end = pending.find('\n'); end != std::string::npos) {
                std::string text = pending.substr(0, end);
                pending.erase(0, end + 1);
                return text;
            }
            char buffer[4096];
            const ssize_t n = ::read(out, buffer, sizeof buffer);
            if (n <= 0) return std::nullopt;
            pending.append(buffer, static_cast<std::size_t>(n));
        }
    }
    int end(int signal_number) {
        if (signal_number) ::kill(pid, signal_number);
        if (in >= 0) ::close(in);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(out);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

Child spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    int to_child[2];
    int from_child[2];
    if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env_text;
    for (const auto& [name, value] : env) env_text.push_back(name + "=" + value);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    Child child;
    if (posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(),
                     env.empty() ? environ : envp.data()) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    ::close(to_child[0]);
    ::close(from_child[1]);
    child.in = to_child[1];
    child.out = from_child[0];
    return child;
}

long resident_kib(pid_t pid) { return ostrel::bench::process_status_kib(std::to_string(pid), "VmRSS"); }

// A data folder holding a library of `skills` skills, made once per size.
struct Library {
    fs::path appdata;
    fs::path file;
};

const Library& library(int skills) {
    static std::map<int, Library> made;
    if (auto it = made.find(skills); it != made.end()) return it->second;
    const fs::path appdata = fs::temp_directory_path() / ("ostrel-bench-desktop-" + std::to_string(getpid()) +
                                                          "-" + std::to_string(skills));
    const fs::path data = appdata / storage::kDataFolderName;
    fs::create_directories(data);
    fs::create_directories(appdata / "run");
    fs::permissions(appdata / "run", fs::perms::owner_all);
    const fs::path file = storage::database_path(data);
    auto db = storage::open_database(file);
    if (!db) std::abort();
    auto tx = db->begin();
    for (int n = 0; n < skills && tx; ++n) {
        core::Skill skill = ct::plain_skill(6, {});
        skill.id = *core::parse_uuid(fmt::format("00000000-0000-4000-8000-{:012d}", n));
        skill.name = "Start of the day " + std::to_string(n);
        for (int i = 0; i < kActionsPerSkill; ++i)
            skill.actions.push_back(i % 2 ? ct::copy_text("Good morning " + std::to_string(i))
                                          : ct::open_web("https://example.com/" + std::to_string(i)));
        if (!storage::upsert_skill_rows(*tx, skill)) std::abort();
    }
    if (!tx || !tx->commit()) std::abort();
    return made.emplace(skills, Library{appdata, file}).first->second;
}

std::map<std::string, std::string> program_environment(const Library& lib) {
    return {{"APPDATA", lib.appdata.string()},
            {"XDG_RUNTIME_DIR", (lib.appdata / "run").string()},
            {"HOME", lib.appdata.string()},
            {"LANG", "ko_KR.UTF-8"},
            {"PATH", "/usr/bin:/bin"}};
}

// One start of the program to its ready line; the seconds it took, and the port and token it printed.
struct Start {
    double seconds = 0;
    Child child;
    std::uint16_t port = 0;
    std::string token;
};

Start start_program(const Library& lib) {
    Start start;
    const auto begun = Clock::now();
    start.child = spawn({OSTREL_DESKTOP_PROGRAM}, program_environment(lib));
    const auto ready = start.child.line();
    start.seconds = std::chrono::duration<double>(Clock::now() - begun).count();
    static const std::regex kReady(R"(ready http://127\.0\.0\.1:(\d+)/\S*token=([0-9a-f]+))");
    std::smatch parts;
    if (!ready || !std::regex_match(*ready, parts, kReady)) std::abort();
    start.port = static_cast<std::uint16_t>(std::stoi(parts[1].str()));
    start.token = parts[2].str();
    return start;
}

// The reference: the sqlite3 tool starts, opens the library and prints every skill's name.
double tool_read_seconds(const Library& lib) {
    const auto begun = Clock::now();
    Child tool = spawn({"sqlite3", lib.file.string(), "SELECT name FROM skills;"}, {});
    while (tool.line()) {
    }
    tool.end(0);
    return std::chrono::duration<double>(Clock::now() - begun).count();
}

// The tool idle with the library open, after one query.
long tool_idle_kib(const Library& lib) {
    Child tool = spawn({"sqlite3", "-batch", lib.file.string()}, {});
    const std::string query = "SELECT count(*) FROM skills;\n";
    if (::write(tool.in, query.data(), query.size()) < 0) return 0;
    (void)tool.line();
    const long kib = resident_kib(tool.pid);
    tool.end(0);
    return kib;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_StartToReady(benchmark::State& state) {
    const Library& lib = library(static_cast<int>(state.range(0)));
    // The first start makes the library's first-run choices; the measured ones open a library in use.
    start_program(lib).child.end(SIGTERM);

    // Each round runs the tool, then starts the program, so both meet the machine in the same state; the
    // ratio is of the medians, which a round disturbed by other work moves little.
    std::vector<double> tool;
    std::vector<double> ours;
    double rss = 0;
    for (auto _ : state) {
        tool.push_back(tool_read_seconds(lib));
        Start start = start_program(lib);
        state.SetIterationTime(start.seconds);
        ours.push_back(start.seconds);
        {
            // Idle: a page's call has gone through the main thread after setup.
            ostrel::desktop::shell::PageChannel page(start.port, "bar", start.token);
            (void)page.call("take_main_intent");
            rss += static_cast<double>(resident_kib(start.child.pid));
        }
        if (start.child.end(SIGTERM) != 0) state.SkipWithError("the program did not end cleanly");
    }
    const double iterations = static_cast<double>(state.iterations());
    const double tool_median = median(tool);
    state.counters["rss_kib"] = rss / iterations;
    state.counters["sqlite3_rss_kib"] = static_cast<double>(tool_idle_kib(lib));
    state.counters["ms_median"] = median(ours) * 1e3;
    state.counters["sqlite3_ms"] = tool_median * 1e3;
    state.counters["sqlite3_ratio"] = tool_median > 0 ? median(ours) / tool_median : 0;
}

// ---- A trivial command's round trip ----

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

constexpr int kRounds = 30;
constexpr int kCallsPerRound = 200;

// The bare server, serving its sockets the way the program serves its pages: Beast's asynchronous
// WebSocket on one io_context run by as many threads as the program's network, each connection on a
// strand of its own, writing every frame back as it came. A thread of its own per connection would
// set another design beside the program's work: with 8 connections busy it answers on 8 threads at
// once where the program answers on its one.
const unsigned kEchoThreads = std::max(1u, ostrel::desktop::shell::WebShellOptions{}.network_threads);

class EchoSession : public std::enable_shared_from_this<EchoSession> {
public:
    explicit EchoSession(tcp::socket&& socket) : ws_(std::move(socket)) {}

    void start() {
        ws_.async_accept([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->read();
        });
    }

private:
    void read() {
        buffer_.clear();
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;
            self->ws_.text(self->ws_.got_text());
            self->ws_.async_write(self->buffer_.data(), [self](beast::error_code write_ec, std::size_t) {
                if (!write_ec) self->read();
            });
        });
    }

    websocket::stream<tcp::socket> ws_;
    beast::flat_buffer buffer_;
};

void accept_echo(tcp::acceptor& acceptor, asio::io_context& io) {
    acceptor.async_accept(asio::make_strand(io), [&acceptor, &io](beast::error_code ec, tcp::socket socket) {
        if (ec) return;
        socket.set_option(tcp::no_delay(true), ec);
        std::make_shared<EchoSession>(std::move(socket))->start();
        accept_echo(acceptor, io);
    });
}

std::uint16_t bare_echo_port() {
    static const std::uint16_t port = [] {
        static asio::io_context io;
        static tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0));
        accept_echo(acceptor, io);
        for (unsigned i = 0; i < kEchoThreads; ++i) std::thread([] { io.run(); }).detach();
        return acceptor.local_endpoint().port();
    }();
    return port;
}

// The one client of both sides: a WebSocket that sends a call's frame and reads one frame back.
class PlainClient {
public:
    // A page's channel of the bar window when `token` is given, a plain connection otherwise.
    PlainClient(std::uint16_t port, const std::string& token) : ws_(io_) {
        ws_.next_layer().connect({asio::ip::make_address_v4("127.0.0.1"), port});
        ws_.next_layer().set_option(tcp::no_delay(true));
        const std::string host = "127.0.0.1:" + std::to_string(port);
        if (!token.empty()) {
            ws_.set_option(websocket::stream_base::decorator(
                [origin = "http://" + host, cookie = "ostrel_token=" + token](websocket::request_type& req) {
                    req.set(beast::http::field::origin, origin);
                    req.set(beast::http::field::cookie, cookie);
                }));
        }
        ws_.handshake(host, token.empty() ? "/" : "/ipc?label=bar");
        ws_.text(true);
    }

    // False when the answer is not the call's own, or not a success.
    bool call(std::string_view cmd) {
        const std::string frame = fmt::format(R"({{"id":{},"cmd":"{}","args":{{}}}})", ++id_, cmd);
        ws_.write(asio::buffer(frame));
        buffer_.clear();
        ws_.read(buffer_);
        const std::string_view answer(static_cast<const char*>(buffer_.data().data()), buffer_.size());
        return answer == frame || answer.starts_with(fmt::format(R"({{"id":{},"ok":true)", id_));
    }

private:
    asio::io_context io_;
    websocket::stream<tcp::socket> ws_;
    beast::flat_buffer buffer_;
    std::uint64_t id_ = 0;
};

// The program on the empty library, running until the benchmark ends.
std::optional<Start>& program_slot() {
    static std::optional<Start> slot;
    return slot;
}

const Start& running_program() {
    if (!program_slot()) {
        const Library& lib = library(0);
        start_program(lib).child.end(SIGTERM);  // the first run's choices, as for the starts
        program_slot() = start_program(lib);
    }
    return *program_slot();
}

// One round on every client at once: the mean round trip of its calls, in seconds; a negative figure
// when an answer was wrong.
double round_on(std::vector<std::unique_ptr<PlainClient>>& clients, std::string_view cmd) {
    std::vector<double> seconds(clients.size());
    std::atomic<bool> failed{false};
    std::barrier together(static_cast<std::ptrdiff_t>(clients.size()));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < clients.size(); ++i)
        threads.emplace_back([&, i] {
            together.arrive_and_wait();
            const auto begun = Clock::now();
            for (int n = 0; n < kCallsPerRound; ++n)
                if (!clients[i]->call(cmd)) failed = true;
            seconds[i] = std::chrono::duration<double>(Clock::now() - begun).count() / kCallsPerRound;
        });
    for (auto& t : threads) t.join();
    if (failed) return -1;
    double sum = 0;
    for (double s : seconds) sum += s;
    return sum / static_cast<double>(seconds.size());
}

void BM_TrivialCommandRoundTrip(benchmark::State& state, std::string_view cmd, int connections) {
    const Start& program = running_program();
    std::vector<std::unique_ptr<PlainClient>> ours;
    std::vector<std::unique_ptr<PlainClient>> echo;
    for (int i = 0; i < connections; ++i) {
        ours.push_back(std::make_unique<PlainClient>(program.port, program.token));
        echo.push_back(std::make_unique<PlainClient>(bare_echo_port(), ""));
    }
    // A round of each beforehand: connections warm, the program's first answers behind it.
    (void)round_on(echo, cmd);
    (void)round_on(ours, cmd);
    std::vector<double> our_rounds;
    std::vector<double> echo_rounds;
    for (auto _ : state) {
        const double reference = round_on(echo, cmd);
        const double seconds = round_on(ours, cmd);
        if (seconds < 0 || reference < 0) {
            state.SkipWithError("a call was not answered as asked");
            break;
        }
        state.SetIterationTime(seconds);
        our_rounds.push_back(seconds);
        echo_rounds.push_back(reference);
    }
    const double echo_median = median(echo_rounds);
    state.counters["us_median"] = median(our_rounds) * 1e6;
    state.counters["echo_us"] = echo_median * 1e6;
    state.counters["echo_ratio"] = echo_median > 0 ? median(our_rounds) / echo_median : 0;
    state.counters["connections"] = connections;
}

}  // namespace

BENCHMARK(BM_StartToReady)->Arg(0)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    for (std::string_view cmd : {"get_theme", "get_ui_locale", "take_main_intent"})
        for (int connections : {1, 8})
            benchmark::RegisterBenchmark(
                fmt::format("BM_TrivialCommandRoundTrip/{}/connections:{}", cmd, connections).c_str(),
                [cmd, connections](benchmark::State& state) {
                    BM_TrivialCommandRoundTrip(state, cmd, connections);
                })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(kRounds);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (program_slot()) program_slot()->child.end(SIGTERM);
    std::error_code ignored;
    for (int skills : {0, 500})
        fs::remove_all(fs::temp_directory_path() / ("ostrel-bench-desktop-" + std::to_string(getpid()) + "-" +
                                                    std::to_string(skills)),
                       ignored);
    return 0;
}
