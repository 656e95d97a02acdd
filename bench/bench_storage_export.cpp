// Exporting an activity log of 100,000 events as CSV and as pretty JSON into a file, streamed as the
// program writes it, beside the sqlite3 tool dumping the same rows as CSV from the same file in the
// same run. Our entries carry `sqlite3_ratio`
// (the tool's time per dump over ours; above 1: we are faster) and `peak_heap_MiB`, the most heap the
// export held at once (our allocations plus SQLite's own), and `heap_kept_MiB`, what it still held
// after; the tool's entry carries its peak RSS.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>

#include "ostrel-storage/events.hpp"

namespace storage = ostrel::storage;

// ---- Heap accounting: every operator new of this program, current and highest.

#include "counted_heap.hpp"

namespace {

constexpr int kEvents = 100'000;
constexpr const char* kCliQuery =
    "SELECT id, skill_id, event_type, at FROM execution_events ORDER BY at ASC, id ASC";

// A library holding the log: events of 500 skills, a tenth without a skill, run events with a payload.
struct Library {
    std::filesystem::path dir;
    std::filesystem::path path;
    storage::Database db;

    static Library& get() {
        static Library library = make();
        return library;
    }

    static Library make() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ostrel-bench-export-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::filesystem::path dir = pattern;
        auto path = dir / "ostrel.db";
        auto db = storage::open_database(path);
        if (!db) std::abort();
        auto tx = db->begin();
        auto insert = db->prepare(
            "INSERT INTO execution_events (skill_id, event_type, at, payload_json) VALUES (?1, ?2, ?3, ?4)");
        if (!tx || !insert) std::abort();
        char skill[37];
        for (int i = 0; i < kEvents; ++i) {
            std::snprintf(skill, sizeof skill, "b10d0000-0000-4000-8000-%012d", i % 500);
            const auto type = static_cast<storage::ExecutionEventType>(i % 6);
            insert->reset();
            if (i % 10 == 0)
                insert->bind_null(1);
            else
                insert->bind(1, std::string_view{skill});
            insert->bind(2, ostrel::core::name_of(type)).bind(3, std::int64_t{1'700'000'000'000} + i / 3);
            if (type == storage::ExecutionEventType::SkillRun) {
                insert->bind(
                    4, "{\"skill_id\":\"" + std::string{skill} +
                           "\",\"ok\":true,\"message\":\"실행을 마쳤습니다 \\\"3/3\\\"\",\"actions\":3}");
            } else {
                insert->bind_null(4);
            }
            if (!insert->run()) std::abort();
        }
        if (!tx->commit()) std::abort();
        return Library{dir, path, std::move(*db)};
    }

    ~Library() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// The sqlite3 tool's CSV dump of the same rows, with our header and line ends.
std::string cli_dump(const std::filesystem::path& db) {
    const std::string command =
        "sqlite3 -readonly -csv -header -newline '\n' '" + db.string() + "' '" + kCliQuery + "'";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

double seconds_per_cli_dump() {
    static const double seconds = [] {
        const auto& library = Library::get();
        constexpr int kRuns = 5;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRuns; ++i) benchmark::DoNotOptimize(cli_dump(library.path));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
    }();
    return seconds;
}

// The export as the program writes it: streamed into a file beside the library.
void export_log(benchmark::State& state, storage::ExportFormat format) {
    auto& library = Library::get();
    const double cli = seconds_per_cli_dump();
    const auto file = library.dir / "export.out";
    std::size_t bytes = 0;
    std::size_t peak = 0;
    std::size_t kept = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const std::size_t before = g_heap_now.load();
        g_heap_peak.store(before);
        sqlite3_memory_highwater(1);
        FILE* out = std::fopen(file.c_str(), "wb");
        if (!out) {
            state.SkipWithError("could not open the export file");
            return;
        }
        bytes = 0;
        auto written = storage::stream_execution_events(library.db, format, [&](std::string_view piece) {
            bytes += piece.size();
            return std::fwrite(piece.data(), 1, piece.size(), out) == piece.size();
        });
        std::fclose(out);
        if (!written || !*written) {
            state.SkipWithError(written ? "the write failed" : written.error().debug().c_str());
            return;
        }
        peak = std::max(peak,
                        g_heap_peak.load() - before + static_cast<std::size_t>(sqlite3_memory_highwater(0)));
        kept = std::max(kept, g_heap_now.load() - before);
    }
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["peak_heap_MiB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["heap_kept_MiB"] = static_cast<double>(kept) / (1 << 20);
    state.counters["sqlite3_ratio"] = ours > 0 ? cli / ours : 0;
    state.counters["sqlite3_ms"] = cli * 1e3;
}

void BM_ExportCsv(benchmark::State& state) {
    // The reference writes the same text; a difference would make the comparison meaningless.
    auto& library = Library::get();
    auto ours = storage::export_execution_events(library.db, storage::ExportFormat::Csv);
    state.counters["same_text_as_sqlite3"] = ours && *ours == cli_dump(library.path) ? 1 : 0;
    export_log(state, storage::ExportFormat::Csv);
}

void BM_ExportJson(benchmark::State& state) { export_log(state, storage::ExportFormat::Json); }

void BM_Sqlite3CliCsv(benchmark::State& state) {
    auto& library = Library::get();
    std::size_t bytes = 0;
    for (auto _ : state) bytes = cli_dump(library.path).size();
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["child_peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

}  // namespace

BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportJson)->Unit(benchmark::kMillisecond);
// The work happens in the child process, so its rate is taken over wall-clock time.
BENCHMARK(BM_Sqlite3CliCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
