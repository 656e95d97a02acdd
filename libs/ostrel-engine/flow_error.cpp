/*
 * Turns the three error types into the Korean sentence shown to the user and into short text for
 * test output. Each error is a variant whose index picks its entry in the tables below, so the
 * tables have to follow the order of the variants in the header. An empty sentence marks a kind
 * whose text is built from the data it carries: display() then takes it from the wrapped error,
 * the message or the row, and PrintTo adds that text in brackets after the kind's name.
 */
#include "ostrel-engine/flow_error.hpp"

#include <array>
#include <ostream>
#include <string_view>

#include "internal/texts_fill.hpp"

namespace ostrel::engine {
namespace {

namespace text = flow_text;

// Taken from the variant, so the tables grow with it. An entry too many does not compile, but a
// missing one does and leaves an empty string at the end.
constexpr std::size_t kFlowKinds = std::variant_size_v<FlowError::Variant>;

// Matched to the variant by position alone: CountLimit has index 2 and Lookup, the last, index 30.
// Two entries in the wrong order would compile and print the wrong name.
constexpr std::array<std::string_view, kFlowKinds> kFlowKindNames{"Cancelled",
                                                                  "TimeLimit",
                                                                  "CountLimit",
                                                                  "TooManyActions",
                                                                  "UnknownTarget",
                                                                  "ChooseTarget",
                                                                  "DeviceNotConnected",
                                                                  "ChooseDevice",
                                                                  "ChooseFile",
                                                                  "ChooseApp",
                                                                  "CalledSkillMissing",
                                                                  "StateUnreadable",
                                                                  "DeviceUnchanged",
                                                                  "ActionUnfinished",
                                                                  "DuplicateUnknown",
                                                                  "BadNewFileName",
                                                                  "WaitCancelled",
                                                                  "RememberFailed",
                                                                  "RestoreFailed",
                                                                  "BranchAbnormal",
                                                                  "ParallelFailed",
                                                                  "CallCycle",
                                                                  "ExpandedTooMany",
                                                                  "ModeCallee",
                                                                  "CalleeMismatch",
                                                                  "SharedSkillMissing",
                                                                  "Platform",
                                                                  "Execution",
                                                                  "Validation",
                                                                  "TabMessage",
                                                                  "Lookup"};

// Each kind's sentence by variant index; the cases that wrap another error or carry a sentence of
// their own have none here.
constexpr std::array<std::string_view, kFlowKinds> kFlowSentences{text::kCancelled,
                                                                  text::kTimeLimit,
                                                                  text::kCountLimit,
                                                                  text::kTooManyActions,
                                                                  text::kUnknownTarget,
                                                                  text::kChooseTarget,
                                                                  text::kDeviceNotConnected,
                                                                  text::kChooseDevice,
                                                                  text::kChooseFile,
                                                                  text::kChooseApp,
                                                                  text::kCalledSkillMissing,
                                                                  text::kStateUnreadable,
                                                                  text::kDeviceUnchanged,
                                                                  text::kActionUnfinished,
                                                                  text::kDuplicateUnknown,
                                                                  text::kBadNewFileName,
                                                                  text::kWaitCancelled,
                                                                  text::kRememberFailed,
                                                                  text::kRestoreFailed,
                                                                  text::kBranchAbnormal,
                                                                  text::kParallelFailed,
                                                                  text::kCallCycle,
                                                                  text::kExpandedTooMany,
                                                                  text::kModeCallee,
                                                                  text::kCalleeMismatch,
                                                                  text::kSharedSkillMissing,
                                                                  {},
                                                                  {},
                                                                  {},
                                                                  {},
                                                                  {}};

// Has no table of sentences beside it, because PrintTo writes the full text for both kinds.
constexpr std::array<std::string_view, std::variant_size_v<LookupError::Variant>> kLookupKindNames{
    "Missing", "Unreadable"};

constexpr std::array<std::string_view, std::variant_size_v<MemoryError::Variant>> kMemoryKindNames{
    "EnvironmentRemembers", "EnvironmentRestores", "Platform", "Refused", "Unrestored"};

// The three empty entries are Platform, Refused and Unrestored, whose text display() builds.
// PrintTo goes by the same emptiness, so filling one in would drop the details from test output.
constexpr std::array<std::string_view, std::variant_size_v<MemoryError::Variant>> kMemorySentences{
    text::kEnvironmentRemembers, text::kEnvironmentRestores, {}, {}, {}};

// One part of the joined sentence: the platform's own text for a failed read or write, otherwise
// the keeper's row.
std::string unrestored_text(const memory_error::UnrestoredSetting& setting) {
    if (const auto* failure = std::get_if<PlatformError>(&setting)) return failure->display();
    return std::string(std::get<core::TextRow>(setting).korean);
}

}  // namespace

std::string LookupError::display() const {
    if (const auto* unreadable = std::get_if<lookup_error::Unreadable>(&value))
        return std::string(unreadable->row.korean);
    // The same sentence as the flow's own CalledSkillMissing, so the user reads one text whether
    // the lookup or the run misses the skill.
    return std::string(text::kCalledSkillMissing);
}

std::string FlowError::display() const {
    // The branches have to be if constexpr: the lambda is compiled once for each kind, and most
    // kinds have no error, message or name to read.
    return std::visit(
        [&](const auto& e) -> std::string {
            using T = std::decay_t<decltype(e)>;
            // The order decides. Validation gets its text from a free function, and the next test
            // takes whatever wraps an error with a display(), here Platform, Execution and Lookup.
            // Then come the tab's message and the kinds with a name, ChooseTarget and
            // DeviceNotConnected, whose sentence has a place for it: a slot named 대상 other gives
            // ‘대상 other’ 대상을 선택하세요. The rest show their table entry as it is, so a new kind that
            // fits no branch needs a sentence there.
            if constexpr (std::is_same_v<T, flow_error::Validation>)
                return core::validation_error_text(e.error);
            else if constexpr (requires { e.error.display(); })
                return e.error.display();
            else if constexpr (std::is_same_v<T, flow_error::TabMessage>)
                return e.message;
            else if constexpr (requires { e.name; })
                return detail::fill_text(kFlowSentences[value.index()], fmt::arg("name", e.name));
            else
                return std::string(kFlowSentences[value.index()]);
        },
        value);
}

// Works like FlowError::display(), but the sentence of a refusal comes from the row it carries and
// not from the table, so the keeper can add refusals without a change here.
std::string MemoryError::display() const {
    return std::visit(
        [&](const auto& e) -> std::string {
            using T = std::decay_t<decltype(e)>;
            // Tested by type, since Platform and Refused have empty table entries and would
            // otherwise show nothing.
            if constexpr (std::is_same_v<T, memory_error::Platform>)
                return e.error.display();
            else if constexpr (std::is_same_v<T, memory_error::Refused>)
                return detail::fill_text(e.row.korean, fmt::arg("name", e.name));
            else if constexpr (std::is_same_v<T, memory_error::Unrestored>) {
                std::string joined;
                for (const memory_error::UnrestoredSetting& setting : e.settings) {
                    // The separator goes in front of each text but the first, so two settings A
                    // and B give A · B and a single one stands alone. An empty list gives an empty
                    // string.
                    if (!joined.empty()) joined += " · ";
                    joined += unrestored_text(setting);
                }
                return joined;
            } else
                return std::string(kMemorySentences[value.index()]);
        },
        value);
}

// GoogleTest finds these overloads through the namespace of the error types and uses them when an
// expectation fails. The sentence is written for both lookup kinds, as in Missing(호출할 Skill을 찾지
// 못했습니다).
void PrintTo(const LookupError& error, std::ostream* os) {
    *os << kLookupKindNames[error.value.index()] << "(" << error.display() << ")";
}

void PrintTo(const FlowError& error, std::ostream* os) {
    *os << kFlowKindNames[error.value.index()];
    // A kind with a fixed sentence is told by its name alone, so ChooseTarget prints without the
    // slot's name. Platform, Execution, Validation, TabMessage and Lookup say too little by name,
    // and their text follows in brackets.
    if (kFlowSentences[error.value.index()].empty()) *os << "(" << error.display() << ")";
}

void PrintTo(const MemoryError& error, std::ostream* os) {
    *os << kMemoryKindNames[error.value.index()];
    // EnvironmentRemembers and EnvironmentRestores print as bare names; an Unrestored error lists
    // its settings in the brackets, joined as the user sees them.
    if (kMemorySentences[error.value.index()].empty()) *os << "(" << error.display() << ")";
}

}  // namespace ostrel::engine
