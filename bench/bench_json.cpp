// Reading and writing JSON through the module, each beside Python's json module (its C parts) doing
// the same work on the same bytes in the same run. Each of our entries carries `python_ratio`:
// Python's time per operation over ours (above 1: we are faster).
#include <benchmark/benchmark.h>

#include <string>

#include "ostrel-core/json/buffered.hpp"
#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/json/writer.hpp"
#include "python_reference.hpp"
#include "skills_document.hpp"

namespace json = ostrel::core::json;

namespace {

// An array of skill-like objects, about 1 MB.
const std::string& large_document() {
    static const std::string text = skills_document(1'000'000);
    return text;
}

// A command's argument object, as pages send them.
const std::string kSmallArguments =
    R"({"id":"67e55044-10b1-426f-9247-bb680e5fe0c8","x":-1920,"y":0,"width":800,"height":600,"monitor":1,"name":"Player","maximized":false})";

void BM_ReadLargeIntoValueTree(benchmark::State& state) {
    const std::string& text = large_document();
    run_against_python(state, text, "loads", [&] { benchmark::DoNotOptimize(json::parse_json_value(text)); });
}

void BM_ReadLargeBuffered(benchmark::State& state) {
    const std::string& text = large_document();
    run_against_python(state, text, "loads", [&] {
        json::TextReader reader(text);
        benchmark::DoNotOptimize(json::buffer_any_json_value(reader));
    });
}

void BM_ReadLargePullSkip(benchmark::State& state) {
    const std::string& text = large_document();
    run_against_python(state, text, "loads", [&] {
        json::TextReader reader(text);
        benchmark::DoNotOptimize(reader.skip_value());
    });
}

void BM_WriteLargeCompact(benchmark::State& state) {
    const std::string& text = large_document();
    const auto tree = json::parse_json_value(text);
    run_against_python(state, text, "dumps", [&] { benchmark::DoNotOptimize(json::to_compact_json(*tree)); });
}

void BM_ReadSmallArguments(benchmark::State& state) {
    run_against_python(state, kSmallArguments, "loads",
                       [&] { benchmark::DoNotOptimize(json::parse_json_value(kSmallArguments)); });
}

void BM_WriteSmallArguments(benchmark::State& state) {
    const auto tree = json::parse_json_value(kSmallArguments);
    run_against_python(state, kSmallArguments, "dumps",
                       [&] { benchmark::DoNotOptimize(json::to_compact_json(*tree)); });
}

}  // namespace

BENCHMARK(BM_ReadLargeIntoValueTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLargeBuffered)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLargePullSkip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteLargeCompact)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSmallArguments);
BENCHMARK(BM_WriteSmallArguments);

BENCHMARK_MAIN();
