// Reading pretty skills documents from 20 KB to 20 MB into the value tree and into the buffered value,
// beside nlohmann::json (its value tree) and Python's json module on the same bytes in the same run.
// Each entry carries its throughput (bytes_per_second), `nlohmann_ratio` and `python_ratio` (their time
// per document over ours: above 1, we are faster), and the peak of heap bytes one read holds beside
// nlohmann's (`peak_kb`, `nlohmann_peak_kb`), counted by this program's operator new.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <new>
#include <nlohmann/json.hpp>
#include <string>

#include "ostrel-core/json/buffered.hpp"
#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/json/writer.hpp"
#include "python_reference.hpp"

namespace json = ostrel::core::json;

// ---- Heap bytes held, counted on every allocation of this program ----

namespace {
std::size_t g_live = 0;
std::size_t g_peak = 0;

void* counted_allocation(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    g_live += malloc_usable_size(p);
    if (g_live > g_peak) g_peak = g_live;
    return p;
}

void counted_release(void* p) {
    if (p == nullptr) return;
    g_live -= malloc_usable_size(p);
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) { return counted_allocation(size); }
void* operator new[](std::size_t size) { return counted_allocation(size); }
void operator delete(void* p) noexcept { counted_release(p); }
void operator delete[](void* p) noexcept { counted_release(p); }
void operator delete(void* p, std::size_t) noexcept { counted_release(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_release(p); }
void* operator new(std::size_t size, std::align_val_t align) {
    void* p =
        std::aligned_alloc(static_cast<std::size_t>(align), (size + static_cast<std::size_t>(align) - 1) &
                                                                ~(static_cast<std::size_t>(align) - 1));
    if (p == nullptr) throw std::bad_alloc();
    g_live += malloc_usable_size(p);
    if (g_live > g_peak) g_peak = g_live;
    return p;
}
void operator delete(void* p, std::align_val_t) noexcept { counted_release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { counted_release(p); }

namespace {

// A pretty document of about `bytes`: an array of skills with texts with and without escapes, Korean
// text, nested objects and integers, as an exported library holds them.
std::string skills_document(std::size_t bytes) {
    json::JsonWriter w(json::JsonWriter::Layout::Pretty);
    w.begin_array();
    for (int i = 0; w.text().size() < bytes; ++i) {
        w.begin_object();
        w.key("schema_version").integer(6);
        w.key("id").string("b10d0000-0000-4000-8000-0000000" + std::to_string(10000 + i));
        w.key("name").string("음소거 / 해제 " + std::to_string(i));
        w.key("icon")
            .begin_object()
            .key("kind")
            .string("builtin")
            .key("value")
            .string("volume-x")
            .end_object();
        w.key("actions").begin_array();
        for (int a = 0; a < 3; ++a) {
            w.begin_object();
            w.key("type").string("notify");
            w.key("params").begin_object();
            w.key("title").string("Break \"" + std::to_string(a) + "\"");
            w.key("message").string("Stand up\nand stretch, then sit down again");
            w.end_object();
            w.end_object();
        }
        w.begin_object().key("type").string("arrange_window").key("params").begin_object();
        w.key("target")
            .begin_object()
            .key("binding_id")
            .string("app-" + std::to_string(i))
            .key("display_name")
            .string("Player")
            .end_object();
        w.key("preset").string("left_half").key("monitor").integer(i % 3).key("x").integer(-1920);
        w.end_object().end_object();
        w.end_array();
        w.end_object();
    }
    w.end_array();
    return std::move(w).take();
}

const std::string& document(std::int64_t bytes) {
    static std::map<std::int64_t, std::string> made;
    auto it = made.find(bytes);
    if (it == made.end()) it = made.emplace(bytes, skills_document(static_cast<std::size_t>(bytes))).first;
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

// The heap bytes one call of `f` holds at its peak, beyond what was held before it.
template <class F>
std::size_t peak_bytes(F&& f) {
    const std::size_t before = g_live;
    g_peak = before;
    f();
    return g_peak - before;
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
    for (std::int64_t bytes : {20'000, 200'000, 1'800'000, 20'000'000}) b->Arg(bytes);
    b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_ValueTree)->Apply(sizes);
BENCHMARK(BM_Buffered)->Apply(sizes);
BENCHMARK(BM_Nlohmann)->Apply(sizes);

BENCHMARK_MAIN();
