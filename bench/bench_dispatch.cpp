// Finding a command by name, as the dispatcher does on the main thread for every call (a dragged bar
// sends one per frame): every one of the program's 136 names, and near misses (a capital letter, a
// trailing blank, a name cut short, a name too long), through the command index beside a
// std::unordered_map<std::string, …> over the same names in the same run. Every operator new is
// counted; `allocs` is the count per lookup, which the index must keep at zero.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "commands/command_index.hpp"
#include "test_paths.hpp"

namespace {

std::atomic<std::uint64_t> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// GCC sees free() given what operator new returned and warns of a mismatch; here the two are one pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using ostrel::desktop::commands::CommandFamily;
using ostrel::desktop::commands::CommandIndex;
using ostrel::desktop::commands::CommandKind;
using ostrel::desktop::commands::CommandRow;
using ostrel::desktop::commands::FailureStyle;

// The command list's names, and a row for each, kept for the whole run.
struct Names {
    std::vector<std::string> names;
    std::vector<CommandRow> rows;
    std::vector<std::string> near_misses;
};

const Names& names() {
    static const Names loaded = [] {
        Names n;
        std::ifstream in(std::string(OSTREL_TESTDATA_DIR) + "/desktop/commands.txt");
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            std::string name;
            words >> name;
            n.names.push_back(name);
        }
        n.rows.reserve(n.names.size());
        for (const std::string& name : n.names)
            n.rows.push_back(CommandRow{name, CommandKind::Async, FailureStyle::Never, {}, nullptr});
        const std::set<std::string> known(n.names.begin(), n.names.end());
        for (const std::string& name : n.names) {
            std::string capital = name;
            capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
            // A name cut short can be another name (list_basic_pack): only misses are kept.
            for (std::string miss :
                 {capital, name + " ", name.substr(0, name.size() - 1), name + "_and_then_some_more_text"})
                if (!known.contains(miss)) n.near_misses.push_back(std::move(miss));
        }
        return n;
    }();
    return loaded;
}

const CommandIndex& index() {
    static const CommandIndex built = [] {
        static const CommandFamily family[] = {
            {"all", [] { return std::span<const CommandRow>(names().rows); }}};
        auto index = CommandIndex::build(family);
        if (!index) std::abort();
        return std::move(*index);
    }();
    return built;
}

const std::unordered_map<std::string, const CommandRow*>& map() {
    static const auto built = [] {
        std::unordered_map<std::string, const CommandRow*> m;
        for (const CommandRow& row : names().rows) m.emplace(std::string(row.name), &row);
        return m;
    }();
    return built;
}

const CommandRow* through_index(const std::string& name) { return index().find(name); }

const CommandRow* through_map(const std::string& name) {
    const auto& m = map();
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

enum class Keys { EveryName, NearMisses };

template <const CommandRow* (*Find)(const std::string&)>
void lookups(benchmark::State& state, Keys which) {
    const std::vector<std::string>& keys = which == Keys::EveryName ? names().names : names().near_misses;
    Find(keys.front());  // builds the structure before anything is counted
    std::size_t found = 0;
    const std::uint64_t before = g_allocations.load();
    for (auto _ : state) {
        for (const std::string& key : keys) {
            const CommandRow* row = Find(key);
            benchmark::DoNotOptimize(row);
            found += row != nullptr;
        }
    }
    const auto lookups = static_cast<double>(state.iterations() * keys.size());
    state.counters["allocs"] = static_cast<double>(g_allocations.load() - before) / lookups;
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(lookups));
}

void BM_IndexEveryName(benchmark::State& state) { lookups<through_index>(state, Keys::EveryName); }
void BM_UnorderedMapEveryName(benchmark::State& state) { lookups<through_map>(state, Keys::EveryName); }
void BM_IndexNearMisses(benchmark::State& state) { lookups<through_index>(state, Keys::NearMisses); }
void BM_UnorderedMapNearMisses(benchmark::State& state) { lookups<through_map>(state, Keys::NearMisses); }
BENCHMARK(BM_IndexEveryName);
BENCHMARK(BM_UnorderedMapEveryName);
BENCHMARK(BM_IndexNearMisses);
BENCHMARK(BM_UnorderedMapNearMisses);

}  // namespace

BENCHMARK_MAIN();
