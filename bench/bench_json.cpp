// Reading and writing JSON through the module, each beside Python's json module (its C parts) doing
// the same work on the same bytes in the same run. Each of our entries carries `python_ratio`:
// Python's time per operation over ours (above 1: we are faster).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

extern char** environ;

#include "ostrel-core/json/buffered.hpp"
#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/json/writer.hpp"

namespace json = ostrel::core::json;

namespace {

// An array of skill-like objects, about 1 MB: texts with and without escapes, Korean text, integers.
const std::string& large_document() {
    static const std::string text = [] {
        json::JsonWriter w;
        w.begin_array();
        for (int i = 0; w.text().size() < 1'000'000; ++i) {
            w.begin_object();
            w.key("schema_version").integer(6);
            w.key("id").string("b10d0000-0000-4000-8000-0000000" + std::to_string(10000 + i));
            w.key("name").string("음소거 / 해제 " + std::to_string(i));
            w.key("icon").begin_object().key("kind").string("builtin").key("value").string("volume-x").end_object();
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
            w.key("target").begin_object().key("binding_id").string("app-" + std::to_string(i)).key("display_name").string("Player").end_object();
            w.key("preset").string("left_half").key("monitor").integer(i % 3).key("x").integer(-1920).end_object().end_object();
            w.end_array();
            w.end_object();
        }
        w.end_array();
        return std::move(w).take();
    }();
    return text;
}

// A command's argument object, as pages send them.
const std::string kSmallArguments =
    R"({"id":"67e55044-10b1-426f-9247-bb680e5fe0c8","x":-1920,"y":0,"width":800,"height":600,"monitor":1,"name":"Player","maximized":false})";

// Python's seconds per operation ("loads" or "dumps") on the text, measured in a loop of its own.
double python_seconds(const std::string& text, const std::string& op) {
    static std::map<std::pair<std::string, std::string>, double> cache;
    auto key = std::make_pair(text.substr(0, 64) + std::to_string(text.size()), op);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const auto path = std::filesystem::temp_directory_path() / ("ostrel-bench-json-" + std::to_string(text.size()) + ".json");
    std::ofstream(path, std::ios::binary) << text;
    const std::string script =
        "import json,sys,time\n"
        "data=open(sys.argv[1],'rb').read().decode()\n"
        "obj=json.loads(data)\n"
        "op=sys.argv[2]\n"
        "f=(lambda: json.loads(data)) if op=='loads' else (lambda: json.dumps(obj,ensure_ascii=False,separators=(',',':')))\n"
        "n=0\nt0=time.perf_counter()\n"
        "while True:\n"
        "    f(); n+=1\n"
        "    t=time.perf_counter()-t0\n"
        "    if t>0.5 and n>=5: break\n"
        "print(t/n)\n";
    // Started without a shell, each argument as one argument; its one line of output read back.
    const std::string path_text = path.string();
    char* argv[] = {const_cast<char*>("python3"), const_cast<char*>("-c"), const_cast<char*>(script.c_str()),
                    const_cast<char*>(path_text.c_str()), const_cast<char*>(op.c_str()), nullptr};
    int fds[2];
    double seconds = 0;
    if (pipe(fds) == 0) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        pid_t pid = 0;
        const bool started = posix_spawnp(&pid, "python3", &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string out;
        char buf[256];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
        close(fds[0]);
        if (started) waitpid(pid, nullptr, 0);
        seconds = std::strtod(out.c_str(), nullptr);
    }
    std::filesystem::remove(path);
    cache[key] = seconds;
    return seconds;
}

template <class F>
void run_against_python(benchmark::State& state, const std::string& text, const std::string& op, F&& work) {
    const double python = python_seconds(text, op);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) work();
    const double ours =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["python_ratio"] = python > 0 && ours > 0 ? python / ours : 0;
    state.counters["python_us"] = python * 1e6;
}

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
    run_against_python(state, kSmallArguments, "dumps", [&] { benchmark::DoNotOptimize(json::to_compact_json(*tree)); });
}

}  // namespace

BENCHMARK(BM_ReadLargeIntoValueTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLargeBuffered)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLargePullSkip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteLargeCompact)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSmallArguments);
BENCHMARK(BM_WriteSmallArguments);

BENCHMARK_MAIN();
