/*
 * Appends events to the execution log and reads them back, whole or as an export. Both readers use
 * one query and one row decoder, so they agree on order and on how odd stored values are read. The
 * streaming export fills a buffer row by row, as CSV lines or through a JSON writer, and hands it
 * to the sink whenever it reaches the piece size. The one-string export is the same stream with a
 * sink that collects the pieces, so their texts can't drift apart.
 */
#include "ostrel-storage/events.hpp"

#include <fmt/format.h>

#include <utility>

#include "ostrel-core/json/names.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::core::json {

// Must stand before the record below, which has a member of this type: a specialization declared
// after its first use would be ill-formed.
template <>
struct JsonCodec<storage::ExecutionEventType>
    : PlainNameCodec<storage::ExecutionEventType, storage::kExecutionEventTypeNames> {};

// The export's record: every member written, none as null.
inline constexpr auto kExecutionEventJson = record<storage::ExecutionEvent>(
    "struct ExecutionEvent", field<&storage::ExecutionEvent::id>("id"),
    optional_field<&storage::ExecutionEvent::skill_id>("skill_id"),
    field<&storage::ExecutionEvent::event_type>("event_type"), field<&storage::ExecutionEvent::at>("at"),
    optional_field<&storage::ExecutionEvent::payload_json>("payload_json"));
template <>
struct JsonCodec<storage::ExecutionEvent> : RecordCodec<kExecutionEventJson> {};

}  // namespace ostrel::core::json

