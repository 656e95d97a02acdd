// Per-action engine overhead: a 500-action flow and a 50-action plain run against a platform that does
// nothing, beside a plain loop making the same platform calls. The difference per action is what the
// engine adds (announcing, recording, limit checks, preflight).
#include <benchmark/benchmark.h>

#include <algorithm>

#include <chrono>

#include "ostrel-engine/flow.hpp"
#include "ostrel-engine/skill_run.hpp"
#include "ostrel-engine/testing/builders.hpp"
#include "thread_time.hpp"

namespace {

using namespace ostrel;
using namespace ostrel::engine;

class NullSink final : public RunEventSink {
public:
    void emit_action_started(std::uint64_t, std::string_view) override {}
    void emit_action_finished(const ActionOutcome&) override {}
    void emit_skill_finished(const ExecutionSummary&) override {}
};

struct Fixture {
    testing::NoopPlatform platform;
    testing::FakeTabSets tab_sets;
    testing::FakeBrowser browser;
    NullSink sink;
    testing::FakeMemory memory;
    RunContext context() {
        return RunContext{.platform = platform,
                          .tab_set_lookup = tab_sets,
                          .events = sink,
                          .cancel = CancelToken{},
                          .browser = browser};
    }
};

// The platform as the engine sees it, kept opaque so the calls stay virtual.
const PlatformOps& opaque(const PlatformOps& platform) {
    const PlatformOps* p = &platform;
    benchmark::DoNotOptimize(p);
    return *p;
}

void BM_FlowRun500Actions(benchmark::State& state) {
    Fixture f;
    const core::Skill skill = testing::compose_skill(
        testing::flow(std::vector<core::FlowStep>(500, testing::step(testing::copy_text("x")))));
    for (auto _ : state) {
        ExecutionSummary summary = run_flow_plain(skill, {}, {}, f.memory, f.context());
        benchmark::DoNotOptimize(summary);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_FlowRun500Actions);

void BM_PlainRun50Actions(benchmark::State& state) {
    Fixture f;
    const core::Skill skill = testing::plain_skill(std::vector<core::Action>(50, testing::copy_text("x")));
    for (auto _ : state) {
        ExecutionSummary summary = run_skill_actions(skill, f.context());
        benchmark::DoNotOptimize(summary);
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_PlainRun50Actions);

// Reference: the same platform calls in a plain loop.
void BM_DirectCalls(benchmark::State& state) {
    Fixture f;
    const PlatformOps& platform = opaque(f.platform);
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::string text = "x";
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            auto result = platform.copy_text_to_clipboard(text);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DirectCalls)->Arg(500)->Arg(50);

using bench::thread_time;

// The cost per action as a flow grows from 10 to 500 actions: `ns_per_action` is the flow's processor
// time per action less the plain loop's, measured in the same entry; `outcome_bytes` is what each
// action's outcome takes in the run's list.
void BM_FlowCostPerAction(benchmark::State& state) {
    Fixture f;
    const auto count = static_cast<std::size_t>(state.range(0));
    const core::Skill skill = testing::compose_skill(
        testing::flow(std::vector<core::FlowStep>(count, testing::step(testing::copy_text("x")))));
    const PlatformOps& platform = opaque(f.platform);
    const std::string text = "x";
    // A fixed number of calls with the clock read only before and after: a read of the thread clock
    // costs more than one call, so reading it every round would be counted as the loop's cost.
    constexpr std::size_t kDirectCalls = 200'000;
    const std::size_t rounds = std::max<std::size_t>(1, kDirectCalls / count);
    const auto direct_start = thread_time();
    for (std::size_t round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < count; ++i) {
            auto result = platform.copy_text_to_clipboard(text);
            benchmark::DoNotOptimize(result);
        }
    const double direct = std::chrono::duration<double>(thread_time() - direct_start).count() /
                          (static_cast<double>(rounds) * static_cast<double>(count));
    const auto start = thread_time();
    for (auto _ : state) {
        ExecutionSummary summary = run_flow_plain(skill, {}, {}, f.memory, f.context());
        benchmark::DoNotOptimize(summary);
    }
    const double per_action = std::chrono::duration<double>(thread_time() - start).count() /
                              (static_cast<double>(state.iterations()) * static_cast<double>(count));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["ns_per_action"] = (per_action - direct) * 1e9;
    state.counters["outcome_bytes"] = sizeof(ActionOutcome);
}
BENCHMARK(BM_FlowCostPerAction)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Arg(300)->Arg(500);

}  // namespace

BENCHMARK_MAIN();
