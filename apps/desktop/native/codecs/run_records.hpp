#pragma once
// A run as the pages follow it: the input a run is given, the announcement before each action, each
// action's outcome and the run's summary. The summary is the reply of `run_skill` and `try_skill`, the
// payload of ostrel://skill-finished and the stored payload of a "skill_run" event; an outcome is the
// payload of ostrel://action-finished; the announcement that of ostrel://action-started.
//
// ActionStatus {"state"[,"reason"[,"repairable"]]}: the state first; succeeded and cancelled carry
// nothing else, skipped and partial a reason, failed a reason and whether the person can repair it.
// ActionOutcome {"index","kind","status"[,"detail"]}: `detail` only for a browser action's result.
// ExecutionSummary {"skill_id","skill_name","total","succeeded","failed","skipped","partial",
// "cancelled","results"}.
// ActionStartedEvent {"index","kind","skill_id","skill_name","total"}.
// RunInput {"kind":"document","path"} | {"kind":"web","url"} | {"kind":"text","text"}, or the array
// form [kind, value].
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model_json/browser_records.hpp"
#include "ostrel-core/support/boxed.hpp"
#include "ostrel-engine/run_context.hpp"
#include "ostrel-engine/skill_run.hpp"

namespace ostrel::desktop {

// Sent before an action starts, so that a window that did not start the run can name it.
struct ActionStartedEvent {
    std::uint64_t index = 0;
    std::string kind;  // the action's type name
    std::string skill_id;
    std::string skill_name;
    std::uint64_t total = 0;
    friend bool operator==(const ActionStartedEvent&, const ActionStartedEvent&) = default;
};

inline constexpr std::array<std::string_view, 3> kRunInputNames{"document", "web", "text"};

}  // namespace ostrel::desktop

namespace ostrel::core::json {

// An optional value kept on the heap, read and written as OptionalCodec<Inner> does.
template <class Inner>
struct BoxedCodec {
    using value_type = core::Boxed<typename Inner::value_type>;
    using json_form = OptionalCodec<Inner>;  // read and written as an optional value
    [[nodiscard]] static JsonResult<value_type> from_text(TextReader& reader) {
        return boxed(OptionalCodec<Inner>::from_text(reader));
    }
    [[nodiscard]] static JsonResult<value_type> from_content(BufferedValue&& content) {
        return boxed(OptionalCodec<Inner>::from_content(std::move(content)));
    }
    [[nodiscard]] static JsonResult<value_type> from_value(Value&& value) {
        return boxed(OptionalCodec<Inner>::from_value(std::move(value)));
    }
    template <class Sink>
    static void write(Sink& out, const value_type& value) {
        if (value)
            Inner::write(out, *value);
        else
            out.null();
    }

private:
    [[nodiscard]] static JsonResult<value_type> boxed(
        JsonResult<typename OptionalCodec<Inner>::value_type> read) {
        if (!read) return fail(std::move(read.error()));
        return value_type(*std::move(read));
    }
};

namespace run_detail {
namespace status = engine::action_status;
namespace input = engine::run_input;

inline constexpr auto kSkippedJson = record<status::Skipped>("struct variant ActionStatus::Skipped",
                                                             field<&status::Skipped::reason>("reason"));
inline constexpr auto kPartialJson = record<status::Partial>("struct variant ActionStatus::Partial",
                                                             field<&status::Partial::reason>("reason"));
inline constexpr auto kFailedJson =
    record<status::Failed>("struct variant ActionStatus::Failed", field<&status::Failed::reason>("reason"),
                           field<&status::Failed::repairable>("repairable"));

inline constexpr auto kDocumentInputJson =
    record<input::Document>("struct variant RunInput::Document", field<&input::Document::path>("path"));
inline constexpr auto kWebInputJson =
    record<input::Web>("struct variant RunInput::Web", field<&input::Web::url>("url"));
inline constexpr auto kTextInputJson =
    record<input::Text>("struct variant RunInput::Text", field<&input::Text::text>("text"));
}  // namespace run_detail

inline constexpr auto kActionStatusJson = internally_tagged<engine::ActionStatus>(
    "state", "internally tagged enum ActionStatus",
    unit_variant(engine::kActionStatusNames[0], "unit variant ActionStatus::Succeeded"),
    variant_body<RecordCodec<run_detail::kSkippedJson>>(engine::kActionStatusNames[1]),
    variant_body<RecordCodec<run_detail::kPartialJson>>(engine::kActionStatusNames[2]),
    variant_body<RecordCodec<run_detail::kFailedJson>>(engine::kActionStatusNames[3]),
    unit_variant(engine::kActionStatusNames[4], "unit variant ActionStatus::Cancelled"));
template <>
struct JsonCodec<engine::ActionStatus> : InternallyTaggedCodec<kActionStatusJson> {};

inline constexpr auto kActionOutcomeJson = record<engine::ActionOutcome>(
    "struct ActionOutcome", field<&engine::ActionOutcome::index>("index"),
    field<&engine::ActionOutcome::kind>("kind"), field<&engine::ActionOutcome::status>("status"),
    Field<&engine::ActionOutcome::detail, BoxedCodec<JsonCodec<core::BrowserCommandResult>>,
          Presence::optional>{"detail", Omit::when_none});
template <>
struct JsonCodec<engine::ActionOutcome> : RecordCodec<kActionOutcomeJson> {};

inline constexpr auto kExecutionSummaryJson = record<engine::ExecutionSummary>(
    "struct ExecutionSummary", field<&engine::ExecutionSummary::skill_id>("skill_id"),
    field<&engine::ExecutionSummary::skill_name>("skill_name"),
    field<&engine::ExecutionSummary::total>("total"),
    field<&engine::ExecutionSummary::succeeded>("succeeded"),
    field<&engine::ExecutionSummary::failed>("failed"), field<&engine::ExecutionSummary::skipped>("skipped"),
    field<&engine::ExecutionSummary::partial>("partial"),
    field<&engine::ExecutionSummary::cancelled>("cancelled"),
    field<&engine::ExecutionSummary::results>("results"));
template <>
struct JsonCodec<engine::ExecutionSummary> : RecordCodec<kExecutionSummaryJson> {};

inline constexpr auto kActionStartedEventJson = record<desktop::ActionStartedEvent>(
    "struct ActionStartedEvent", field<&desktop::ActionStartedEvent::index>("index"),
    field<&desktop::ActionStartedEvent::kind>("kind"),
    field<&desktop::ActionStartedEvent::skill_id>("skill_id"),
    field<&desktop::ActionStartedEvent::skill_name>("skill_name"),
    field<&desktop::ActionStartedEvent::total>("total"));
template <>
struct JsonCodec<desktop::ActionStartedEvent> : RecordCodec<kActionStartedEventJson> {};

inline constexpr auto kRunInputJson = internally_tagged<engine::RunInput>(
    "kind", "internally tagged enum RunInput",
    variant_body<RecordCodec<run_detail::kDocumentInputJson>>(desktop::kRunInputNames[0]),
    variant_body<RecordCodec<run_detail::kWebInputJson>>(desktop::kRunInputNames[1]),
    variant_body<RecordCodec<run_detail::kTextInputJson>>(desktop::kRunInputNames[2]));
template <>
struct JsonCodec<engine::RunInput> : InternallyTaggedCodec<kRunInputJson> {};

}  // namespace ostrel::core::json
