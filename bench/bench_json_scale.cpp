// Reading pretty skills documents from 20 KB to 20 MB into the value tree and into the buffered value,
// beside nlohmann::json (its value tree) and Python's json module on the same bytes in the same run.
// Each entry carries its throughput beside theirs (`mb_s`, `nlohmann_mb_s`, `python_mb_s`, in 10^6 bytes
// a second), `nlohmann_ratio` and `python_ratio` (their time per document over ours: above 1, we are
// faster), and the peak of heap bytes one read holds beside nlohmann's (`peak_kb`, `nlohmann_peak_kb`),
// counted by this program's operator new.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <new>
#include <nlohmann/json.hpp>
#include <string>

#include "counted_heap.hpp"
#include "ostrel-core/json/buffered.hpp"
#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/json/writer.hpp"
#include "python_reference.hpp"
#include "skills_document.hpp"

namespace json = ostrel::core::json;

namespace {

const std::string& document(std::int64_t bytes) {
    static std::map<std::int64_t, std::string> made;
    auto it = made.find(bytes);
    if (it == made.end())
        it = made.emplace(bytes,
                          skills_document(static_cast<std::size_t>(bytes), json::JsonWriter::Layout::Pretty))
                 .first;
    return it->second;
}

// Seconds per call of `f`, over at least half a second and five calls.
template <class F>
double seconds_per_call(F&& f) {
    int n = 0;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    while (elapsed < 0.5 || n < 5) {
        f();
        ++n;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return elapsed / n;
}

// The heap bytes one call of `f` holds at its peak, beyond what was held before it. Blocks kept from
// earlier reads are let go first, so the read's own blocks are counted.
template <class F>
std::size_t peak_bytes(F&& f) {
    json::detail::Arena::drop_spare_blocks();
    const std::size_t before = g_heap_now.load();
    g_heap_peak = before;
    f();
    return g_heap_peak.load() - before;
}

void parse_nlohmann(const std::string& text) {
    auto tree = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(tree);
}

struct Reference {
    double seconds;
    std::size_t peak;
};

const Reference& nlohmann_reference(const std::string& text) {
    static std::map<std::size_t, Reference> measured;
    auto it = measured.find(text.size());
    if (it == measured.end()) {
        Reference r{seconds_per_call([&] { parse_nlohmann(text); }),
                    peak_bytes([&] { parse_nlohmann(text); })};
        it = measured.emplace(text.size(), r).first;
    }
    return it->second;
}

template <class F>
void read_beside_references(benchmark::State& state, F&& read) {
    const std::string& text = document(state.range(0));
    const Reference& nlohmann = nlohmann_reference(text);
    const double python = python_seconds(text, "loads");
    const std::size_t peak = peak_bytes([&] { read(text); });
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) read(text);
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["nlohmann_ratio"] = ours > 0 ? nlohmann.seconds / ours : 0;
    state.counters["python_ratio"] = ours > 0 ? python / ours : 0;
    const double megabytes = static_cast<double>(text.size()) / 1e6;
    state.counters["mb_s"] = ours > 0 ? megabytes / ours : 0;
    state.counters["nlohmann_mb_s"] = nlohmann.seconds > 0 ? megabytes / nlohmann.seconds : 0;
    state.counters["python_mb_s"] = python > 0 ? megabytes / python : 0;
    state.counters["peak_kb"] = static_cast<double>(peak) / 1024;
    state.counters["nlohmann_peak_kb"] = static_cast<double>(nlohmann.peak) / 1024;
}

void BM_ValueTree(benchmark::State& state) {
    read_beside_references(state, [](const std::string& text) {
        auto tree = json::parse_json_value(text);
        if (!tree) std::abort();
        benchmark::DoNotOptimize(tree);
    });
}

void BM_Buffered(benchmark::State& state) {
    read_beside_references(state, [](const std::string& text) {
        json::TextReader reader(text);
        auto buffered = json::buffer_any_json_value(reader);
        if (!buffered || !reader.end_document()) std::abort();
        benchmark::DoNotOptimize(buffered);
    });
}

// The reference on its own, for its throughput in the same table.
void BM_Nlohmann(benchmark::State& state) {
    const std::string& text = document(state.range(0));
    for (auto _ : state) parse_nlohmann(text);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t bytes : {20'000, 200'000, 1'800'000, 2'000'000, 20'000'000}) b->Arg(bytes);
    b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_ValueTree)->Apply(sizes);
BENCHMARK(BM_Buffered)->Apply(sizes);
BENCHMARK(BM_Nlohmann)->Apply(sizes);

BENCHMARK_MAIN();
