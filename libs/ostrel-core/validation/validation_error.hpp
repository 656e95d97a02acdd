#pragma once
// The one error of skill validation, and its display text.
#include <cstdint>
#include <expected>
#include <iosfwd>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "ostrel-core/support/error_variant.hpp"

namespace ostrel::core {

// `index` is the 0-based position of the offending action in the list under validation (0 for an
// action inside a flow); `len` and `limit` count characters or bytes as each case says.
namespace validation_error {
struct InvalidSkillKind {
    bool operator==(const InvalidSkillKind&) const = default;
};
struct InvalidFlow {
    bool operator==(const InvalidFlow&) const = default;
};
struct UnsupportedVersion {
    bool operator==(const UnsupportedVersion&) const = default;
};
struct InvalidDocument {
    bool operator==(const InvalidDocument&) const = default;
};
struct InvalidCaptureFolder {
    std::uint64_t index = 0;
    bool operator==(const InvalidCaptureFolder&) const = default;
};
struct InvalidFileName {
    std::uint64_t index = 0;
    bool operator==(const InvalidFileName&) const = default;
};
struct MixedInputs {
    bool operator==(const MixedInputs&) const = default;
};
struct EmptyName {
    bool operator==(const EmptyName&) const = default;
};
struct NameTooLong {
    std::uint64_t len = 0;  // characters
    std::uint64_t limit = 0;
    bool operator==(const NameTooLong&) const = default;
};
struct NoActions {
    bool operator==(const NoActions&) const = default;
};
struct TooManyActions {
    std::uint64_t count = 0;
    std::uint64_t limit = 0;
    bool operator==(const TooManyActions&) const = default;
};
struct UnsupportedUrlScheme {
    std::uint64_t index = 0;
    bool operator==(const UnsupportedUrlScheme&) const = default;
};
struct UrlTooLong {
    std::uint64_t index = 0;
    std::uint64_t len = 0;  // bytes
    std::uint64_t limit = 0;
    bool operator==(const UrlTooLong&) const = default;
};
struct ControlCharacter {
    std::uint64_t index = 0;
    bool operator==(const ControlCharacter&) const = default;
};
struct TextTooLong {
    std::uint64_t index = 0;
    std::uint64_t len = 0;  // characters
    std::uint64_t limit = 0;
    bool operator==(const TextTooLong&) const = default;
};
struct EmptyHotkey {
    std::uint64_t index = 0;
    bool operator==(const EmptyHotkey&) const = default;
};
struct UnconfiguredAction {
    std::uint64_t index = 0;
    bool operator==(const UnconfiguredAction&) const = default;
};
struct EmptyIcon {
    bool operator==(const EmptyIcon&) const = default;
};
}  // namespace validation_error

// The variants in their declaration order.
enum class ValidationErrorKind : std::uint8_t {
    InvalidSkillKind,
    InvalidFlow,
    UnsupportedVersion,
    InvalidDocument,
    InvalidCaptureFolder,
    InvalidFileName,
    MixedInputs,
    EmptyName,
    NameTooLong,
    NoActions,
    TooManyActions,
    UnsupportedUrlScheme,
    UrlTooLong,
    ControlCharacter,
    TextTooLong,
    EmptyHotkey,
    UnconfiguredAction,
    EmptyIcon,
};

struct ValidationError
    : ErrorVariant<ValidationErrorKind, validation_error::InvalidSkillKind, validation_error::InvalidFlow,
                   validation_error::UnsupportedVersion, validation_error::InvalidDocument,
                   validation_error::InvalidCaptureFolder, validation_error::InvalidFileName,
                   validation_error::MixedInputs, validation_error::EmptyName, validation_error::NameTooLong,
                   validation_error::NoActions, validation_error::TooManyActions,
                   validation_error::UnsupportedUrlScheme, validation_error::UrlTooLong,
                   validation_error::ControlCharacter, validation_error::TextTooLong,
                   validation_error::EmptyHotkey, validation_error::UnconfiguredAction,
                   validation_error::EmptyIcon> {
    using ErrorVariant::ErrorVariant;

    // The sentence of the case (texts.hpp), its numbers filled in.
    std::string display() const;
    // The same sentence, appended.
    void append_display(std::string& out) const;
};

// Valid, or the first rule that failed.
using ValidationResult = std::expected<void, ValidationError>;

// Appends the sentence the person reads when a skill is refused.
void format_validation_error(const ValidationError& error, std::string& out);
std::string validation_error_text(const ValidationError& error);

// For test output.
void PrintTo(const ValidationError& error, std::ostream* os);
void PrintTo(const ValidationResult& result, std::ostream* os);

}  // namespace ostrel::core
