#pragma once
// UiError: the one failure shape the pages read from a command, and the mappings that turn the lower
// layers' failures into it with the sentence the person reads.
//
//     return storage_failure(std::move(error), log);   // logs "storage"
//
// Its JSON has `code` only when the error carries one, never as null. A command's rejection goes
// through the value tree, so its keys come out sorted (`code`, `message`, `repairable`); an event
// payload is written in declaration order (`message`, `repairable`, `code`).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "codecs/log_sink.hpp"
#include "ostrel-core/json/names.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/validation/validation_error.hpp"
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

struct UiError {
    std::string message;  // never empty
    bool repairable = false;
    std::optional<UiErrorCode> code;
    friend bool operator==(const UiError&, const UiError&) = default;
};

// The failure the shell reports for background work that did not complete: the job ended abnormally
// or was dropped before it ran. `reason` is what the "runtime" log line says.
struct TaskFailure {
    std::string reason;
};

// A sentence of a command's own that the person cannot put right: repairable false, no code.
UiError plain_ui_error(std::string_view message);
// The sentence of a refused skill; nothing is logged.
UiError validation_error_message(const core::ValidationError& error);
// Logs the storage error's display text under "storage", then gives the person's sentence: the
// validation sentence for a refused skill, the fixed advice for the database, an unreadable record or
// a newer library (their detail never reaches the page), the display text otherwise.
UiError ui_error_from_storage_error(storage::StorageError error, LogSink& log);
// The two as the failure of a result: `return refuse(texts::kEmptyName);`.
std::unexpected<UiError> storage_failure(storage::StorageError error, LogSink& log);
std::unexpected<UiError> refuse(std::string_view message);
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
