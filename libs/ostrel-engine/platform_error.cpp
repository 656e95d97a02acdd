/*
 * Turns a platform error into its Korean or English sentence, or into a debug form for logs. The
 * sentence is picked by the variant's index and the debug name by the kind's number, so the enum,
 * the variant, the name list and the text table must all keep one order. Which fields get filled
 * in is decided at compile time from the members each alternative has.
 */
#include "ostrel-engine/platform_error.hpp"

#include <fmt/format.h>

#include "internal/texts_fill.hpp"
#include "ostrel-core/text/escape.hpp"

namespace ostrel::engine {

namespace {

// The array's size comes from the variant, so a name too few still compiles and leaves an empty
// one at the end; add a new kind's name at its enum position.
constexpr std::array<std::string_view, std::variant_size_v<PlatformError::Variant>> kKindNames = {
    "Cancelled",
    "StudyAlreadyActive",
    "InvalidDocument",
    "StartupDisabledByUser",
    "StartupManagedByPolicy",
    "DestinationExists",
    "AppNotFound",
    "WindowNotFound",
    "WindowAmbiguous",
    "PathNotFound",
    "Timeout",
    "PermissionDenied",
    "NotSupported",
    "Unexpected",
};

// Compares lengths only; two rows swapped in either table would still pass.
static_assert(kPlatformErrorTexts.size() == kKindNames.size(), "one text per kind");

std::string text_of(const PlatformError& error, detail::Language language) {
    const std::string_view sentence = detail::in_language(kPlatformErrorTexts[error.value.index()], language);
    return std::visit(
        [&](const auto& e) -> std::string {
            // The first member that matches decides the single field passed on, so Unexpected
            // fills only its operation and its detail stays out of the sentence.
            if constexpr (requires { e.display_name; })
                return detail::fill_text(sentence, fmt::arg("display_name", e.display_name));
            else if constexpr (requires { e.operation; })
                return detail::fill_text(sentence,
                                         fmt::arg("operation", language == detail::Language::English
                                                                   ? english_operation_text(e.operation)
                                                                   : std::string_view(e.operation)));
            else if constexpr (requires { e.name; })
                return detail::fill_text(sentence, fmt::arg("name", e.name));
            else
                return detail::fill_text(sentence);  // a path is kept for logs, never shown
        },
        error.value);
}

}  // namespace

// The result may view the argument itself, so the caller's text must outlive it.
std::string_view english_operation_text(std::string_view text) {
    for (const auto& entry : kOperationTexts)
        if (entry.text == text) return entry.english.value_or(entry.text);
    return text;
}

std::string_view platform_error_kind_name(PlatformErrorKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

std::string PlatformError::display() const { return text_of(*this, detail::Language::Korean); }

std::string PlatformError::display_english() const { return text_of(*this, detail::Language::English); }

// The kind's name and its text members by name, in declaration order.
std::string PlatformError::debug() const {
    std::string out(platform_error_kind_name(kind()));
    std::string members;
    const auto member = [&](std::string_view key, const std::string& text) {
        members += fmt::format("{}{}: {}", members.empty() ? "" : ", ", key, core::debug_quoted(text));
    };
    // These tests are independent, unlike the chain in text_of, so Unexpected lists both its
    // operation and its detail.
    std::visit(
        [&](const auto& e) {
            if constexpr (requires { e.name; }) member("name", e.name);
            if constexpr (requires { e.display_name; }) member("display_name", e.display_name);
            if constexpr (requires { e.path; }) member("path", e.path);
            if constexpr (requires { e.operation; }) member("operation", e.operation);
            if constexpr (requires { e.detail; }) member("detail", e.detail);
        },
        value);
    // A kind without members prints as its bare name, such as Cancelled, with no braces.
    if (!members.empty()) out += fmt::format(" {{ {} }}", members);
    return out;
}

}  // namespace ostrel::engine
