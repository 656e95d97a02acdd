// The log line, where it goes, what it never does, and many writers at once.
#include "process/log.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "app/testing/app_testing.hpp"

namespace ostrel::desktop {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

class SetClock final : public core::Clock {
public:
    explicit SetClock(std::int64_t ms) : ms_(ms) {}
    std::int64_t wall_ms() const override { return ms_; }
    std::chrono::steady_clock::time_point now() const override { return {}; }

private:
    std::int64_t ms_;
};

core::EnvironmentLookup environment(std::map<std::string, std::string, std::less<>> values) {
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogLine, TheTimeTheTargetAndTheMessageUnchanged) {
    struct Case {
        std::int64_t ms;
        std::string_view target;
        std::string_view message;
        std::string_view line;
    };
    const Case cases[] = {
        {1'700'000'000'123, "startup", "KESTOVAN 1.3.2 ready",
         "1700000000123 [startup] KESTOVAN 1.3.2 ready\n"},
        {-5, "startup", "before 1970", "0 [startup] before 1970\n"},  // a clock set before the epoch
        {7, "home", "", "7 [home] \n"},
        {7, "locale", "저장소를 사용할 수 없습니다", "7 [locale] 저장소를 사용할 수 없습니다\n"},
        {7, "runtime", "two\nlines", "7 [runtime] two\nlines\n"},  // written as it is
    };
    for (const auto& c : cases) EXPECT_EQ(format_log_line(c.ms, c.target, c.message), c.line) << c.message;
}

TEST(LogLine, ThePathFollowsTheApplicationDataFolder) {
    EXPECT_EQ(log_file_path(environment({{"APPDATA", "/r"}, {"XDG_DATA_HOME", "/x"}})),
              fs::path("/r/com.ostrel.desktop/ostrel.log"));
    // Elsewhere than on Windows an unset APPDATA falls back to the XDG data folder, then to HOME's.
    EXPECT_EQ(log_file_path(environment({{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}})),
              fs::path("/x/com.ostrel.desktop/ostrel.log"));
    EXPECT_EQ(log_file_path(environment({{"HOME", "/h"}})),
              fs::path("/h/.local/share/com.ostrel.desktop/ostrel.log"));
    EXPECT_EQ(log_file_path(environment({})), std::nullopt);
}

TEST(LogFile, AppendsCreatesTheFileButNeverTheFolder) {
    ScratchFolder scratch;
    const auto env = environment({{"APPDATA", scratch.path().string()}});
    const fs::path folder = scratch.path() / "com.ostrel.desktop";
    const fs::path file = folder / "ostrel.log";
    const SetClock clock(42);

    // Before start-up has made the folder the entry is lost, and nothing is made.
    write_log_line(env, clock, "startup", "lost");
    EXPECT_FALSE(fs::exists(folder));
    // Without any application-data folder nothing happens at all.
    write_log_line(environment({}), clock, "startup", "nowhere");

    fs::create_directory(folder);
    write_log_line(env, clock, "startup", "first");
    write_log_line(env, clock, "home", "not made: window main exists");
    EXPECT_EQ(read_all(file), "42 [startup] first\n42 [home] not made: window main exists\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A reader holding the file open does not keep entries out; a deleted file comes back.
    {
        std::ifstream reader(file);
        write_log_line(env, clock, "panel", "wanted=true visible=false -> show=true");
    }
    EXPECT_TRUE(read_all(file).ends_with("\n42 [panel] wanted=true visible=false -> show=true\n"));
    fs::remove(file);
    write_log_line(env, clock, "startup", "again");
    EXPECT_EQ(read_all(file), "42 [startup] again\n");
    // A folder in the place of the file: the entry is dropped, nothing breaks.
    fs::remove(file);
    fs::create_directory(file);
    write_log_line(env, clock, "startup", "dropped");
    EXPECT_TRUE(fs::is_directory(file));
}

TEST(LogFile, LinesFromManyThreadsStayWhole) {
    ScratchFolder scratch;
    const auto env = environment({{"APPDATA", scratch.path().string()}});
    fs::create_directory(scratch.path() / "com.ostrel.desktop");
    const SetClock clock(1'700'000'000'000);
    constexpr int kThreads = 8;
    constexpr int kEntries = 400;
    // Messages of many lengths, some longer than a pipe's atomic write, so a split line would show.
    auto message = [](int thread, int entry) {
        return "thread " + std::to_string(thread) + " entry " + std::to_string(entry) + " " +
               std::string(static_cast<std::size_t>((entry * 37) % 6000), static_cast<char>('a' + thread));
    };
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&, t] {
            for (int e = 0; e < kEntries; ++e) write_log_line(env, clock, "runtime", message(t, e));
        });
    }
    for (auto& w : writers) w.join();

    std::set<std::string> expected;
    for (int t = 0; t < kThreads; ++t)
        for (int e = 0; e < kEntries; ++e) expected.insert("1700000000000 [runtime] " + message(t, e));
    std::ifstream in(scratch.path() / "com.ostrel.desktop" / "ostrel.log");
    for (std::string line; std::getline(in, line);) {
        ASSERT_EQ(expected.erase(line), 1u) << "a broken line of " << line.size() << " bytes";
    }
    EXPECT_TRUE(expected.empty()) << expected.size() << " entries lost";
}

}  // namespace
}  // namespace ostrel::desktop
