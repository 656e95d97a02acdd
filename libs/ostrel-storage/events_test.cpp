/*
 * Runs the execution event log against a fresh database per test: events are recorded, read back,
 * counted, exported whole and streamed in pieces. A manual clock supplies the stamps, so times and
 * the order built on them are exact. Expected texts come from fixture files, from literals, or,
 * for the long log, from a second rendering of the loaded events. Rows that recording would not
 * produce are inserted with plain SQL. The last tests need no database and check the quoting of a
 * single CSV field.
 */
#include "ostrel-storage/events.hpp"

#include <gtest/gtest.h>

#include "ostrel-storage/testing/storage_testing.hpp"

namespace ostrel::storage {
namespace {

using testing::ManualClock;
using testing::ok;
using testing::TempDir;

core::Uuid uuid(std::string_view text) { return core::parse_uuid(text).value(); }

// The members are built in this order and destroyed in reverse: the database is opened with the
// clock and lies in the folder, so it must come after both and be gone before either.
class EventLog : public ::testing::Test {
protected:
    TempDir dir;
    ManualClock clock{5'000};
    Database db = testing::open_or_fail(dir / "ostrel.db", clock);

    std::string export_as(ExportFormat format) { return ok(export_execution_events(db, format)); }
    // A failed ASSERT here leaves only this helper, not the test that called it, so the callers
    // also check the number of rows.
    void load_fixture_rows() {
        ASSERT_TRUE(db.execute_batch(testing::read_file(testing::fixture_path("events.sql"))));
    }
};

TEST_F(EventLog, RecordsStampedRows) {
    // Written in capitals on purpose: the text read back at the end is the same id in lower case.
    const auto skill = uuid("A1A1A1A1-0000-4000-8000-00000000000F");
    ASSERT_TRUE(record_execution_event(db, ExecutionEventType::SkillCreated, skill, std::nullopt));
    clock.advance(7);
    ASSERT_TRUE(record_execution_event(db, ExecutionEventType::SkillRun, skill, "{\"ok\":true}"));
    // An empty payload and no payload are different values, and both must survive the round trip.
    ASSERT_TRUE(record_execution_event(db, ExecutionEventType::SkillDeleted, std::nullopt, ""));
    clock.set(-1);  // a clock before 1970 stamps 0
    ASSERT_TRUE(record_execution_event(db, ExecutionEventType::SkillImported, std::nullopt, std::nullopt));
    EXPECT_EQ(ok(count_execution_events(db)), 4);

    // Ordered by time, then by id: row 4 was recorded last but stamped 0, so it leads. Rows 2 and
    // 3 share 5'007 (5'000 + 7) and keep the order in which they were recorded.
    const std::vector<ExecutionEvent> expected = {
        {4, std::nullopt, ExecutionEventType::SkillImported, 0, std::nullopt},
        {1, skill, ExecutionEventType::SkillCreated, 5'000, std::nullopt},
        {2, skill, ExecutionEventType::SkillRun, 5'007, "{\"ok\":true}"},
        {3, std::nullopt, ExecutionEventType::SkillDeleted, 5'007, ""},
    };
    EXPECT_EQ(ok(load_execution_events(db)), expected);
    // The id is stored in its canonical text.
    auto stored = db.prepare("SELECT skill_id, event_type FROM execution_events WHERE id = 2");
    ASSERT_TRUE(stored->single_row());
    EXPECT_EQ(ok(stored->text_column(0)), "a1a1a1a1-0000-4000-8000-00000000000f");
    EXPECT_EQ(ok(stored->text_column(1)), "skill_run");
}

TEST_F(EventLog, AnEmptyLogExports) {
    // The fixture files and the literals below must agree: an empty CSV still has its header line,
    // and an empty JSON array is two characters with no line break after them.
    EXPECT_EQ(export_as(ExportFormat::Csv),
              testing::read_file(testing::fixture_path("events_export_empty.csv")));
    EXPECT_EQ(export_as(ExportFormat::Json),
              testing::read_file(testing::fixture_path("events_export_empty.json")));
    EXPECT_EQ(export_as(ExportFormat::Csv), "id,skill_id,event_type,at\n");
    EXPECT_EQ(export_as(ExportFormat::Json), "[]");
    EXPECT_EQ(ok(count_execution_events(db)), 0);
}

// The goldens are written by make_event_goldens.py with Python's sqlite3, csv and json modules.
TEST_F(EventLog, ExportsMatchTheGoldensByteForByte) {
    load_fixture_rows();
    EXPECT_EQ(export_as(ExportFormat::Csv), testing::read_file(testing::fixture_path("events_export.csv")));
    EXPECT_EQ(export_as(ExportFormat::Json), testing::read_file(testing::fixture_path("events_export.json")));
    EXPECT_EQ(ok(count_execution_events(db)), 10);
}

TEST_F(EventLog, ReadsOddRowsLeniently) {
    load_fixture_rows();
    auto events = ok(load_execution_events(db));
    ASSERT_EQ(events.size(), 10u);
    // Returns a copy. An unknown id marks the test failed but still yields a default event, so the
    // remaining expectations run.
    auto by_id = [&](std::int64_t id) {
        for (const auto& e : events)
            if (e.id == id) return e;
        ADD_FAILURE() << "no event " << id;
        return ExecutionEvent{};
    };
    EXPECT_EQ(by_id(4).skill_id, std::nullopt);                    // not a UUID
    EXPECT_EQ(by_id(4).event_type, ExecutionEventType::SkillRun);  // unknown name
    EXPECT_EQ(by_id(5).event_type, ExecutionEventType::SkillRun);  // empty name
    EXPECT_EQ(by_id(9).event_type, ExecutionEventType::SkillRun);  // names compare exactly
    EXPECT_EQ(by_id(5).skill_id, uuid("a1a1a1a1-0000-4000-8000-00000000000f"));
    EXPECT_EQ(by_id(5).payload_json, "");
    // Same time: the order recorded.
    EXPECT_LT(std::find_if(events.begin(), events.end(), [](auto& e) { return e.id == 2; }),
              std::find_if(events.begin(), events.end(), [](auto& e) { return e.id == 3; }));
}

// One unreadable value fails the export in both formats. The CSV has no payload column, yet a blob
// payload fails it too.
TEST_F(EventLog, ARowOfTheWrongTypeFailsTheWholeExport) {
    // Column affinity turns '12' into 12 and 7 into '7' on insert, so only values it leaves alone can be
    // of the wrong type: texts that are no number, reals and blobs.
    struct Case {
        const char* row;
    };
    const Case cases[] = {
        {"INSERT INTO execution_events (skill_id, event_type, at) VALUES (NULL, 'skill_run', 'twelve')"},
        {"INSERT INTO execution_events (skill_id, event_type, at) VALUES (NULL, 'skill_run', 1.5)"},
        {"INSERT INTO execution_events (skill_id, event_type, at) VALUES (NULL, x'01', 1)"},
        {"INSERT INTO execution_events (skill_id, event_type, at, payload_json) VALUES (NULL, 'skill_run', "
         "1, x'7b7d')"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(db.execute("DELETE FROM execution_events"));
        // A good row stands beside the bad one in each case, so an export that skipped the bad row
        // or returned the part it could read would be noticed.
        ASSERT_TRUE(record_execution_event(db, ExecutionEventType::SkillRun, std::nullopt, std::nullopt));
        ASSERT_TRUE(db.execute(c.row)) << c.row;
        for (auto format : {ExportFormat::Csv, ExportFormat::Json}) {
            auto text = export_execution_events(db, format);
            ASSERT_FALSE(text) << c.row;
            EXPECT_EQ(text.error().kind(), StorageErrorKind::Sqlite) << c.row;
        }
    }
    // A skill id of another type only names no skill.
    ASSERT_TRUE(db.execute("DELETE FROM execution_events"));
    // The column's text affinity stores 2.5 as the text '2.5', while the blob stays a blob.
    // Neither is a UUID, and both come out as an empty field.
    ASSERT_TRUE(db.execute(
        "INSERT INTO execution_events (id, skill_id, event_type, at) VALUES (40, x'00', 'skill_run', 1), "
        "(41, 2.5, 'skill_run', 2)"));
    EXPECT_EQ(export_as(ExportFormat::Csv), "id,skill_id,event_type,at\n40,,skill_run,1\n41,,skill_run,2\n");
}

// A log longer than one piece: the pieces follow each other without a seam (the commas and line breaks
// of the pretty array sit where writing the whole log at once puts them), and a sink that stops the
// export gets no more.
TEST_F(EventLog, ALongLogStreamsInPiecesThatJoinIntoTheWholeText) {
    const auto skill = uuid("a1a1a1a1-0000-4000-8000-00000000000f");
    // Each third event, from n = 0 on, has no skill. The payload mixes multi-byte characters with
    // escaped quotes, so a piece that lost or split bytes would show in the joined text. The clock
    // stands still, so ids alone decide the order.
    for (int n = 0; n < 1500; ++n)
        ASSERT_TRUE(record_execution_event(
            db, ExecutionEventType::SkillRun, n % 3 ? std::optional{skill} : std::nullopt,
            R"({"ok":true,"message":"실행을 마쳤습니다 \"3/3\"","n":)" + std::to_string(n) + "}"));
    const auto events = ok(load_execution_events(db));
    // The expected CSV is joined without escape_csv_field, which is enough here because no id,
    // type or time needs quotes.
    std::string csv = "id,skill_id,event_type,at\n";
    std::string json;
    core::json::JsonWriter writer{json, core::json::JsonWriter::Layout::Pretty};
    writer.begin_array();
    for (const auto& event : events) {
        csv += std::to_string(event.id) + "," + (event.skill_id ? core::to_string(*event.skill_id) : "") +
               ",skill_run," + std::to_string(event.at) + "\n";
        write_execution_event_json(writer, event);
    }
    writer.end_array();

    for (auto [format, whole] : {std::pair{ExportFormat::Csv, &csv}, std::pair{ExportFormat::Json, &json}}) {
        std::vector<std::string> pieces;
        // The sink sees one piece at a time and returns whether to go on. The pieces are copied
        // because they are compared after the export has ended.
        auto written = stream_execution_events(db, format, [&](std::string_view piece) {
            pieces.emplace_back(piece);
            return true;
        });
        // Two layers: the outer result tells whether storage failed, the inner optional is empty
        // when the sink stopped the export. The number inside counts events, not pieces.
        ASSERT_TRUE(written && *written);
        EXPECT_EQ(**written, 1500u);
        std::string joined;
        for (const auto& piece : pieces) {
            // A piece may run past kExportPieceBytes, but by less than 1024 bytes.
            EXPECT_LT(piece.size(), kExportPieceBytes + 1024);
            joined += piece;
        }
        // With a single piece the comparison below would say nothing about seams.
        EXPECT_GT(pieces.size(), 1u);
        EXPECT_EQ(joined, *whole);

        int handed = 0;
        // Refuses the first piece, as 1 < 0 is false, and counts the calls, so a second call after
        // the refusal would leave handed at 2.
        written = stream_execution_events(db, format, [&](std::string_view) { return ++handed < 0; });
        ASSERT_TRUE(written);
        EXPECT_FALSE(*written);
        EXPECT_EQ(handed, 1);
    }
}

// While it streams, the connection keeps only a few pages of the log; once the export has ended, written
// whole or stopped by its sink, the connection has the page cache it had before.
TEST_F(EventLog, AStreamedExportHoldsFewPagesAndGivesTheConnectionItsCacheBack) {
    for (int n = 0; n < 50; ++n)
        ASSERT_TRUE(record_execution_event(db, ExecutionEventType::SkillRun, std::nullopt, std::nullopt));
    const auto cache_size = [this]() -> std::int64_t {
        auto stmt = db.prepare("PRAGMA cache_size");
        if (!stmt || !stmt->single_row()) return 0;
        return stmt->int64_column(0).value_or(0);
    };
    // SQLite reads a negative cache_size as KiB and a positive one as pages, so the sign alone
    // tells this setting from the one used while streaming.
    ASSERT_TRUE(db.execute("PRAGMA cache_size = -3000;"));

    for (const bool sink_takes_it : {true, false}) {
        std::optional<std::int64_t> during;
        const auto written = stream_execution_events(db, ExportFormat::Csv, [&](std::string_view) {
            // Runs on the streaming connection itself, in the middle of the export, since the
            // setting belongs to the connection.
            during = cache_size();
            return sink_takes_it;
        });
        ASSERT_TRUE(written);
        EXPECT_EQ(written->has_value(), sink_takes_it);
        ASSERT_TRUE(during);
        EXPECT_GT(*during, 0);  // a count of pages, not the thousands of KiB set above
        EXPECT_LE(*during, 64);
        EXPECT_EQ(cache_size(), -3000);
    }
}

// The skill_id column of execution_events has no foreign key, unlike that of actions, so deleting
// a skill neither removes its events nor clears their id.
TEST_F(EventLog, ADeletedSkillKeepsItsEvents) {
    ASSERT_TRUE(
        db.execute("INSERT INTO skills (id, name, icon_kind, icon_value, created_at, updated_at) "
                   "VALUES ('a1a1a1a1-0000-4000-8000-000000000001', 'n', 'builtin', 'i', 1, 1)"));
    const auto skill = uuid("a1a1a1a1-0000-4000-8000-000000000001");
    ASSERT_TRUE(record_execution_event(db, ExecutionEventType::SkillDeleted, skill, std::nullopt));
    ASSERT_TRUE(db.execute("DELETE FROM skills"));
    EXPECT_EQ(ok(load_execution_events(db)).at(0).skill_id, skill);
}

// A comma, a quote, CR or LF brings quotes around the field; blanks and tabs do not. Inner quotes
// are doubled, so a lone quote becomes four characters: two around it and two for itself.
TEST(EscapeCsvField, QuotesOnlyWhenNeeded) {
    struct Case {
        std::string_view text;
        std::string_view expected;
    };
    const Case cases[] = {
        {"", ""},
        {"  blanks  ", "  blanks  "},
        {"a,b", "\"a,b\""},
        {"\"", "\"\"\"\""},
        {"1\"2", "\"1\"\"2\""},  // one quote: three characters longer
        {"cr\r", "\"cr\r\""},
        {"lf\n", "\"lf\n\""},
        {"tab\t", "tab\t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escape_csv_field(c.text), c.expected) << ::testing::PrintToString(c.text);
}

// csv_quoting.csv is each field written by Python's csv module as a row of its own.
TEST(EscapeCsvField, AgreesWithPythonsCsvModule) {
    std::string fields = testing::read_file(testing::fixture_path("csv_quoting_fields.bin"));
    std::string rows;
    for (std::size_t start = 0;;) {
        // Fields are separated by NUL bytes, with none after the last. There find gives npos, and
        // substr cuts the oversized length at the end of the text.
        std::size_t end = fields.find('\0', start);
        rows += escape_csv_field(std::string_view{fields}.substr(start, end - start)) + "\n";
        // Must come before start moves on: npos + 1 wraps to 0 and would begin again at the first
        // field.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    EXPECT_EQ(rows, testing::read_file(testing::fixture_path("csv_quoting.csv")));
}

}  // namespace
}  // namespace ostrel::storage
