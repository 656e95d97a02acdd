#pragma once
// The JSON forms of the parameter values with shapes of their own: browser commands (also the
// `command_json` column of the browser command queue), captures and file operations, Windows
// utilities, program schedules and study commands.
//
// Each has a compact writer (members in declaration order, the tag first), a value-tree writer (the
// row form, members sorted by name) and readers. A reader of a value tree takes a tag only as its name;
// a reader of a buffered value (what an action's params become when met before the action's kind) also
// takes the tag's index. Every reading of a browser command ends with the stash selection check:
// "invalid stash selection", "duplicate stash selection".
#include <string>
#include <string_view>

#include "ostrel-core/json/buffered.hpp"
#include "ostrel-core/json/error.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/model/browser_capture.hpp"
#include "ostrel-core/model/utility_params.hpp"

namespace ostrel::storage {

// ---- Browser commands ----

// The one writer of `command_json`: {"command":…, fields in order}.
std::string write_browser_command_json(const core::BrowserCommand& command);
void write_browser_command_compact(const core::BrowserCommand& command, core::json::JsonWriter& writer);
core::json::Value browser_command_to_value(const core::BrowserCommand& command);
[[nodiscard]] core::json::JsonResult<core::BrowserCommand> read_browser_command_from_value(
    core::json::Value&& value);
[[nodiscard]] core::json::JsonResult<core::BrowserCommand> read_browser_command_from_content(
    core::json::BufferedValue&& content);
// A `command_json` text, parsed into a value tree and read from it.
[[nodiscard]] core::json::JsonResult<core::BrowserCommand> read_browser_command_json(std::string_view text);

// ---- Captures and file operations ----

void write_file_operation_json(const core::FileOperation& operation, core::json::JsonWriter& writer);
void write_capture_command_json(const core::CaptureCommand& command, core::json::JsonWriter& writer);
void write_capture_output_json(const core::CaptureOutput& output, core::json::JsonWriter& writer);
core::json::Value file_operation_to_value(const core::FileOperation& operation);
core::json::Value capture_command_to_value(const core::CaptureCommand& command);
core::json::Value capture_output_to_value(const core::CaptureOutput& output);
[[nodiscard]] core::json::JsonResult<core::FileOperation> read_file_operation_from_value(
    core::json::Value&& value);
[[nodiscard]] core::json::JsonResult<core::FileOperation> read_file_operation_from_content(
    core::json::BufferedValue&& content);
[[nodiscard]] core::json::JsonResult<core::CaptureCommand> read_capture_command_from_value(
    core::json::Value&& value);
[[nodiscard]] core::json::JsonResult<core::CaptureCommand> read_capture_command_from_content(
    core::json::BufferedValue&& content);

// ---- Windows utilities, program schedules, study commands ----

void write_windows_utility_json(const core::WindowsUtility& utility, core::json::JsonWriter& writer);
void write_program_schedule_json(const core::ProgramSchedule& schedule, core::json::JsonWriter& writer);
void write_study_command_json(const core::StudyCommand& command, core::json::JsonWriter& writer);
core::json::Value windows_utility_to_value(const core::WindowsUtility& utility);
core::json::Value program_schedule_to_value(const core::ProgramSchedule& schedule);
core::json::Value study_command_to_value(const core::StudyCommand& command);
[[nodiscard]] core::json::JsonResult<core::WindowsUtility> read_windows_utility_from_value(
    core::json::Value&& value);
[[nodiscard]] core::json::JsonResult<core::WindowsUtility> read_windows_utility_from_content(
    core::json::BufferedValue&& content);
[[nodiscard]] core::json::JsonResult<core::ProgramSchedule> read_program_schedule_from_value(
    core::json::Value&& value);
[[nodiscard]] core::json::JsonResult<core::ProgramSchedule> read_program_schedule_from_content(
    core::json::BufferedValue&& content);
[[nodiscard]] core::json::JsonResult<core::StudyCommand> read_study_command_from_value(
    core::json::Value&& value);
[[nodiscard]] core::json::JsonResult<core::StudyCommand> read_study_command_from_content(
    core::json::BufferedValue&& content);

}  // namespace ostrel::storage
