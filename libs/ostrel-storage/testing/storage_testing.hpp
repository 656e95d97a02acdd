#pragma once
// Test support for the storage tests: temporary folders, the fixture files, a settable clock, counted
// UUIDs, and running other programs (the sqlite3 tool, this test program as a second process).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ostrel-core/support/clock.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::storage::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// testdata/storage/<name>
std::filesystem::path fixture_path(std::string_view name);
// A private copy of a fixture, so that opening it (which migrates and turns on WAL) leaves the original.
std::filesystem::path copy_fixture(const TempDir& dir, std::string_view name);
std::string read_file(const std::filesystem::path& path);

class ManualClock final : public core::Clock {
public:
    explicit ManualClock(std::int64_t ms = 1'700'000'000'000) : ms_(ms) {}
    std::int64_t wall_ms() const override { return ms_; }
    std::chrono::steady_clock::time_point now() const override {
        return std::chrono::steady_clock::time_point{std::chrono::milliseconds{ms_}};
    }
    void set(std::int64_t ms) { ms_ = ms; }
    void advance(std::int64_t ms) { ms_ += ms; }

private:
    std::int64_t ms_;
};

// 00000000-0000-4000-8000-000000000001, …002, …
class CountingUuids final : public core::UuidSource {
public:
    core::Uuid new_v4() override;

private:
    std::uint64_t next_ = 1;
};

// The value of a result that must succeed; a failure fails the test and gives a default value.
template <class T>
T ok(StorageResult<T> result) {
    if (!result) {
        ADD_FAILURE() << result.error().debug();
        return T{};
    }
    return std::move(*result);
}

// Opens a library at `path` with the given clock (and counted UUIDs, shared by every library opened
// so, or the given source); fails the test on error.
Database open_or_fail(const std::filesystem::path& path, const core::Clock& clock);
Database open_or_fail(const std::filesystem::path& path, const core::Clock& clock, core::UuidSource& uuids);

// The kind of a result that must fail; a success fails the test.
template <class T>
StorageErrorKind kind_of(const StorageResult<T>& result) {
    EXPECT_FALSE(result);
    return result ? StorageErrorKind::InvalidSkill : result.error().kind();
}

struct ProgramResult {
    int exit_status = -1;  // -1 when it did not exit normally
    std::string output;    // standard output
};

// The sqlite3 tool on `database` with a script on its standard input.
ProgramResult run_sqlite3(const std::filesystem::path& database, std::string_view script);

// A program started with its standard input held open: it runs until it reads from it, and
// release() lets it go on (end of input). finish() waits and collects what it wrote.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env);
    Child(Child&& other) noexcept;
    ~Child();
    void release();
    ProgramResult finish();

private:
#ifdef _WIN32
    void* process_ = nullptr;  // HANDLEs
    void* input_ = nullptr;
    void* output_ = nullptr;
#else
    int pid_ = -1;
    int input_fd_ = -1;
    int output_fd_ = -1;
#endif
};

// The path of this test program, to start it again as a second process.
std::filesystem::path self_executable();

}  // namespace ostrel::storage::testing
