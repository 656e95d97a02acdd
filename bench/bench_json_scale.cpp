// Reading pretty skills documents from 20 KB to 20 MB into the value tree and into the buffered value,
// beside nlohmann::json (its value tree), simdjson's DOM reader and Python's json module on the same
// bytes in the same run. Each round of an entry reads the document with ours, then with nlohmann::json,
// then with simdjson, each timed in this thread's processor time, so the ratios compare work done at
// the same moment and a machine busy with other programs skews them far less. Python runs in a child
// process on the same processor as ours that times itself in its own processor time, in rounds asked
// for between ours: after every few milliseconds of our reading, it reads the document as many times
// as we did since its last round. Each entry carries its throughput beside theirs (`mb_s`,
// `nlohmann_mb_s`, `simdjson_mb_s`, `python_mb_s`, in 10^6 bytes a second), `nlohmann_ratio`,
// `simdjson_ratio` and `python_ratio` (their time per document over ours: above 1, we are faster), and
// the peak of heap bytes one read holds beside nlohmann's (`peak_kb`, `nlohmann_peak_kb`), counted by
// this program's operator new. The entry's own time is ours alone, in wall-clock time.
#include <benchmark/benchmark.h>

#include <simdjson.h>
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
#include "thread_time.hpp"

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

void parse_simdjson(simdjson::dom::parser& parser, const simdjson::padded_string& text) {
    simdjson::dom::element tree;
    if (parser.parse(text).get(tree)) std::abort();
    benchmark::DoNotOptimize(tree);
}

std::size_t nlohmann_peak(const std::string& text) {
    static std::map<std::size_t, std::size_t> measured;
    auto it = measured.find(text.size());
    if (it == measured.end())
        it = measured.emplace(text.size(), peak_bytes([&] { parse_nlohmann(text); })).first;
    return it->second;
}

template <class F>
void read_beside_references(benchmark::State& state, F&& read) {
    using ostrel::bench::thread_time;
    using Seconds = std::chrono::duration<double>;
    const std::string& text = document(state.range(0));
    const simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    const std::size_t nlohmann_peak_bytes = nlohmann_peak(text);
    // Python's child is started on this thread's processor and both stay there, taking turns.
    const ostrel::bench::OnThisProcessor pinned;
    PythonRounds python_rounds(text);
    constexpr Seconds kOursBetweenPythonRounds{0.005};
    const std::size_t peak = peak_bytes([&] { read(text); });
    Seconds ours{}, nlohmann{}, simd{};
    Seconds ours_since_python{};
    int reads_since_python = 0;
    double python_total = 0;
    int python_reads = 0;
    auto python_round = [&] {
        python_total += python_rounds.round(reads_since_python) * reads_since_python;
        python_reads += reads_since_python;
        reads_since_python = 0;
        ours_since_python = {};
    };
    for (auto _ : state) {
        const auto wall = std::chrono::steady_clock::now();
        const auto t0 = thread_time();
        read(text);
        const auto t1 = thread_time();
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - wall).count());
        parse_nlohmann(text);
        const auto t2 = thread_time();
        parse_simdjson(parser, padded);
        const auto t3 = thread_time();
        ours += t1 - t0;
        nlohmann += t2 - t1;
        simd += t3 - t2;
        ours_since_python += t1 - t0;
        ++reads_since_python;
        // The entry's time is set by hand from ours alone, so Python's rounds do not count in it.
        if (ours_since_python >= kOursBetweenPythonRounds) python_round();
    }
    if (reads_since_python > 0) python_round();
    const double python = python_reads > 0 ? python_total / python_reads : 0;
    const double rounds = static_cast<double>(state.iterations());
    const double our_s = ours.count() / rounds;
    const double nlohmann_s = nlohmann.count() / rounds;
    const double simd_s = simd.count() / rounds;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["nlohmann_ratio"] = our_s > 0 ? nlohmann_s / our_s : 0;
    state.counters["simdjson_ratio"] = our_s > 0 ? simd_s / our_s : 0;
    state.counters["python_ratio"] = our_s > 0 ? python / our_s : 0;
    const double megabytes = static_cast<double>(text.size()) / 1e6;
    state.counters["mb_s"] = our_s > 0 ? megabytes / our_s : 0;
    state.counters["nlohmann_mb_s"] = nlohmann_s > 0 ? megabytes / nlohmann_s : 0;
    state.counters["simdjson_mb_s"] = simd_s > 0 ? megabytes / simd_s : 0;
    state.counters["python_mb_s"] = python > 0 ? megabytes / python : 0;
    state.counters["peak_kb"] = static_cast<double>(peak) / 1024;
    state.counters["nlohmann_peak_kb"] = static_cast<double>(nlohmann_peak_bytes) / 1024;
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

// The references on their own, for their throughput in the same table.
void BM_Nlohmann(benchmark::State& state) {
    const std::string& text = document(state.range(0));
    for (auto _ : state) parse_nlohmann(text);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_SimdjsonDom(benchmark::State& state) {
    const simdjson::padded_string padded(document(state.range(0)));
    simdjson::dom::parser parser;
    for (auto _ : state) parse_simdjson(parser, padded);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * padded.size()));
}

void sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t bytes : {20'000, 200'000, 1'800'000, 2'000'000, 20'000'000}) b->Arg(bytes);
    b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_ValueTree)->Apply(sizes)->UseManualTime();
BENCHMARK(BM_Buffered)->Apply(sizes)->UseManualTime();
BENCHMARK(BM_Nlohmann)->Apply(sizes);
BENCHMARK(BM_SimdjsonDom)->Apply(sizes);

BENCHMARK_MAIN();
