// One browser command from the desktop's runner to the extension and back, in real time: the runner
// queues it in the library file and looks for the result every 40 ms; a real ostrel-bridge serves a
// scripted extension that polls every 40 ms, as the companion does, and completes what it is handed.
// The time is from the enqueue to the result taken, beside the poll interval itself: the two polls'
// phases are independent, so about one interval on average (half an interval waiting for each side)
// is the floor this design allows, and what lies above it is the queue's own work.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app_data.hpp"
#include "bridge/scripted_extension.hpp"
#include "browser/command_runner.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"
#include "ostrel-storage/database.hpp"
#include "test_paths.hpp"

namespace fs = std::filesystem;
using namespace ostrel;

namespace {

constexpr std::string_view kClient = "6f1c1e35-4b8a-4d54-9a51-6a7a8c0f2b40";
constexpr std::chrono::milliseconds kExtensionPollInterval{40};

const fs::path& app_data() { return bench::app_data("ostrel-bench-queue-"); }

// The companion on its own thread: a poll every 40 ms, each command handed out completed at once.
class PollingExtension {
public:
    explicit PollingExtension(bridge::ScriptedExtension extension) : extension_(std::move(extension)) {
        thread_ = std::thread([this] { run(); });
    }
    ~PollingExtension() {
        stop_ = true;
        thread_.join();
    }
    bool failed() const { return failed_; }

private:
    void run() {
        while (!stop_) {
            auto job = extension_.poll();
            if (!job) {
                failed_ = true;
                return;
            }
            if (*job) (void)extension_.complete((*job)->id, R"([1,0,[],"pinned"])");
            std::this_thread::sleep_for(kExtensionPollInterval);
        }
    }

    bridge::ScriptedExtension extension_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> failed_ = false;
    std::thread thread_;
};

void BM_EnqueueToResultTaken(benchmark::State& state) {
    auto db = storage::open_database(storage::database_path(bench::data_folder(app_data())));
    if (!db) return state.SkipWithError("no library");
    desktop::browser::StorageLock storage("storage lock", std::move(*db));
    auto extension = bridge::ScriptedExtension::start(OSTREL_BRIDGE_PROGRAM, app_data());
    if (!extension || !extension->connect(kClient, "chrome", 7)) return state.SkipWithError("no bridge");
    PollingExtension companion(std::move(*extension));
    platform::testing::SimPlatform sim;
    desktop::browser::QueueCommandRunner runner(storage, sim.platform, engine::CancelToken{});

    for (auto _ : state) {
        auto result = runner.run_browser_command(core::browser_command::TogglePin{});
        if (!result) return state.SkipWithError("no result");
        benchmark::DoNotOptimize(result);
    }
    if (companion.failed()) state.SkipWithError("the extension lost the bridge");
}
BENCHMARK(BM_EnqueueToResultTaken)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);

// The reference: one pause of the runner's poll interval, which the extension's interval equals.
void BM_PollInterval(benchmark::State& state) {
    for (auto _ : state) core::thread_sleeper().sleep_for(desktop::browser::kBrowserPollPause);
}
BENCHMARK(BM_PollInterval)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(25);

}  // namespace

BENCHMARK_MAIN();
