// The library list on 1,000 saved skills of one offered action each: `list_skills` through the
// dispatcher (the call read, the work on the blocking pool, the reply written, on a FakeShell), beside
// the visibility rule alone (each listed skill loaded and judged) and the storage's summary query
// alone, in the same run on the same file. `per_skill_us` is the time per listed skill.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/testing/app_testing.hpp"
#include "codecs/memory_log.hpp"
#include "commands/dispatcher.hpp"
#include "library/visible.hpp"
#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-storage/skills.hpp"

namespace {

namespace core = ostrel::core;
namespace desktop = ostrel::desktop;
namespace storage = ostrel::storage;

constexpr int kSkills = 1000;

core::Uuid skill_id(int n) {
    core::Uuid id;
    id.bytes[6] = 0x40;
    id.bytes[8] = 0x80;
    id.bytes[14] = static_cast<std::uint8_t>(n >> 8);
    id.bytes[15] = static_cast<std::uint8_t>(n);
    return id;
}

// One program state over a library of 1,000 skills, its command table installed on the shell.
struct Library {
    desktop::MemoryLog log;
    desktop::testing::AppHarness app;
    desktop::commands::Dispatcher dispatcher{desktop::commands::program_command_index(),
                                             desktop::commands::environment_of(app.app(), log)};

    Library() {
        app.shell.set_command_handler(
            [this](desktop::shell::CommandCall& call) { return dispatcher.dispatch_command(call); });
        auto db = desktop::take_lock(*app.state->storage);
        for (int n = 0; n < kSkills; ++n) {
            core::Skill skill = core::testing::plain_skill(
                9, {core::testing::copy_text("text " + std::to_string(n))}, core::SkillKind::Skill);
            skill.id = skill_id(n);
            skill.name = "버튼 " + std::to_string(n);
            if (!storage::store_skill(*db, skill)) throw std::runtime_error("could not store a skill");
        }
    }
};

Library& library() {
    static Library built;
    return built;
}

// Listed skills per second, so the three figures compare per skill.
void count_skills(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSkills);
}

void BM_ListSkillsThroughTheDispatcher(benchmark::State& state) {
    Library& lib = library();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto reply = lib.app.shell.call("main", "list_skills", "{}");
        lib.app.shell.drain();
        if (!reply->settled || !reply->ok) throw std::runtime_error("list_skills failed: " + reply->json);
        bytes = reply->json.size();
        benchmark::DoNotOptimize(reply->json.data());
    }
    state.counters["reply_bytes"] = static_cast<double>(bytes);
    count_skills(state);
}
BENCHMARK(BM_ListSkillsThroughTheDispatcher)->Unit(benchmark::kMillisecond);

void BM_VisibleSkillsAlone(benchmark::State& state) {
    Library& lib = library();
    for (auto _ : state) {
        auto listed =
            desktop::library::list_visible_skills(*desktop::take_lock(*lib.app.state->storage), lib.log);
        if (!listed || listed->size() < kSkills) throw std::runtime_error("the list is short");
        benchmark::DoNotOptimize(listed->data());
    }
    count_skills(state);
}
BENCHMARK(BM_VisibleSkillsAlone)->Unit(benchmark::kMillisecond);

void BM_StoredSummariesAlone(benchmark::State& state) {
    Library& lib = library();
    for (auto _ : state) {
        auto summaries = storage::load_skill_summaries(*desktop::take_lock(*lib.app.state->storage));
        if (!summaries || summaries->size() != kSkills) throw std::runtime_error("the summaries are short");
        benchmark::DoNotOptimize(summaries->data());
    }
    count_skills(state);
}
BENCHMARK(BM_StoredSummariesAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