namespace ostrel::storage {
namespace {

// Quoting is decided by one scan, so plain text is appended untouched. Otherwise the field is
// wrapped and its quotes doubled: a,"b" becomes "a,""b""". Empty text adds nothing.
void append_csv_field(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out.push_back('"');
    for (char c : text) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

constexpr std::string_view kCsvHeader = "id,skill_id,event_type,at\n";

// A streamed export reads each page once, in the order of the log: pages kept after it would only be
// memory held, so while it reads the connection keeps this few.
constexpr int kStreamCachePages = 32;

// The connection's page cache held to the stream's few pages while this lives; the connection's own
// size comes back after, and the pages it had kept are let go at once.
class StreamPageCache {
public:
    // Reads the connection's own size before replacing it, so the destructor has something to
    // restore. If a step fails, no guard is created and the error goes to the caller.
    static StorageResult<StreamPageCache> hold(Database& db) {
        OSTREL_TRY(stmt, db.prepare("PRAGMA cache_size"));
        OSTREL_TRY_VOID(stmt.single_row());
        OSTREL_TRY(own, stmt.int64_column(0));
        OSTREL_TRY_VOID(db.execute(fmt::format("PRAGMA cache_size = {};", kStreamCachePages)));
        return StreamPageCache(db, own);
    }
    // Leaves the source with a null pointer, so the size is restored once, by the last holder, and
    // not when a moved-from guard is destroyed on the way out of hold().
    StreamPageCache(StreamPageCache&& other) noexcept
        : db_(std::exchange(other.db_, nullptr)), own_(other.own_) {}
    StreamPageCache& operator=(StreamPageCache&&) = delete;
    // A destructor has no way to report a failure, so the result is dropped and the export's
    // outcome stands.
    ~StreamPageCache() {
        if (db_) (void)db_->execute(fmt::format("PRAGMA cache_size = {};", own_));
    }

private:
    StreamPageCache(Database& db, std::int64_t own) : db_(&db), own_(own) {}
    // Not owned: the Database must outlive the guard. Null marks a moved-from guard.
    Database* db_;
    // Signed because SQLite also accepts negative cache sizes, which must go back unchanged.
    std::int64_t own_;
};
// read_event_row() takes the columns by position, so this list and its indexes 0 to 4 must change
// together. Sorting by id after `at` gives events of the same millisecond a fixed order.
constexpr std::string_view kEventsSql =
    "SELECT id, skill_id, event_type, at, payload_json FROM execution_events ORDER BY at ASC, id ASC";

// Numbers and the fixed type names hold no character that needs quoting. A missing skill leaves
// its field empty but keeps the comma: event 7 without a skill, run at 1000, gives
// 7,,skill_run,1000.
void append_csv_line(std::string& out, const ExecutionEvent& event) {
    fmt::format_to(std::back_inserter(out), "{},", event.id);
    if (event.skill_id) append_csv_field(out, core::to_string(*event.skill_id));
    out.push_back(',');
    out += core::name_of(event.event_type);
    fmt::format_to(std::back_inserter(out), ",{}\n", event.at);
}

StorageResult<ExecutionEvent> read_event_row(const Statement& stmt) {
    OSTREL_TRY(id, stmt.int64_column(0));
    // A skill id that is not a UUID text (of any type) is no failure: the event names no skill.
    std::optional<core::Uuid> skill_id;
    if (auto text = stmt.text_view_column(1)) {
        if (auto uuid = core::parse_uuid(*text)) skill_id = *uuid;
    }
    OSTREL_TRY(type_name, stmt.text_view_column(2));
    // An unknown name doesn't fail the read, but the stored name is lost: an export shows
    // skill_run in its place.
    auto event_type =
        core::enum_from_name<ExecutionEventType>(type_name).value_or(ExecutionEventType::SkillRun);
    OSTREL_TRY(at, stmt.int64_column(3));
    OSTREL_TRY(payload_json, stmt.optional_text_column(4));
    return ExecutionEvent{id, skill_id, event_type, at, std::move(payload_json)};
}

}  // namespace

StorageResult<void> record_execution_event(Database& db, ExecutionEventType event_type,
                                           const std::optional<core::Uuid>& skill_id,
                                           std::optional<std::string_view> payload_json) {
    std::optional<std::string> skill_text;
    if (skill_id) skill_text = core::to_string(*skill_id);
    OSTREL_TRY(stmt, db.prepare("INSERT INTO execution_events (skill_id, event_type, at, payload_json) "
                                "VALUES (?1, ?2, ?3, ?4)"));
    // The time comes from the database's clock at this point, not from the caller.
    return stmt.bind(1, skill_text)
        .bind(2, core::name_of(event_type))
        .bind(3, db.now_unix_ms())
        .bind(4, payload_json)
        .run();
}

StorageResult<std::int64_t> count_execution_events(Database& db) {
    OSTREL_TRY(stmt, db.prepare("SELECT COUNT(*) FROM execution_events"));
    // COUNT(*) yields exactly one row even for an empty table, so an empty log gives 0 rather than
    // an error.
    OSTREL_TRY_VOID(stmt.single_row());
    return stmt.int64_column(0);
}

// Holds the whole log in memory, and a row that fails to read discards the events gathered before
// it.
StorageResult<std::vector<ExecutionEvent>> load_execution_events(Database& db) {
    OSTREL_TRY(stmt, db.prepare(kEventsSql));
    std::vector<ExecutionEvent> events;
    for (;;) {
        OSTREL_TRY(row, stmt.step());
        if (!row) return events;
        OSTREL_TRY(event, read_event_row(stmt));
        events.push_back(std::move(event));
    }
}

StorageResult<std::optional<std::uint64_t>> stream_execution_events(Database& db, ExportFormat format,
                                                                    const ExportSink& sink) {
    using Written = std::optional<std::uint64_t>;
    // Opens a transaction only when the caller has none, since SQLite does not nest BEGIN.
    // Declared before the cache guard and the statement, it is destroyed after them on an early
    // return.
    std::optional<Transaction> read;
    if (!db.in_transaction()) {
        OSTREL_TRY(begun, db.begin());
        read.emplace(std::move(begun));
    }
    OSTREL_TRY(small_cache, StreamPageCache::hold(db));
    OSTREL_TRY(stmt, db.prepare(kEventsSql));
    std::string piece;
    // The size is checked after a row is added, so a piece can run past 65536 bytes; the extra
    // quarter (16384) absorbs usual rows without growing the buffer.
    piece.reserve(kExportPieceBytes + kExportPieceBytes / 4);
    core::json::JsonWriter writer{piece, core::json::JsonWriter::Layout::Pretty};
    if (format == ExportFormat::Csv)
        piece += kCsvHeader;
    else
        writer.begin_array();
    std::uint64_t count = 0;
    for (;;) {
        OSTREL_TRY(row, stmt.step());
        if (!row) break;
        OSTREL_TRY(event, read_event_row(stmt));
        if (format == ExportFormat::Csv)
            append_csv_line(piece, event);
        else
            write_execution_event_json(writer, event);
        ++count;
        if (piece.size() >= kExportPieceBytes) {
            // A stop by the sink is a successful result without a count, not an error, and it
            // leaves before the commit below.
            if (!sink(piece)) return Written{};
            // The buffer is reused, so a sink that needs the text after it returns must copy it.
            piece.clear();  // the writer keeps its place in the array, not in the text
        }
    }
    if (format == ExportFormat::Json) writer.end_array();
    // Sends the rest, which for an empty log is the CSV header or "[]". A sink that refuses this
    // last piece also counts as a stop.
    if (!piece.empty() && !sink(piece)) return Written{};
    // Commits only the transaction opened here; the caller's stays open. A failure is reported
    // although the sink already has the full text.
    if (read) OSTREL_TRY_VOID(read->commit());
    return Written{count};
}

StorageResult<std::string> export_execution_events(Database& db, ExportFormat format) {
    std::string out;
    // This sink never returns false, so the count is always present and nothing is lost by
    // ignoring it.
    OSTREL_TRY(written, stream_execution_events(db, format, [&](std::string_view piece) {
                   out += piece;
                   return true;
               }));
    (void)written;
    return out;
}

std::string escape_csv_field(std::string_view text) {
    std::string out;
    append_csv_field(out, text);
    return out;
}

// Gives other files access to the codec, whose specialization is visible only in this one.
void write_execution_event_type_json(core::json::JsonWriter& writer, ExecutionEventType event_type) {
    core::json::JsonCodec<ExecutionEventType>::write(writer, event_type);
}

void write_execution_event_json(core::json::JsonWriter& writer, const ExecutionEvent& event) {
    core::json::JsonCodec<ExecutionEvent>::write(writer, event);
}

}  // namespace ostrel::storage
