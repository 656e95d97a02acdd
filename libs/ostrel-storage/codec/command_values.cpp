/*
 * Gives the storage code plain functions for turning command and record types into JSON and back,
 * so that callers need not name the codec templates. Each function passes straight on to the
 * JsonCodec of its type or to a core::json helper, and none keeps any state. Writers add to a
 * JsonWriter owned by the caller or build a Value tree; readers consume a Value or a BufferedValue
 * and return a JsonResult. Only browser commands also convert directly to and from text.
 */
#include "ostrel-storage/codec/command_values.hpp"

#include <utility>

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/model_json/browser_capture.hpp"
#include "ostrel-core/model_json/utility_params.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::storage {
namespace {

using core::json::BufferedValue;
using core::json::JsonCodec;
using core::json::JsonResult;
using core::json::Value;

// Deduces the record type from its argument, which keeps the public functions to one line each.
template <class T>
Value to_value(const T& record) {
    return core::json::to_json_value(record);
}

}  // namespace

// Returns a whole document as a string, unlike the compact writer below, which adds to a writer
// the caller already holds.
std::string write_browser_command_json(const core::BrowserCommand& command) {
    return core::json::write_json_document_as(command);
}

// Since the writer belongs to the caller, the command can become one part of a larger document.
void write_browser_command_compact(const core::BrowserCommand& command, core::json::JsonWriter& writer) {
    JsonCodec<core::BrowserCommand>::write(writer, command);
}

Value browser_command_to_value(const core::BrowserCommand& command) { return to_value(command); }

// A named rvalue reference is an lvalue inside the function, so std::move is needed to pass it on
// as an rvalue. Callers should treat the value they hand over as used up, even when reading fails.
JsonResult<core::BrowserCommand> read_browser_command_from_value(Value&& value) {
    return JsonCodec<core::BrowserCommand>::from_value(std::move(value));
}

JsonResult<core::BrowserCommand> read_browser_command_from_content(BufferedValue&& content) {
    return JsonCodec<core::BrowserCommand>::from_content(std::move(content));
}

// Works in two steps, either of which can fail: text that is not JSON stops at the parser, while
// well-formed JSON that is no known command is left to the codec. Both failures reach the caller
// as the same kind of JsonResult.
JsonResult<core::BrowserCommand> read_browser_command_json(std::string_view text) {
    OSTREL_TRY(value, core::json::parse_json_value(text));
    return read_browser_command_from_value(std::move(value));
}

void write_file_operation_json(const core::FileOperation& operation, core::json::JsonWriter& writer) {
    JsonCodec<core::FileOperation>::write(writer, operation);
}

void write_capture_command_json(const core::CaptureCommand& command, core::json::JsonWriter& writer) {
    JsonCodec<core::CaptureCommand>::write(writer, command);
}

// Capture outputs are only written here; the capture readers further down accept commands alone.
void write_capture_output_json(const core::CaptureOutput& output, core::json::JsonWriter& writer) {
    JsonCodec<core::CaptureOutput>::write(writer, output);
}

Value file_operation_to_value(const core::FileOperation& operation) { return to_value(operation); }
Value capture_command_to_value(const core::CaptureCommand& command) { return to_value(command); }
Value capture_output_to_value(const core::CaptureOutput& output) { return to_value(output); }

JsonResult<core::FileOperation> read_file_operation_from_value(Value&& value) {
    return JsonCodec<core::FileOperation>::from_value(std::move(value));
}

// Takes buffered content in place of a finished Value, and like the other readers it consumes its
// argument.
JsonResult<core::FileOperation> read_file_operation_from_content(BufferedValue&& content) {
    return JsonCodec<core::FileOperation>::from_content(std::move(content));
}

JsonResult<core::CaptureCommand> read_capture_command_from_value(Value&& value) {
    return JsonCodec<core::CaptureCommand>::from_value(std::move(value));
}

JsonResult<core::CaptureCommand> read_capture_command_from_content(BufferedValue&& content) {
    return JsonCodec<core::CaptureCommand>::from_content(std::move(content));
}

// Utilities, schedules and study commands follow one pattern: a writer, a conversion to Value and
// two readers. A change to the JSON form of such a type belongs in its JsonCodec, where all four
// pick it up together.
void write_windows_utility_json(const core::WindowsUtility& utility, core::json::JsonWriter& writer) {
    JsonCodec<core::WindowsUtility>::write(writer, utility);
}

void write_program_schedule_json(const core::ProgramSchedule& schedule, core::json::JsonWriter& writer) {
    JsonCodec<core::ProgramSchedule>::write(writer, schedule);
}

void write_study_command_json(const core::StudyCommand& command, core::json::JsonWriter& writer) {
    JsonCodec<core::StudyCommand>::write(writer, command);
}

Value windows_utility_to_value(const core::WindowsUtility& utility) { return to_value(utility); }
Value program_schedule_to_value(const core::ProgramSchedule& schedule) { return to_value(schedule); }
Value study_command_to_value(const core::StudyCommand& command) { return to_value(command); }

JsonResult<core::WindowsUtility> read_windows_utility_from_value(Value&& value) {
    return JsonCodec<core::WindowsUtility>::from_value(std::move(value));
}

JsonResult<core::WindowsUtility> read_windows_utility_from_content(BufferedValue&& content) {
    return JsonCodec<core::WindowsUtility>::from_content(std::move(content));
}

JsonResult<core::ProgramSchedule> read_program_schedule_from_value(Value&& value) {
    return JsonCodec<core::ProgramSchedule>::from_value(std::move(value));
}

JsonResult<core::ProgramSchedule> read_program_schedule_from_content(BufferedValue&& content) {
    return JsonCodec<core::ProgramSchedule>::from_content(std::move(content));
}

JsonResult<core::StudyCommand> read_study_command_from_value(Value&& value) {
    return JsonCodec<core::StudyCommand>::from_value(std::move(value));
}

JsonResult<core::StudyCommand> read_study_command_from_content(BufferedValue&& content) {
    return JsonCodec<core::StudyCommand>::from_content(std::move(content));
}

}  // namespace ostrel::storage
