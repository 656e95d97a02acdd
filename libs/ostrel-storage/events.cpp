#include "ostrel-storage/events.hpp"

#include <fmt/format.h>

namespace ostrel::storage {
namespace {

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

std::string events_as_csv(const std::vector<ExecutionEvent>& events) {
    std::string out = "id,skill_id,event_type,at\n";
    // About 80 bytes a line: two numbers, a UUID and a name.
    out.reserve(out.size() + events.size() * 80);
    for (const auto& event : events) {
        fmt::format_to(std::back_inserter(out), "{},", event.id);
        if (event.skill_id) append_csv_field(out, core::to_string(*event.skill_id));
        out.push_back(',');
        out += core::name_of(event.event_type);
        fmt::format_to(std::back_inserter(out), ",{}\n", event.at);
    }
    return out;
}

std::string events_as_json(const std::vector<ExecutionEvent>& events) {
    core::json::JsonWriter writer{core::json::JsonWriter::Layout::Pretty};
    writer.begin_array();
    for (const auto& event : events) write_execution_event_json(writer, event);
    writer.end_array();
    return std::move(writer).take();
}

}  // namespace

StorageResult<void> record_execution_event(Database& db, ExecutionEventType event_type,
                                           const std::optional<core::Uuid>& skill_id,
                                           std::optional<std::string_view> payload_json) {
    auto stmt = db.prepare(
        "INSERT INTO execution_events (skill_id, event_type, at, payload_json) VALUES (?1, ?2, ?3, ?4)");
    if (!stmt) return std::unexpected(std::move(stmt.error()));
    if (skill_id)
        stmt->bind(1, core::to_string(*skill_id));
    else
        stmt->bind_null(1);
    stmt->bind(2, core::name_of(event_type)).bind(3, db.now_unix_ms()).bind(4, payload_json);
    return stmt->run();
}

StorageResult<std::int64_t> count_execution_events(Database& db) {
    auto stmt = db.prepare("SELECT COUNT(*) FROM execution_events");
    if (!stmt) return std::unexpected(std::move(stmt.error()));
    if (auto row = stmt->single_row(); !row) return std::unexpected(std::move(row.error()));
    return stmt->int64_column(0);
}

StorageResult<std::vector<ExecutionEvent>> load_execution_events(Database& db) {
    auto stmt = db.prepare(
        "SELECT id, skill_id, event_type, at, payload_json FROM execution_events ORDER BY at ASC, id ASC");
    if (!stmt) return std::unexpected(std::move(stmt.error()));
    std::vector<ExecutionEvent> events;
    for (;;) {
        auto row = stmt->step();
        if (!row) return std::unexpected(std::move(row.error()));
        if (!*row) break;
        ExecutionEvent event;
        auto id = stmt->int64_column(0);
        if (!id) return std::unexpected(std::move(id.error()));
        event.id = *id;
        // A skill id of any other type or text is no failure: the event simply names no skill.
        if (auto text = stmt->text_view_column(1)) {
            if (auto uuid = core::parse_uuid(*text)) event.skill_id = *uuid;
        }
        auto type = stmt->text_view_column(2);
        if (!type) return std::unexpected(std::move(type.error()));
        event.event_type =
            core::enum_from_name<ExecutionEventType>(*type).value_or(ExecutionEventType::SkillRun);
        auto at = stmt->int64_column(3);
        if (!at) return std::unexpected(std::move(at.error()));
        event.at = *at;
        auto payload = stmt->optional_text_column(4);
        if (!payload) return std::unexpected(std::move(payload.error()));
        event.payload_json = std::move(*payload);
        events.push_back(std::move(event));
    }
    return events;
}

StorageResult<std::string> export_execution_events(Database& db, ExportFormat format) {
    auto events = load_execution_events(db);
    if (!events) return std::unexpected(std::move(events.error()));
    return format == ExportFormat::Csv ? events_as_csv(*events) : events_as_json(*events);
}

std::string escape_csv_field(std::string_view text) {
    std::string out;
    append_csv_field(out, text);
    return out;
}

void write_execution_event_type_json(core::json::JsonWriter& writer, ExecutionEventType event_type) {
    writer.string(core::name_of(event_type));
}

void write_execution_event_json(core::json::JsonWriter& writer, const ExecutionEvent& event) {
    writer.begin_object();
    writer.key("id").integer(event.id);
    writer.key("skill_id");
    if (event.skill_id)
        writer.uuid(*event.skill_id);
    else
        writer.null();
    writer.key("event_type");
    write_execution_event_type_json(writer, event.event_type);
    writer.key("at").integer(event.at);
    writer.key("payload_json").optional_string(event.payload_json);
    writer.end_object();
}

}  // namespace ostrel::storage
