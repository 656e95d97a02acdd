#pragma once
// UiError: the one failure shape the pages read from a command, and the mappings that turn the lower
// layers' failures into it with the sentence the person reads.
//
//     return storage_failure(std::move(error), log);   // logs "storage"
//
// It also carries the key of the text row its sentence was written from, with the values of the row's
// slots, so a page shows the sentence in its own language by key; they travel beside the JSON, in the
// reply frame, and the JSON codec does not write them.
//
// Its JSON has `code` only when the error carries one, never as null. A command's rejection goes
// through the value tree, so its keys come out sorted (`code`, `message`, `repairable`); an event
// payload is written in declaration order (`message`, `repairable`, `code`).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codecs/log_sink.hpp"
#include "codecs/text_row.hpp"
#include "ostrel-core/json/names.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/validation/validation_error.hpp"
#include "ostrel-engine/execution_error.hpp"
#include "ostrel-engine/platform_error.hpp"
#include "ostrel-storage/error.hpp"

namespace ostrel::desktop {

// The closed set of codes, for failures the page must react to rather than merely show.
enum class UiErrorCode : std::uint8_t {
    Busy,               // another action holds the exclusive-action slot
    PadLayoutConflict,  // the stored pad layout is not the one the page expected
    PadFrameConflict,   // the stored pad frame is not the one the page expected
};
inline constexpr std::array<std::string_view, 3> kUiErrorCodeNames{"busy", "pad_layout_conflict",
                                                                   "pad_frame_conflict"};

struct TextArg;

// The row a sentence was written from, by its key, and the values of the row's slots.
struct KeyedText {
    std::string key;
    std::vector<TextArg> args;  // in the order the fill gave them
    friend bool operator==(const KeyedText&, const KeyedText&) = default;
};

// One slot's value: its text as the sentence holds it, and, when that text is itself a sentence of a
// row (a `cause`), that row's key and values, so the page writes it in its language too.
struct TextArg {
    std::string name;
    std::string value;
    std::vector<KeyedText> text;  // at most one
    friend bool operator==(const TextArg&, const TextArg&) = default;
};

struct UiError {
    std::string message;  // never empty
    bool repairable = false;
    std::optional<UiErrorCode> code;
    // The row `message` was written from; an empty key for a sentence of no row.
    std::string key = {};
    std::vector<TextArg> args = {};
    friend bool operator==(const UiError&, const UiError&) = default;
};

// A row's sentence with its slots filled: `{position}` → "3" in both the Korean it gives and the args
// it keeps. A slot no arg names stays as written.
struct FilledText {
    std::string korean;
    KeyedText keyed;
};
FilledText fill_text(const TextRow& row, std::vector<TextArg> args);
// The row of a table whose Korean is `sentence`, one of the table's own constants.
const TextRow& text_row(std::span<const TextRow> table, std::string_view sentence);
// An arg of plain text, and one whose value is a sentence of a row of its own.
TextArg text_arg(std::string name, std::string value);
TextArg text_arg(std::string name, FilledText text);

// The failure the shell reports for background work that did not complete: the job ended abnormally
// or was dropped before it ran. `reason` is what the "runtime" log line says.
struct TaskFailure {
    std::string reason;
};

// A sentence of a command's own that the person cannot put right: repairable false, no code. From a
// row, it carries the row's key; a row with slots is filled first.
UiError plain_ui_error(std::string_view message);
UiError plain_ui_error(const TextRow& row);
UiError plain_ui_error(FilledText text);
// The same for a command that answers in the interface language: the row's English when `english`,
// its Korean otherwise, with its slots filled; the key and args as for any row.
UiError plain_ui_error(const TextRow& row, bool english, std::vector<TextArg> args = {});
// The sentence of a refused skill; nothing is logged.
UiError validation_error_message(const core::ValidationError& error);
// Logs the storage error's display text under "storage", then gives the person's sentence: the
// validation sentence for a refused skill, the fixed advice for the database, an unreadable record or
// a newer library (their detail never reaches the page), the display text otherwise.
UiError ui_error_from_storage_error(storage::StorageError error, LogSink& log);
// The two as the failure of a result: `return refuse(texts::kEmptyName);`.
std::unexpected<UiError> storage_failure(storage::StorageError error, LogSink& log);
std::unexpected<UiError> refuse(std::string_view message);
std::unexpected<UiError> refuse(const TextRow& row);
std::unexpected<UiError> refuse(FilledText text);
std::unexpected<UiError> refuse(const TextRow& row, bool english, std::vector<TextArg> args = {});
// The same mapping as a step's map: `OSTREL_TRY_MAP(text, from_storage(log), storage::read_setting(db,
// key));`
struct StorageErrorToUi {
    LogSink& log;
    UiError operator()(storage::StorageError error) const;
};
inline StorageErrorToUi from_storage(LogSink& log) { return StorageErrorToUi{log}; }
// A lower layer's error whose display text is the person's sentence, as a step's map:
// `OSTREL_TRY_MAP(called, displayed_error, engine::expand_skill_calls(skill, lookup));`
inline constexpr auto displayed_error = [](const auto& error) { return plain_ui_error(error.display()); };
// The platform error's sentence; repairable for the kinds the person can put right. Nothing is logged.
UiError ui_error_from_platform_error(engine::PlatformError error);
// The execution error's sentence, keyed by its kind (a platform failure by the platform error's).
UiError ui_error_from_execution_error(const engine::ExecutionError& error);
// The platform and execution errors' rows, by kind, with the values of their slots.
KeyedText platform_error_text(const engine::PlatformError& error);
KeyedText execution_error_text(const engine::ExecutionError& error);
// The keys of those rows: "platform.path_not_found", "input.web_address".
std::string platform_error_key(engine::PlatformErrorKind kind);
std::string_view input_kind_key(engine::InputKind kind);
// The slots' values as a JSON object, in the order given: {"position":"3"}, a slot holding a sentence
// of a row of its own as {"cause":{"key":…,"args":{…}}}.
std::string text_args_json(const std::vector<TextArg>& args);
// Logs the failure under "runtime" and gives "작업을 끝내지 못했습니다".
UiError ui_error_from_task_failure(TaskFailure failure, LogSink& log);
UiError skill_not_found_error();
// The errors that carry a code.
UiError busy_error();
UiError pad_layout_conflict_error();
UiError pad_frame_conflict_error();

}  // namespace ostrel::desktop

namespace ostrel::core::json {

template <>
struct JsonCodec<desktop::UiErrorCode> : PlainNameCodec<desktop::UiErrorCode, desktop::kUiErrorCodeNames> {};

// Never read back: the program only writes it. `code` is left out when there is none.
inline constexpr auto kUiErrorJson =
    record<desktop::UiError>("struct UiError", field<&desktop::UiError::message>("message"),
                             field<&desktop::UiError::repairable>("repairable"),
                             optional_field<&desktop::UiError::code>("code").omit_if_none());
template <>
struct JsonCodec<desktop::UiError> : RecordCodec<kUiErrorJson> {};

}  // namespace ostrel::core::json
