// Requests per second through the pipes, as the browser drives the bridge: `ping` (no database work)
// and `poll_browser_command` with nothing queued (the extension's steady poll, one BEGIN IMMEDIATE
// with its touch), beside a trivial echo host with the same framing and no work, in the same run.
// The bridge entries carry `echo_ratio`: the echo host's time per request over the bridge's
// (1 would mean the bridge costs nothing beyond the pipes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "app_data.hpp"
#include "bridge/framing.hpp"
#include "bridge/host_process.hpp"
#include "bridge/native_io.hpp"
#include "test_paths.hpp"

namespace fs = std::filesystem;
using ostrel::bridge::HostProcess;

namespace {

constexpr std::string_view kEchoHostArgument = "--echo-host";
constexpr std::string_view kPing = R"({"kind":"ping"})";
constexpr std::string_view kPoll = R"({"kind":"poll_browser_command"})";

// The reference host: every frame read is written back as it came.
int run_echo_host() {
    auto streams = ostrel::bridge::standard_streams();
    while (auto body = ostrel::bridge::read_native_frame(*streams.input))
        if (!ostrel::bridge::write_native_frame(*streams.output, *body)) break;
    return 0;
}

const fs::path& app_data() { return ostrel::bench::app_data("ostrel-bench-bridge-"); }

HostProcess start_bridge() {
    auto host = HostProcess::start(OSTREL_BRIDGE_PROGRAM, {{"APPDATA", app_data().string()}});
    if (!host) std::abort();
    return std::move(*host);
}

HostProcess start_echo_host() {
    auto host =
        HostProcess::start(fs::read_symlink("/proc/self/exe").string(), {}, {std::string(kEchoHostArgument)});
    if (!host) std::abort();
    return std::move(*host);
}

void round_trip_or_fail(benchmark::State& state, HostProcess& host, std::string_view body) {
    auto reply = host.round_trip(body);
    if (!reply || !*reply) state.SkipWithError("the host gave no reply");
}

// The echo host's seconds per request for `body`, measured once in a loop of its own.
double echo_seconds(std::string_view body) {
    static std::map<std::string, double, std::less<>> cache;
    if (auto it = cache.find(body); it != cache.end()) return it->second;
    HostProcess host = start_echo_host();
    for (int i = 0; i < 200; ++i) (void)host.round_trip(body);
    const auto t0 = std::chrono::steady_clock::now();
    int n = 0;
    std::chrono::duration<double> elapsed{};
    do {
        (void)host.round_trip(body);
        ++n;
        elapsed = std::chrono::steady_clock::now() - t0;
    } while (elapsed.count() < 0.5);
    return cache[std::string(body)] = elapsed.count() / n;
}

void report(benchmark::State& state, std::string_view body, std::chrono::duration<double> spent) {
    state.SetItemsProcessed(state.iterations());
    const double ours = spent.count() / static_cast<double>(state.iterations());
    state.counters["echo_ratio"] = ours > 0 ? echo_seconds(body) / ours : 0;
}

void BM_EchoHostPing(benchmark::State& state) {
    HostProcess host = start_echo_host();
    for (auto _ : state) round_trip_or_fail(state, host, kPing);
    state.SetItemsProcessed(state.iterations());
}

void BM_BridgePing(benchmark::State& state) {
    HostProcess host = start_bridge();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) round_trip_or_fail(state, host, kPing);
    report(state, kPing, std::chrono::steady_clock::now() - t0);
}

void BM_BridgePollNothingQueued(benchmark::State& state) {
    HostProcess host = start_bridge();
    static int connection = 0;
    char client[37];
    std::snprintf(client, sizeof client, "6f1c1e35-4b8a-4d54-9a51-%012d", ++connection);
    auto connected = host.round_trip(std::string(R"({"kind":"connect_browser","data":[")") + client +
                                     R"(","chrome",1,true]})");
    if (!connected || !*connected || **connected != R"({"kind":"connected"})")
        state.SkipWithError("no connection");
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) round_trip_or_fail(state, host, kPoll);
    report(state, kPoll, std::chrono::steady_clock::now() - t0);
}

}  // namespace

BENCHMARK(BM_EchoHostPing)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BridgePing)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BridgePollNothingQueued)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
    if (argc == 2 && argv[1] == kEchoHostArgument) return run_echo_host();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
