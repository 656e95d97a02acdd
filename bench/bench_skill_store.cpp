// The skills store on a library of 1,000 skills of 20 actions each: the library list and the load of
// one skill, beside the same statements run by the sqlite3 tool on the same file in the same run.
// `sqlite3_ratio` is the tool's time per operation over ours (above 1: we are faster). The tool only
// prints the rows; load_skill also reads every action back from its JSON and validates the skill.
// Both sides are timed in processor time (the tool's user and system time, our thread's), so that a
// machine busy with other work does not tip the ratio. Without the tool (apt install sqlite3) the
// entries say so in their label and carry no ratio.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-storage/database.hpp"
#include "ostrel-storage/skills.hpp"
#include "thread_time.hpp"

extern char** environ;

namespace {

namespace core = ostrel::core;
namespace storage = ostrel::storage;
namespace ct = core::testing;

constexpr int kSkills = 1000;
constexpr int kActionsPerSkill = 20;
// Statements per sqlite3 run: enough that starting the tool and opening the file is a small share,
// and that share is measured apart and taken off.
constexpr int kToolSummaryRuns = 100;
constexpr int kToolLoadRuns = 3000;

constexpr std::string_view kSummarySql =
    "SELECT s.id, s.name, s.icon_kind, s.icon_value, s.created_at, s.updated_at, "
    "(SELECT COUNT(*) FROM actions a WHERE a.skill_id = s.id), "
    "(SELECT a.action_type FROM (SELECT skill_id, action_type, params_json, position FROM actions "
    "UNION ALL SELECT skill_id, action_type, params_json, position FROM mode_off_actions) a "
    "WHERE a.skill_id = s.id AND a.action_type IN ('open_document', 'open_link', 'type_text') "
    "AND json_extract(a.params_json, '$.source.mode') = 'input' ORDER BY a.position LIMIT 1), s.kind, "
    "EXISTS(SELECT 1 FROM actions a WHERE a.skill_id = s.id AND a.action_type = 'compose'), "
    "EXISTS(SELECT 1 FROM actions a WHERE a.skill_id = s.id AND a.action_type = 'program_schedule') "
    "FROM skills s ORDER BY s.updated_at DESC;\n";
constexpr std::string_view kLoadSql =
    "SELECT name, icon_kind, icon_value, schema_version, kind FROM skills WHERE id = ?1;\n"
    "SELECT action_type, params_json FROM actions WHERE skill_id = ?1 ORDER BY position;\n"
    "SELECT action_type, params_json FROM mode_off_actions WHERE skill_id = ?1 ORDER BY position;\n";

core::Uuid skill_id(int n) {
    core::Uuid id;
    id.bytes[6] = 0x40;
    id.bytes[8] = 0x80;
    id.bytes[14] = static_cast<std::uint8_t>(n >> 8);
    id.bytes[15] = static_cast<std::uint8_t>(n);
    return id;
}

// A version 6 skill of 20 everyday actions; every third one takes a document as its run input.
core::Skill library_skill(int n) {
    core::Skill skill;
    skill.schema_version = 6;
    skill.id = skill_id(n);
    skill.name = "Morning routine " + std::to_string(n);
    skill.icon = {core::IconKind::Builtin, "sun"};
    for (int i = 0; i < kActionsPerSkill; ++i) {
        switch (i % 5) {
            case 0:
                skill.actions.push_back(ct::open_web("https://example.com/news/" + std::to_string(i)));
                break;
            case 1:
                skill.actions.push_back(ct::copy_text("Good morning, team " + std::to_string(n)));
                break;
            case 2:
                skill.actions.push_back(ct::set_volume(static_cast<std::uint8_t>(i), "speakers"));
                break;
            case 3:
                skill.actions.push_back(ct::open_app("binding-" + std::to_string(i), "Editor"));
                break;
            default:
                skill.actions.push_back(core::action::Notify{{"Reminder", "Stand up and stretch"}});
                break;
        }
    }
    if (n % 3 == 0) skill.actions[10] = ct::document_input();
    return skill;
}

struct Library {
    std::filesystem::path folder;
    std::filesystem::path file;
    storage::Database db;
};

storage::Database open_library(const std::filesystem::path& file) {
    auto db = storage::open_database(file);
    if (!db) {
        std::fprintf(stderr, "open: %s\n", db.error().debug().c_str());
        std::abort();
    }
    return std::move(*db);
}

bool library_made = false;

Library& library() {
    static Library lib = [] {
        library_made = true;
        const auto folder =
            std::filesystem::temp_directory_path() / ("ostrel-bench-skills-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const auto file = folder / "ostrel.db";
        storage::Database db = open_library(file);
        auto tx = db.begin();
        for (int n = 0; n < kSkills && tx; ++n) {
            if (auto saved = storage::upsert_skill_rows(*tx, library_skill(n)); !saved) {
                std::fprintf(stderr, "save: %s\n", saved.error().debug().c_str());
                std::abort();
            }
        }
        if (!tx || !tx->commit()) std::abort();
        return Library{folder, file, std::move(db)};
    }();
    return lib;
}

// Processor seconds of one run of the sqlite3 tool on the library with `script` on its standard input
// and its output thrown away; started without a shell. 0 when the tool did not run.
double tool_seconds(const std::string& script) {
    const auto script_path = library().folder / "script.sql";
    std::ofstream(script_path, std::ios::binary) << script;
    const std::string database = library().file.string();
    char* argv[] = {const_cast<char*>("sqlite3"), const_cast<char*>(database.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, script_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    rusage usage{};
    const bool started = posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (started) wait4(pid, &status, 0, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    const double spent = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return started && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? spent : 0;
}

// The tool's seconds per operation: `runs` operations in one run, less a run that only opens the file.
double tool_seconds_per_operation(const std::string& one_operation, int runs) {
    std::string script;
    for (int i = 0; i < runs; ++i) script += one_operation;
    const double opening = tool_seconds("SELECT 1;\n");
    const double total = tool_seconds(script);
    return total > opening ? (total - opening) / runs : 0;
}

template <class F>
void run_against_tool(benchmark::State& state, double tool, F&& work) {
    const auto start = ostrel::bench::thread_time();
    for (auto _ : state) work();
    const double ours = std::chrono::duration<double>(ostrel::bench::thread_time() - start).count() /
                        static_cast<double>(state.iterations());
    if (tool <= 0) {
        state.SetLabel("NO REFERENCE: the sqlite3 tool did not run (is it installed?)");
        return;
    }
    state.counters["sqlite3_ratio"] = ours > 0 ? tool / ours : 0;
    state.counters["sqlite3_us"] = tool * 1e6;
}

void BM_LoadSkillSummaries(benchmark::State& state) {
    Library& lib = library();
    const double tool = tool_seconds_per_operation(std::string(kSummarySql), kToolSummaryRuns);
    run_against_tool(state, tool, [&] {
        auto summaries = storage::load_skill_summaries(lib.db);
        if (!summaries || summaries->size() != kSkills) state.SkipWithError("summaries");
        benchmark::DoNotOptimize(summaries);
    });
}

void BM_LoadSkill(benchmark::State& state) {
    Library& lib = library();
    // The tool reads one skill after another, each id written into the statements as a literal (its
    // `.parameter set` would write a temporary table on every skill, slowing the tool, not us).
    std::string operations;
    for (int i = 0; i < kToolLoadRuns; ++i) {
        std::string statements(kLoadSql);
        const std::string literal = "'" + core::to_string(skill_id(i % kSkills)) + "'";
        for (std::size_t at; (at = statements.find("?1")) != std::string::npos;)
            statements.replace(at, 2, literal);
        operations += statements;
    }
    const double tool = tool_seconds_per_operation(operations, 1) / kToolLoadRuns;
    int n = 0;
    run_against_tool(state, tool, [&] {
        auto skill = storage::load_skill(lib.db, skill_id(n));
        if (!skill || !*skill || (*skill)->actions.size() != kActionsPerSkill) state.SkipWithError("load");
        benchmark::DoNotOptimize(skill);
        n = (n + 1) % kSkills;
    });
}

}  // namespace

BENCHMARK(BM_LoadSkillSummaries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSkill)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    if (library_made) std::filesystem::remove_all(library().folder, ignored);
    return 0;
}
