// The library list on 1,000 and on 10,000 saved skills of one offered action each: `list_skills` through
// the dispatcher (the call read, the work on the blocking pool, the reply written, on a FakeShell) after
// a write to the library, so the program reads the list afresh, and again on an unchanged library,
// where it hands out the list it kept; beside the visibility rule alone (the summaries and every stored skill
// read and judged) and the storage's summary query alone, in the same run on the same file. `per_skill_us` is
// the time per listed skill. Each of the first two also runs the summary query after every round and reports
// `summary_ratio`, its processor time (every thread's: the command runs on the pool) over the query's
// in those interleaved rounds, which a machine busy with other work skews far less than two figures
// taken at different moments; the entry's own time is its rounds alone, in wall-clock time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/testing/app_testing.hpp"
#include "codecs/memory_log.hpp"
#include "commands/command_testing.hpp"
#include "commands/dispatcher.hpp"
#include "library/visible.hpp"
#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-storage/settings.hpp"
#include "ostrel-storage/skills.hpp"
#include "thread_time.hpp"

namespace {

namespace core = ostrel::core;
namespace desktop = ostrel::desktop;
namespace storage = ostrel::storage;

core::Uuid skill_id(int n) {
    core::Uuid id;
    id.bytes[6] = 0x40;
    id.bytes[8] = 0x80;
    id.bytes[14] = static_cast<std::uint8_t>(n >> 8);
    id.bytes[15] = static_cast<std::uint8_t>(n);
    return id;
}

// One program state over a library of `skills` skills, its command table installed on the shell.
struct Library {
    desktop::MemoryLog log;
    desktop::testing::AppHarness app;
    desktop::commands::testing::OwnedCommandStates states;
    desktop::commands::Dispatcher dispatcher{
        desktop::commands::program_command_index(),
        desktop::commands::environment_of(app.app(), states.refs(), log)};

    explicit Library(int skills) {
        app.shell.set_command_handler(
            [this](desktop::shell::CommandCall& call) { return dispatcher.dispatch_command(call); });
        auto db = desktop::take_lock(*app.state->storage);
        for (int n = 0; n < skills; ++n) {
            core::Skill skill = core::testing::plain_skill(
                9, {core::testing::copy_text("text " + std::to_string(n))}, core::SkillKind::Skill);
            skill.id = skill_id(n);
            skill.name = "버튼 " + std::to_string(n);
            if (!storage::store_skill(*db, skill)) throw std::runtime_error("could not store a skill");
        }
    }
};

Library& library(const benchmark::State& state) {
    static std::map<int, std::unique_ptr<Library>> built;
    auto& lib = built[static_cast<int>(state.range(0))];
    if (!lib) lib = std::make_unique<Library>(static_cast<int>(state.range(0)));
    return *lib;
}

std::size_t skill_count(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

// Listed skills per second, so the three figures compare per skill.
void count_skills(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void load_summaries(Library& lib, std::size_t skills) {
    auto summaries = storage::load_skill_summaries(*desktop::take_lock(*lib.app.state->storage));
    if (!summaries || summaries->size() != skills) throw std::runtime_error("the summaries are short");
    benchmark::DoNotOptimize(summaries->data());
}

// Ours and the summary query, in processor time, over the rounds of one entry.
struct Interleaved {
    std::chrono::nanoseconds ours{};
    std::chrono::nanoseconds query{};

    template <class Round>
    void round(benchmark::State& state, Library& lib, Round&& ours_round) {
        using ostrel::bench::process_time;
        const auto wall = std::chrono::steady_clock::now();
        const auto start = process_time();
        ours_round();
        const auto middle = process_time();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
        load_summaries(lib, skill_count(state));
        ours += middle - start;
        query += process_time() - middle;
    }
    void report(benchmark::State& state) const {
        if (query.count() > 0)
            state.counters["summary_ratio"] =
                static_cast<double>(ours.count()) / static_cast<double>(query.count());
    }
};

// A write the list does not show, which still tells the program that the library changed.
void touch_library(Library& lib, std::int64_t round) {
    auto db = desktop::take_lock(*lib.app.state->storage);
    if (!storage::write_setting(*db, "bench_round", std::to_string(round)))
        throw std::runtime_error("could not write a setting");
}

std::size_t list_skills(Library& lib) {
    auto reply = lib.app.shell.call("main", "list_skills", "{}");
    lib.app.shell.drain();
    if (!reply->settled || !reply->ok) throw std::runtime_error("list_skills failed: " + reply->json);
    benchmark::DoNotOptimize(reply->json.data());
    return reply->json.size();
}

void BM_ListSkillsThroughTheDispatcher(benchmark::State& state) {
    Library& lib = library(state);
    std::size_t bytes = 0;
    Interleaved timed;
    std::int64_t rounds = 0;
    for (auto _ : state) {
        touch_library(lib, ++rounds);
        timed.round(state, lib, [&] { bytes = list_skills(lib); });
    }
    state.counters["reply_bytes"] = static_cast<double>(bytes);
    timed.report(state);
    count_skills(state);
}
BENCHMARK(BM_ListSkillsThroughTheDispatcher)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ListSkillsKept(benchmark::State& state) {
    Library& lib = library(state);
    Interleaved timed;
    for (auto _ : state) timed.round(state, lib, [&] { list_skills(lib); });
    timed.report(state);
    count_skills(state);
}
BENCHMARK(BM_ListSkillsKept)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_VisibleSkillsAlone(benchmark::State& state) {
    Library& lib = library(state);
    Interleaved timed;
    for (auto _ : state) {
        timed.round(state, lib, [&] {
            auto listed =
                desktop::library::list_visible_skills(*desktop::take_lock(*lib.app.state->storage), lib.log);
            if (!listed || listed->size() < skill_count(state)) throw std::runtime_error("the list is short");
            benchmark::DoNotOptimize(listed->data());
        });
    }
    timed.report(state);
    count_skills(state);
}
BENCHMARK(BM_VisibleSkillsAlone)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StoredSummariesAlone(benchmark::State& state) {
    Library& lib = library(state);
    for (auto _ : state) load_summaries(lib, skill_count(state));
    count_skills(state);
}
BENCHMARK(BM_StoredSummariesAlone)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
