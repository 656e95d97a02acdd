/*
 * Gives tests a throwaway folder, fixture copies, whole-file reads, predictable UUIDs and an
 * opened database. A TempDir deletes its folder with all contents when destroyed, so declare it
 * before a database that lives inside it.
 */
#include "ostrel-storage/testing/storage_testing.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>
#include "test_paths.hpp"

#include "ostrel-core/support/temp_folder.hpp"

namespace ostrel::storage::testing {

TempDir::TempDir() : path_(core::new_temp_folder("ostrel-storage-")) {}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path fixture_path(std::string_view name) {
    return std::filesystem::path{OSTREL_TESTDATA_DIR} / "storage" / name;
}

std::filesystem::path copy_fixture(const TempDir& dir, std::string_view name) {
    auto target = dir / name;
    std::filesystem::copy_file(fixture_path(name), target, std::filesystem::copy_options::overwrite_existing);
    return target;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in{path, std::ios::binary};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

core::Uuid CountingUuids::new_v4() {
    core::Uuid uuid;
    std::uint64_t n = next_++;
    // Stores the counter big-endian in the last eight bytes: 258 gives 1 in byte 14 and 2 in byte
    // 15. The version and variant bytes are set afterwards and overwrite what stands there.
    for (int i = 0; i < 8; ++i) uuid.bytes[15 - i] = static_cast<std::uint8_t>(n >> (8 * i));
    uuid.bytes[6] = 0x40;
    uuid.bytes[8] = 0x80;
    return uuid;
}

Database open_or_fail(const std::filesystem::path& path, const core::Clock& clock) {
    static CountingUuids uuids;
    return open_or_fail(path, clock, uuids);
}

Database open_or_fail(const std::filesystem::path& path, const core::Clock& clock, core::UuidSource& uuids) {
    auto db = open_database(path, DatabaseOptions{&clock, &uuids});
    if (!db) {
        ADD_FAILURE() << "open " << path << ": " << db.error().debug();
        // There is no database to return, so the whole test program stops.
        std::abort();
    }
    return std::move(*db);
}

}  // namespace ostrel::storage::testing
