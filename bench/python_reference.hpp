#pragma once
// Python's json module (its C parts) doing the same work on the same bytes, measured in the same run
// in a loop of its own, so each of our figures stands beside a reference; or, through PythonRounds,
// in rounds asked for between ours, so both are measured at the same moments.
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

namespace {

// Python's seconds per operation ("loads" or "dumps") on the text, measured in a loop of its own in
// its own processor time, so other work on the machine does not count as Python's.
double python_seconds(const std::string& text, const std::string& op) {
    static std::map<std::pair<std::string, std::string>, double> cache;
    auto key = std::make_pair(text.substr(0, 64) + std::to_string(text.size()), op);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const auto path = std::filesystem::temp_directory_path() /
                      ("ostrel-bench-json-" + std::to_string(text.size()) + ".json");
    std::ofstream(path, std::ios::binary) << text;
    const std::string script =
        "import json,sys,time\n"
        "data=open(sys.argv[1],'rb').read().decode()\n"
        "obj=json.loads(data)\n"
        "op=sys.argv[2]\n"
        "f=(lambda: json.loads(data)) if op=='loads' else (lambda: "
        "json.dumps(obj,ensure_ascii=False,separators=(',',':')))\n"
        "n=0\nt0=time.process_time()\n"
        "while True:\n"
        "    f(); n+=1\n"
        "    t=time.process_time()-t0\n"
        "    if t>0.5 and n>=5: break\n"
        "print(t/n)\n";
    // Started without a shell, each argument as one argument; its one line of output read back.
    const std::string path_text = path.string();
    char* argv[] = {const_cast<char*>("python3"),      const_cast<char*>("-c"),
                    const_cast<char*>(script.c_str()), const_cast<char*>(path_text.c_str()),
                    const_cast<char*>(op.c_str()),     nullptr};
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
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
            out.append(buf, static_cast<std::size_t>(n));
        close(fds[0]);
        if (started) waitpid(pid, nullptr, 0);
        seconds = std::strtod(out.c_str(), nullptr);
    }
    std::filesystem::remove(path);
    cache[key] = seconds;
    return seconds;
}

// A Python child reading one text with json.loads in rounds this program asks for: each round parses
// the text a given number of times and answers with its own processor time per parse
// (time.process_time), so the rounds can sit between ours and neither counts the other's waiting.
class PythonRounds {
public:
    explicit PythonRounds(const std::string& text)
        : path_(std::filesystem::temp_directory_path() /
                ("ostrel-bench-json-rounds-" + std::to_string(getpid()) + "-" + std::to_string(text.size()) +
                 ".json")) {
        std::ofstream(path_, std::ios::binary) << text;
        static const std::string script =
            "import json,sys,time\n"
            "data=open(sys.argv[1],'rb').read().decode()\n"
            "json.loads(data)\n"
            "for line in sys.stdin:\n"
            "    n=int(line)\n"
            "    t0=time.process_time()\n"
            "    for _ in range(n): json.loads(data)\n"
            "    print((time.process_time()-t0)/n,flush=True)\n";
        const std::string path_text = path_.string();
        char* argv[] = {const_cast<char*>("python3"), const_cast<char*>("-c"),
                        const_cast<char*>(script.c_str()), const_cast<char*>(path_text.c_str()), nullptr};
        int to_child[2];
        int from_child[2];
        if (pipe(to_child) != 0 || pipe(from_child) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, to_child[1]);
        posix_spawn_file_actions_addclose(&actions, from_child[0]);
        const bool started = posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(to_child[0]);
        close(from_child[1]);
        to_ = to_child[1];
        from_ = from_child[0];
        if (!started) pid_ = 0;
    }
    ~PythonRounds() {
        if (to_ >= 0) close(to_);
        if (from_ >= 0) close(from_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        std::filesystem::remove(path_);
    }
    PythonRounds(const PythonRounds&) = delete;

    // One round of `parses` parses: Python's processor seconds per parse, 0 when it did not answer.
    double round(int parses) {
        if (pid_ <= 0) return 0;
        const std::string line = std::to_string(parses) + "\n";
        if (write(to_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 0;
        std::string out;
        char c = 0;
        while (read(from_, &c, 1) == 1 && c != '\n') out += c;
        return std::strtod(out.c_str(), nullptr);
    }

private:
    std::filesystem::path path_;
    pid_t pid_ = 0;
    int to_ = -1;
    int from_ = -1;
};

template <class F>
void run_against_python(benchmark::State& state, const std::string& text, const std::string& op, F&& work) {
    const double python = python_seconds(text, op);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) work();
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["python_ratio"] = python > 0 && ours > 0 ? python / ours : 0;
    state.counters["python_us"] = python * 1e6;
}

}  // namespace
