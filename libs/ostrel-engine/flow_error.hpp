#pragma once
// Why a flow run, or a step of it, stopped, why the lookup of a called skill found none and why the
// memory of remembered settings refused: the flow runner's own cases with their sentences (texts.hpp),
// the rows of the lookup's or the keeper's own table they answer with, and the errors of the layers it
// calls, which show their own text. The Korean sentence becomes the reason of the flow's last outcome.
#include <cstdint>
#include <expected>
#include <iosfwd>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ostrel-core/support/error_variant.hpp"
#include "ostrel-core/text/text_row.hpp"
#include "ostrel-core/validation/validation_error.hpp"
#include "ostrel-engine/execution_error.hpp"
#include "ostrel-engine/platform_error.hpp"

namespace ostrel::engine {

// Why a SkillLookup answered no skill: none has the id, or what the lookup reads from could not be read.
enum class LookupErrorKind : std::uint8_t { Missing, Unreadable };

namespace lookup_error {
// No built-in template and no stored skill has the id: "호출할 Skill을 찾지 못했습니다".
struct Missing {
    bool operator==(const Missing&) const = default;
};
// The skill, or the library it is kept in, could not be read; the row of the lookup's own table says
// which.
struct Unreadable {
    core::TextRow row;
    bool operator==(const Unreadable&) const = default;
};
}  // namespace lookup_error

struct LookupError : core::ErrorVariant<LookupErrorKind, lookup_error::Missing, lookup_error::Unreadable> {
    using ErrorVariant::ErrorVariant;

