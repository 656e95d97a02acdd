/*
 * Pins the exact texts and accessors of StorageError. A table of cases runs through kind(),
 * display(), debug() and format(), and further tests fix which variants report a cause and which
 * accessor gives a non-null pointer. The expected texts are written out in full, so a change to a
 * sentence or to the debug layout has to be made here as well.
 */
#include "ostrel-storage/error.hpp"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace ostrel::storage {
namespace {

TEST(StorageError, DisplayAndDebugTextsOfEveryVariant) {
    // Holds one error beside the kind and both texts it must give.
    struct Case {
        StorageError error;
        StorageErrorKind kind;
        std::string display;
        std::string debug;
    };
    namespace ve = core::validation_error;
    const Case cases[] = {
        {StorageError::invalid_skill(ve::NameTooLong{81, 80}), StorageErrorKind::InvalidSkill,
         "skill name is too long (81 characters, limit 80)",
         "InvalidSkill(NameTooLong { len: 81, limit: 80 })"},
        {StorageError::invalid_skill(ve::InvalidSkillKind{}), StorageErrorKind::InvalidSkill,
         "Skill은 단일 동작만 담을 수 있습니다. 여러 동작과 끄기 동작은 Mode로 만들어 주세요",
         "InvalidSkill(InvalidSkillKind)"},
        {StorageError::invalid_skill(ve::UrlTooLong{2, 2049, 2048}), StorageErrorKind::InvalidSkill,
         "action 2 has a web address that is too long (2049, limit 2048)",
         "InvalidSkill(UrlTooLong { index: 2, len: 2049, limit: 2048 })"},
        {StorageError::invalid_skill(ve::TooManyActions{31, 30}), StorageErrorKind::InvalidSkill,
         "skill has too many actions (31, limit 30)",
         "InvalidSkill(TooManyActions { count: 31, limit: 30 })"},
        {StorageError::invalid_skill(ve::UnconfiguredAction{0}), StorageErrorKind::InvalidSkill,
         "action 0 has nothing chosen yet", "InvalidSkill(UnconfiguredAction { index: 0 })"},
        {StorageError::browser_unavailable(), StorageErrorKind::BrowserUnavailable,
         "브라우저 연결을 확인해 주세요", "BrowserUnavailable"},
        {StorageError::browser_queue_full(), StorageErrorKind::BrowserQueueFull,
         "브라우저 작업이 많습니다. 잠시 후 다시 실행하세요", "BrowserQueueFull"},
        {StorageError::invalid_browser_data(), StorageErrorKind::InvalidBrowserData,
         "브라우저 데이터를 안전하게 처리할 수 없습니다", "InvalidBrowserData"},
        {StorageError::invalid_quick_deck(), StorageErrorKind::InvalidQuickDeck,
         "바로 실행 목록을 저장할 수 없습니다", "InvalidQuickDeck"},
        {StorageError::sqlite(SQLITE_ERROR, "no such table: skills"), StorageErrorKind::Sqlite,
         "the local database could not be used",
         R"(Sqlite(SqliteError { code: 1 (SQLITE_ERROR), message: "no such table: skills" }))"},
        {StorageError::sqlite(SQLITE_BUSY_SNAPSHOT, "database is locked"), StorageErrorKind::Sqlite,
         "the local database could not be used",
         R"(Sqlite(SqliteError { code: 517 (SQLITE_BUSY), message: "database is locked" }))"},
        // A terminal escape or a stray byte in a message stays out of the log line.
        {StorageError::sqlite(SQLITE_ERROR, "near \"\x1b[2J\xff\": syntax error"), StorageErrorKind::Sqlite,
         "the local database could not be used",
         R"(Sqlite(SqliteError { code: 1 (SQLITE_ERROR), message: "near \"\u{1b}[2J\u{fffd}\": syntax error" }))"},
        {StorageError::corrupt(core::json::JsonReadError{"expected value", 1, 1}), StorageErrorKind::Corrupt,
         "a stored skill could not be read back",
         R"(Corrupt(JsonReadError { message: "expected value", line: 1, column: 1 }))"},
        {StorageError::corrupt(core::json::JsonReadError{"unknown field `x`\n\"q\"", 0, 0}),
         StorageErrorKind::Corrupt, "a stored skill could not be read back",
         R"(Corrupt(JsonReadError { message: "unknown field `x`\n\"q\"", line: 0, column: 0 }))"},
        {StorageError::unsupported_database_version(10, 9), StorageErrorKind::UnsupportedDatabaseVersion,
         "this library was created by a newer version of KESTOVAN (format 10, this build understands 9)",
         "UnsupportedDatabaseVersion { found: 10, supported: 9 }"},
        {StorageError::unsupported_database_version(4294967295u, 9),
         StorageErrorKind::UnsupportedDatabaseVersion,
         "this library was created by a newer version of KESTOVAN (format 4294967295, this build understands "
         "9)",
         "UnsupportedDatabaseVersion { found: 4294967295, supported: 9 }"},
    };
    // The expected debug text is added to the failure messages because it identifies the row; the
    // debug comparison prints it by itself.
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.kind(), c.kind) << c.debug;
        EXPECT_EQ(c.error.display(), c.display) << c.debug;
        EXPECT_EQ(c.error.debug(), c.debug);
        // Starting from a non-empty string proves that format() appends: a version that assigned
        // to the sink would lose "prefix: ".
        std::string sink = "prefix: ";
        c.error.format(sink);
        EXPECT_EQ(sink, "prefix: " + c.display) << c.debug;
    }
}

