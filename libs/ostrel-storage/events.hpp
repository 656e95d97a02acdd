#pragma once
// The execution-event log: one row per thing that happened to a skill (created, run, edited, deleted,
// exported, imported). Rows are only appended and read; the whole log exports as CSV or pretty JSON.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/model/names.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::storage {

enum class ExecutionEventType : std::uint8_t {
    SkillCreated,
    SkillRun,
    SkillEdited,
    SkillDeleted,
    SkillExported,
    SkillImported,
};
inline constexpr auto kExecutionEventTypeNames = std::to_array<std::string_view>(
    {"skill_created", "skill_run", "skill_edited", "skill_deleted", "skill_exported", "skill_imported"});

// One event as the export reads it back.
struct ExecutionEvent {
    std::int64_t id = 0;
    std::optional<core::Uuid> skill_id;
    ExecutionEventType event_type = ExecutionEventType::SkillRun;
    std::int64_t at = 0;                      // Unix ms
    std::optional<std::string> payload_json;  // exactly as stored, never parsed
    bool operator==(const ExecutionEvent&) const = default;
};

enum class ExportFormat : std::uint8_t { Csv, Json };

// Appends one event stamped with the database's clock.
[[nodiscard]] StorageResult<void> record_execution_event(Database& db, ExecutionEventType event_type,
                                                         const std::optional<core::Uuid>& skill_id,
                                                         std::optional<std::string_view> payload_json);
[[nodiscard]] StorageResult<std::int64_t> count_execution_events(Database& db);
// Every event, oldest first (ties in the order recorded). A skill id that is not a UUID reads as none;
// an event name outside the six reads as skill_run.
[[nodiscard]] StorageResult<std::vector<ExecutionEvent>> load_execution_events(Database& db);
// The whole log as one text: CSV (header "id,skill_id,event_type,at", LF line ends, no payload) or a
// pretty JSON array ("[]" when empty, no line break at the end).
[[nodiscard]] StorageResult<std::string> export_execution_events(Database& db, ExportFormat format);

// Takes one piece of the export; false stops it.
using ExportSink = std::function<bool(std::string_view piece)>;
// The text of export_execution_events handed to `sink` in pieces of about kExportPieceBytes as the rows
// are read, all from one read transaction (the caller's, when one is open), so the log is never held
// whole: the number of events, or none when the sink stopped the export.
inline constexpr std::size_t kExportPieceBytes = 64 * 1024;
[[nodiscard]] StorageResult<std::optional<std::uint64_t>> stream_execution_events(Database& db,
                                                                                  ExportFormat format,
                                                                                  const ExportSink& sink);

// The text as one CSV field: unchanged unless it holds a comma, a double quote, CR or LF; then wrapped
// in double quotes with each double quote doubled.
std::string escape_csv_field(std::string_view text);

void write_execution_event_type_json(core::json::JsonWriter& writer, ExecutionEventType event_type);
// {"id", "skill_id" (null when none), "event_type", "at", "payload_json" (null when none)}
void write_execution_event_json(core::json::JsonWriter& writer, const ExecutionEvent& event);

}  // namespace ostrel::storage

namespace ostrel::core {
OSTREL_NAME_TABLE(storage::ExecutionEventType, storage::kExecutionEventTypeNames);
}  // namespace ostrel::core