    // The Korean sentence: the flow runner's for a missing skill, the row's otherwise.
    std::string display() const;
};

// The variants in their declaration order.
enum class FlowErrorKind : std::uint8_t {
    Cancelled,
    TimeLimit,
    CountLimit,
    TooManyActions,
    UnknownTarget,
    ChooseTarget,
    DeviceNotConnected,
    ChooseDevice,
    ChooseFile,
    ChooseApp,
    CalledSkillMissing,
    StateUnreadable,
    DeviceUnchanged,
    ActionUnfinished,
    DuplicateUnknown,
    BadNewFileName,
    WaitCancelled,
    RememberFailed,
    RestoreFailed,
    BranchAbnormal,
    ParallelFailed,
    CallCycle,
    ExpandedTooMany,
    ModeCallee,
    CalleeMismatch,
    SharedSkillMissing,
    Platform,
    Execution,
    Validation,
    TabMessage,
    Lookup,
};

namespace flow_error {
struct Cancelled {
    bool operator==(const Cancelled&) const = default;
};
struct TimeLimit {
    bool operator==(const TimeLimit&) const = default;
};
struct CountLimit {
    bool operator==(const CountLimit&) const = default;
};
struct TooManyActions {
    bool operator==(const TooManyActions&) const = default;
};
struct UnknownTarget {
    bool operator==(const UnknownTarget&) const = default;
};
struct ChooseTarget {
    std::string name;  // the slot's name
    bool operator==(const ChooseTarget&) const = default;
};
struct DeviceNotConnected {
    std::string name;  // the slot's name
    bool operator==(const DeviceNotConnected&) const = default;
};
struct ChooseDevice {
    bool operator==(const ChooseDevice&) const = default;
};
struct ChooseFile {
    bool operator==(const ChooseFile&) const = default;
};
struct ChooseApp {
    bool operator==(const ChooseApp&) const = default;
};
struct CalledSkillMissing {
    bool operator==(const CalledSkillMissing&) const = default;
};
struct StateUnreadable {
    bool operator==(const StateUnreadable&) const = default;
};
struct DeviceUnchanged {
    bool operator==(const DeviceUnchanged&) const = default;
};
struct ActionUnfinished {
    bool operator==(const ActionUnfinished&) const = default;
};
struct DuplicateUnknown {
    bool operator==(const DuplicateUnknown&) const = default;
};
struct BadNewFileName {
    bool operator==(const BadNewFileName&) const = default;
};
struct WaitCancelled {
    bool operator==(const WaitCancelled&) const = default;
};
struct RememberFailed {
    bool operator==(const RememberFailed&) const = default;
};
struct RestoreFailed {
    bool operator==(const RestoreFailed&) const = default;
};
struct BranchAbnormal {
    bool operator==(const BranchAbnormal&) const = default;
};
struct ParallelFailed {
    bool operator==(const ParallelFailed&) const = default;
};
struct CallCycle {
    bool operator==(const CallCycle&) const = default;
};
struct ExpandedTooMany {
    bool operator==(const ExpandedTooMany&) const = default;
};
struct ModeCallee {
    bool operator==(const ModeCallee&) const = default;
};
struct CalleeMismatch {
    bool operator==(const CalleeMismatch&) const = default;
};
struct SharedSkillMissing {
    bool operator==(const SharedSkillMissing&) const = default;
};
struct Platform {
    PlatformError error;
    bool operator==(const Platform&) const = default;
};
struct Execution {
    ExecutionError error;
    bool operator==(const Execution&) const = default;
};
struct Validation {
    core::ValidationError error;
    bool operator==(const Validation&) const = default;
};
// The browser extension's own message for a tab it could not handle.
struct TabMessage {
    std::string message;
    bool operator==(const TabMessage&) const = default;
};
// The lookup found no callee.
struct Lookup {
    LookupError error;
    bool operator==(const Lookup&) const = default;
};
}  // namespace flow_error

struct FlowError
    : core::ErrorVariant<FlowErrorKind, flow_error::Cancelled, flow_error::TimeLimit, flow_error::CountLimit,
                         flow_error::TooManyActions, flow_error::UnknownTarget, flow_error::ChooseTarget,
                         flow_error::DeviceNotConnected, flow_error::ChooseDevice, flow_error::ChooseFile,
                         flow_error::ChooseApp, flow_error::CalledSkillMissing, flow_error::StateUnreadable,
                         flow_error::DeviceUnchanged, flow_error::ActionUnfinished,
                         flow_error::DuplicateUnknown, flow_error::BadNewFileName, flow_error::WaitCancelled,
                         flow_error::RememberFailed, flow_error::RestoreFailed, flow_error::BranchAbnormal,
                         flow_error::ParallelFailed, flow_error::CallCycle, flow_error::ExpandedTooMany,
                         flow_error::ModeCallee, flow_error::CalleeMismatch, flow_error::SharedSkillMissing,
                         flow_error::Platform, flow_error::Execution, flow_error::Validation,
                         flow_error::TabMessage, flow_error::Lookup> {
    using ErrorVariant::ErrorVariant;
    // The errors of the layers a flow calls are cases of their own.
    FlowError(PlatformError error) : ErrorVariant(flow_error::Platform{std::move(error)}) {}
    FlowError(ExecutionError error) : ErrorVariant(flow_error::Execution{std::move(error)}) {}
    FlowError(core::ValidationError error) : ErrorVariant(flow_error::Validation{std::move(error)}) {}
    FlowError(LookupError error) : ErrorVariant(flow_error::Lookup{std::move(error)}) {}

    // The Korean sentence: the case's own, or the wrapped error's text.
    std::string display() const;
};

// Success, or why the flow stopped.
using FlowResult = std::expected<void, FlowError>;

// Why the memory of remembered settings did not do what a step asked: the engine's own refusals of a
// workspace run, a platform failure, the keeper's refusal in a row of its own table, or the settings a
// restore could not put back.
enum class MemoryErrorKind : std::uint8_t {
    EnvironmentRemembers,
    EnvironmentRestores,
    Platform,
    Refused,
    Unrestored,
};

namespace memory_error {
struct EnvironmentRemembers {
    bool operator==(const EnvironmentRemembers&) const = default;
};
struct EnvironmentRestores {
    bool operator==(const EnvironmentRestores&) const = default;
};
struct Platform {
    PlatformError error;
    bool operator==(const Platform&) const = default;
};
// The keeper's refusal, a row of its own table: its store could not be read or written, it holds the
// setting otherwise, it has no such name.
struct Refused {
    core::TextRow row;
    std::string name = {};  // fills the row's `{name}`, for a row that has one
    bool operator==(const Refused&) const = default;
};
// One remembered setting a restore did not put back: the platform's failure to read or write it, or the
// keeper's row saying why it left it as it is.
using UnrestoredSetting = std::variant<PlatformError, core::TextRow>;
// The settings a restore did not put back, in the order they were remembered; shown one after another,
// joined by " · ".
struct Unrestored {
    std::vector<UnrestoredSetting> settings;
    bool operator==(const Unrestored&) const = default;
};
}  // namespace memory_error

struct MemoryError : core::ErrorVariant<MemoryErrorKind, memory_error::EnvironmentRemembers,
                                        memory_error::EnvironmentRestores, memory_error::Platform,
                                        memory_error::Refused, memory_error::Unrestored> {
    using ErrorVariant::ErrorVariant;
    MemoryError(PlatformError error) : ErrorVariant(memory_error::Platform{std::move(error)}) {}

    // The Korean sentence the failed outcome shows.
    std::string display() const;
};

// Nothing, or why the memory refused.
using MemoryResult = std::expected<void, MemoryError>;

// "CountLimit", "Platform(…)": for test output.
void PrintTo(const LookupError& error, std::ostream* os);
void PrintTo(const FlowError& error, std::ostream* os);
void PrintTo(const MemoryError& error, std::ostream* os);

}  // namespace ostrel::engine
