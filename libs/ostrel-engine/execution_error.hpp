#pragma once
// Why the engine did not carry out an action, or carried out only part of it. Its text (texts.hpp)
// becomes the reason of the action's status, and the message of a run refused before it starts.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "ostrel-core/support/error_variant.hpp"
#include "ostrel-engine/platform_error.hpp"

namespace ostrel::engine {

enum class ExecutionErrorKind {
    NotStarted,
    NotRunnable,
    DocumentRequired,
    InputRequired,
    InputNotAccepted,
    Platform,
    WindowsPartlyArranged,
    TabSetMissing,
    InvalidWebAddress,
    BrowserNotConnected,
    BrowserNoResponse,
    TabStashFailed,
};

// The kind of run input a button asks for (its names are in texts.hpp).
enum class InputKind { Text, WebAddress };

namespace execution_error {
struct NotStarted {
    bool operator==(const NotStarted&) const = default;
};
struct NotRunnable {
    bool operator==(const NotRunnable&) const = default;
};
struct DocumentRequired {
    bool operator==(const DocumentRequired&) const = default;
};
struct InputRequired {
    InputKind kind = InputKind::Text;
    bool operator==(const InputRequired&) const = default;
};
struct InputNotAccepted {
    bool operator==(const InputNotAccepted&) const = default;
};
struct Platform {
    PlatformError error;
    bool operator==(const Platform&) const = default;
};
struct WindowsPartlyArranged {
    std::string name;  // the app's display name
    std::uint32_t moved = 0;
    std::uint32_t missing = 0;
    bool operator==(const WindowsPartlyArranged&) const = default;
};
struct TabSetMissing {
    std::string name;  // the tab set's display name
    bool operator==(const TabSetMissing&) const = default;
};
struct InvalidWebAddress {
    bool operator==(const InvalidWebAddress&) const = default;
};
struct BrowserNotConnected {
    bool operator==(const BrowserNotConnected&) const = default;
};
struct BrowserNoResponse {
    bool operator==(const BrowserNoResponse&) const = default;
};
struct TabStashFailed {
    bool operator==(const TabStashFailed&) const = default;
};
}  // namespace execution_error

struct ExecutionError
    : core::ErrorVariant<ExecutionErrorKind, execution_error::NotStarted, execution_error::NotRunnable,
                         execution_error::DocumentRequired, execution_error::InputRequired,
                         execution_error::InputNotAccepted, execution_error::Platform,
                         execution_error::WindowsPartlyArranged, execution_error::TabSetMissing,
                         execution_error::InvalidWebAddress, execution_error::BrowserNotConnected,
                         execution_error::BrowserNoResponse, execution_error::TabStashFailed> {
    using ErrorVariant::ErrorVariant;
    // A platform failure is the `Platform` kind.
    ExecutionError(PlatformError error) : ErrorVariant(execution_error::Platform{std::move(error)}) {}

    // The wrapped platform error, when the kind is `Platform`.
    const PlatformError* platform() const;

    std::string display() const;
    std::string display_english() const;
};

template <class T>
using ExecutionResult = std::expected<T, ExecutionError>;

}  // namespace ostrel::engine
