// Reading a few thousand small records through their field tables, beside Python's json.loads of the
// same bytes measured in the same run. `python_ratio` is Python's time per document over ours (above
// 1: we are faster), although json.loads only builds dictionaries while we also check every field
// against its record's rules.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "ostrel-core/json/codec.hpp"
#include "ostrel-core/json/document.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/json/writer.hpp"
#include "python_reference.hpp"

namespace json = ostrel::core::json;

namespace {

constexpr int kRecords = 4000;

// Records shaped like the model's window placements and document sources, with tables of their own.
struct App {
    std::string binding_id;
    std::string display_name;
};
struct Placement {
    App app;
    std::uint8_t monitor = 0;
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    bool maximized = false;
};
struct Input {};
struct Fixed {
    std::string path;
};
using Source = std::variant<Input, Fixed>;
struct Document {
    Source source;
    std::string title;
};

}  // namespace

namespace ostrel::core::json {
inline constexpr auto kBenchAppJson = record<App>("struct App", field<&App::binding_id>("binding_id"),
                                                  field<&App::display_name>("display_name"));
template <>
struct JsonCodec<App> : RecordCodec<kBenchAppJson> {};
inline constexpr auto kBenchPlacementJson = record<Placement>(
    "struct Placement", field<&Placement::app>("app"), field<&Placement::monitor>("monitor"),
    field<&Placement::x>("x"), field<&Placement::y>("y"), field<&Placement::width>("width"),
    field<&Placement::height>("height"), field<&Placement::maximized>("maximized"));
template <>
struct JsonCodec<Placement> : RecordCodec<kBenchPlacementJson> {};
inline constexpr auto kBenchFixedJson =
    record<Fixed>("struct variant Source::Fixed", field<&Fixed::path>("path"));
inline constexpr auto kBenchSourceJson = internally_tagged<Source>(
    "mode", "internally tagged enum Source", unit_variant("input", "unit variant Source::Input"),
    variant_body<RecordCodec<kBenchFixedJson>>("fixed"));
template <>
struct JsonCodec<Source> : InternallyTaggedCodec<kBenchSourceJson> {};
inline constexpr auto kBenchDocumentJson =
    record<Document>("struct Document", field<&Document::source>("source"), field<&Document::title>("title"));
template <>
struct JsonCodec<Document> : RecordCodec<kBenchDocumentJson> {};
}  // namespace ostrel::core::json

namespace {

// An array of placements in the object form, one in eight in the array form.
const std::string& placements_text() {
    static const std::string text = [] {
        json::JsonWriter w;
        w.begin_array();
        for (int i = 0; i < kRecords; ++i) {
            const std::string id = "app-" + std::to_string(i);
            if (i % 8 == 7) {
                w.begin_array()
                    .begin_array()
                    .string(id)
                    .string("Player \"" + std::to_string(i) + "\"")
                    .end_array();
                w.integer(i % 3)
                    .integer(-1920 + i)
                    .integer(0)
                    .integer(800)
                    .integer(600)
                    .boolean(false)
                    .end_array();
                continue;
            }
            w.begin_object();
            w.key("app")
                .begin_object()
                .key("binding_id")
                .string(id)
                .key("display_name")
                .string("Player")
                .end_object();
            w.key("monitor")
                .integer(i % 3)
                .key("x")
                .integer(-1920 + i)
                .key("y")
                .integer(i)
                .key("width")
                .integer(800);
            w.key("height").integer(600).key("maximized").boolean(i % 2 == 0);
            w.end_object();
        }
        w.end_array();
        return std::move(w).take();
    }();
    return text;
}

// An array of records holding a tagged union whose tag comes after its field, so it is buffered.
const std::string& documents_text() {
    static const std::string text = [] {
        json::JsonWriter w;
        w.begin_array();
        for (int i = 0; i < kRecords; ++i) {
            w.begin_object().key("source").begin_object();
            if (i % 4 == 0) {
                w.key("mode").string("input");
            } else {
                w.key("path")
                    .string("C:\\Docs\\report-" + std::to_string(i) + ".pdf")
                    .key("mode")
                    .string("fixed");
            }
            w.end_object().key("title").string("Report " + std::to_string(i)).end_object();
        }
        w.end_array();
        return std::move(w).take();
    }();
    return text;
}

template <class T>
void read_list(const std::string& text) {
    auto list = json::read_json_document<json::ListCodec<json::JsonCodec<T>>>(text);
    if (!list || list->size() != static_cast<std::size_t>(kRecords))
        std::abort();  // the bench's input always reads
    benchmark::DoNotOptimize(list);
}

void BM_ReadPlacementsFromText(benchmark::State& state) {
    const std::string& text = placements_text();
    run_against_python(state, text, "loads", [&] { read_list<Placement>(text); });
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ReadPlacementsThroughValueTree(benchmark::State& state) {
    const std::string& text = placements_text();
    run_against_python(state, text, "loads", [&] {
        auto tree = json::parse_json_value(text);
        auto list = json::ListCodec<json::JsonCodec<Placement>>::from_value(std::move(*tree));
        benchmark::DoNotOptimize(list);
    });
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ReadTaggedDocumentsFromText(benchmark::State& state) {
    const std::string& text = documents_text();
    run_against_python(state, text, "loads", [&] { read_list<Document>(text); });
    state.SetItemsProcessed(state.iterations() * kRecords);
}

}  // namespace

BENCHMARK(BM_ReadPlacementsFromText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPlacementsThroughValueTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadTaggedDocumentsFromText)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