// Tries one refusal without numbers and one with three, since the wrapper must add nothing to
// either text.
TEST(StorageError, InvalidSkillShowsTheValidationTextAloneAndHasNoCause) {
    for (const core::ValidationError& inner :
         {core::ValidationError{core::validation_error::EmptyName{}},
          core::ValidationError{core::validation_error::TextTooLong{1, 501, 500}}}) {
        auto error = StorageError::invalid_skill(inner);
        // Compares against the validation model's own function instead of a literal, so rewording
        // a refusal there leaves this test valid while a prefix added by the storage layer breaks
        // it.
        EXPECT_EQ(error.display(), core::validation_error_text(inner));
        EXPECT_EQ(error.cause(), std::nullopt);
        // ASSERT rather than EXPECT, because the next line dereferences the pointer and must not
        // run on null.
        ASSERT_NE(error.validation_error(), nullptr);
        EXPECT_EQ(*error.validation_error(), inner);
    }
}

// Covers the variants with a cause first, then the ones whose cause and inner pointers must be
// empty; InvalidSkill has its own test above.
TEST(StorageError, OnlySqliteAndCorruptHaveACause) {
    EXPECT_EQ(StorageError::sqlite(SQLITE_LOCKED, "database table is locked").cause(),
              "database table is locked");
    // The JSON cause carries line and column after the message, so this expects more than the
    // string passed in.
    EXPECT_EQ(StorageError::corrupt(core::json::JsonReadError{"trailing comma", 1, 4}).cause(),
              "trailing comma at line 1 column 4");
    // The pointer refers into a temporary that lives until the end of this statement, so it may be
    // compared here but not kept for later lines.
    EXPECT_NE(StorageError::sqlite(1, "x").sqlite_error(), nullptr);
    // A default JsonReadError is enough: the pointer depends on which variant is held, not on what
    // the inner error contains.
    EXPECT_NE(StorageError::corrupt({}).json_error(), nullptr);
    for (const auto& error : {StorageError::browser_unavailable(), StorageError::browser_queue_full(),
                              StorageError::invalid_browser_data(), StorageError::invalid_quick_deck(),
                              StorageError::unsupported_database_version(10, 9)}) {
        EXPECT_EQ(error.cause(), std::nullopt) << error.debug();
        EXPECT_EQ(error.sqlite_error(), nullptr);
        EXPECT_EQ(error.json_error(), nullptr);
    }
}

// Two different SQLite failures must give a person the same sentence, while cause() keeps them
// apart for logs.
TEST(StorageError, AMissingTableAndALockedFileReadTheSameOnlyTheCauseDiffers) {
    auto missing = StorageError::sqlite(SQLITE_ERROR, "no such table: settings");
    auto locked = StorageError::sqlite(SQLITE_BUSY, "database is locked");
    // Guards against SQLite's message leaking into the display text, which would make these two
    // differ.
    EXPECT_EQ(missing.display(), locked.display());
    EXPECT_NE(missing.cause(), locked.cause());
}

}  // namespace
}  // namespace ostrel::storage
