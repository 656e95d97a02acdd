// Exporting an activity log of 100,000 events as CSV and as pretty JSON into a file, streamed as the
// program writes it, beside the sqlite3 tool dumping the same rows as CSV from the same file in the
// same run. Our entries carry `sqlite3_ratio`
// (the tool's time per dump over ours; above 1: we are faster) and `peak_heap_MiB`, the most heap the
// export held at once (our allocations plus SQLite's own), and `heap_kept_MiB`, what it still held
// after; the tool's entry carries its peak RSS.
//
// The program's own path, `write_activity_log` (the reading connection, the partial file, the memory
// given back), runs in a process of its own: this program started again with `--write-activity-log
// LIBRARY FILE`, so its peak resident memory (`peak_rss_MiB`) is that of a process doing nothing else,
// as the tool's is. It stands beside the tool's peak resident memory dumping the same rows as CSV into
// a file; `rss_kept_MiB` is what the process held after the export beyond what it held before.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "codecs/log_sink.hpp"
#include "commands/files.hpp"
#include "ostrel-storage/events.hpp"

extern char** environ;

namespace storage = ostrel::storage;

// ---- Heap accounting: every operator new of this program, current and highest.

#include "counted_heap.hpp"
#include "process_status.hpp"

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

// The high-water mark of a running process's resident memory, in KiB; 0 once it has ended.
long resident_peak_kib(pid_t pid) { return ostrel::bench::process_status_kib(std::to_string(pid), "VmHWM"); }

// One run of a program with its standard output into `out`: its wall seconds, its peak resident memory
// in KiB, and what it printed on standard error. The peak is the process's own high-water mark, read
// while it runs (it only grows, so the last reading holds the peak but for the last moments): the
// figure wait4 gives would count this program's memory too, which the child's first image shared.
struct ChildRun {
    double seconds = 0;
    long peak_rss_kib = 0;
    int status = -1;
    std::string said;
};

ChildRun run_child(const std::vector<std::string>& args, const std::filesystem::path& out) {
    ChildRun run;
    int said[2];
    if (pipe2(said, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, said[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(said[1]);
    if (!started) {
        ::close(said[0]);
        return run;
    }
    ::fcntl(said[0], F_SETFL, O_NONBLOCK);
    int status = 0;
    char buffer[256];
    for (;;) {
        for (ssize_t n; (n = ::read(said[0], buffer, sizeof buffer)) > 0;)
            run.said.append(buffer, static_cast<std::size_t>(n));
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
        run.peak_rss_kib = std::max(run.peak_rss_kib, resident_peak_kib(pid));
        ::usleep(200);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (ssize_t n; (n = ::read(said[0], buffer, sizeof buffer)) > 0;)
        run.said.append(buffer, static_cast<std::size_t>(n));
    ::close(said[0]);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void BM_Sqlite3CliCsv(benchmark::State& state) {
    auto& library = Library::get();
    const auto file = library.dir / "sqlite3.csv";
    long peak = 0;
    double seconds = 0;
    for (auto _ : state) {
        const ChildRun run = run_child(
            {"sqlite3", "-readonly", "-csv", "-header", "-newline", "\n", library.path.string(), kCliQuery},
            file);
        if (run.status != 0) {
            state.SkipWithError("the sqlite3 tool did not run");
            return;
        }
        state.SetIterationTime(run.seconds);
        seconds += run.seconds;
        peak = std::max(peak, run.peak_rss_kib);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(file)));
    state.counters["child_peak_rss_MiB"] = static_cast<double>(peak) / 1024;
}

// The program's write_activity_log in a process of its own, into a file whose name picks the format.
void write_activity_log_child(benchmark::State& state, const char* file_name) {
    auto& library = Library::get();
    const auto file = library.dir / file_name;
    long peak = 0;
    double kept = 0;
    for (auto _ : state) {
        const ChildRun run =
            run_child({"/proc/self/exe", "--write-activity-log", library.path.string(), file.string()},
                      library.dir / "child.out");
        long before = 0;
        long after = 0;
        if (run.status != 0 || std::sscanf(run.said.c_str(), "%ld %ld", &before, &after) != 2) {
            state.SkipWithError(("the export did not run: " + run.said).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peak_rss_kib);
        kept = std::max(kept, static_cast<double>(after - before));
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024;
    state.counters["rss_kept_MiB"] = kept / 1024;
}

void BM_WriteActivityLogCsv(benchmark::State& state) { write_activity_log_child(state, "activity.csv"); }
void BM_WriteActivityLogJson(benchmark::State& state) { write_activity_log_child(state, "activity.json"); }

// ---- The child: the program's export of the activity log, and nothing else.

long resident_kib() { return ostrel::bench::process_status_kib("self", "VmRSS"); }

class NoLog final : public ostrel::desktop::LogSink {
public:
    void write_log_line(std::string_view target, std::string_view message) override {
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(target.size()), target.data(),
                     static_cast<int>(message.size()), message.data());
    }
};

// Says "RSS_BEFORE RSS_AFTER" (KiB) on standard error; 0 when the export was written.
int write_activity_log_here(const char* library, const char* file) {
    auto db = storage::open_database(library);
    if (!db) return 2;
    auto state = ostrel::desktop::new_app_state(std::move(*db), {});
    NoLog log;
    const long before = resident_kib();
    auto written = ostrel::desktop::commands::write_activity_log(*state, file, log);
    const long after = resident_kib();
    std::fprintf(stderr, "%ld %ld\n", before, after);
    return written && *written == static_cast<std::uint64_t>(kEvents) ? 0 : 1;
}

}  // namespace

BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportJson)->Unit(benchmark::kMillisecond);
// The work of these happens in a child process, so each run is timed over wall-clock time.
BENCHMARK(BM_WriteActivityLogCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_WriteActivityLogJson)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Sqlite3CliCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "--write-activity-log")
        return write_activity_log_here(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
