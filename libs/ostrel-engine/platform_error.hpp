#pragma once
// The one error type of the platform layer: every operation of `PlatformOps` fails only with one of
// these. Each kind has the sentence the person reads and the English wording the pages show for it
// (both in texts.hpp), and a debug form for logs.
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "ostrel-core/support/error_variant.hpp"
#include "ostrel-engine/texts.hpp"

namespace ostrel::engine {

enum class PlatformErrorKind {
    Cancelled,
    StudyAlreadyActive,
    InvalidDocument,
    StartupDisabledByUser,
    StartupManagedByPolicy,
    DestinationExists,
    AppNotFound,
    WindowNotFound,
    WindowAmbiguous,
    PathNotFound,
    Timeout,
    PermissionDenied,
    NotSupported,
    Unexpected,
};

namespace platform_error {
struct Cancelled {
    bool operator==(const Cancelled&) const = default;
};
struct StudyAlreadyActive {
    bool operator==(const StudyAlreadyActive&) const = default;
};
struct InvalidDocument {
    bool operator==(const InvalidDocument&) const = default;
};
struct StartupDisabledByUser {
    bool operator==(const StartupDisabledByUser&) const = default;
};
struct StartupManagedByPolicy {
    bool operator==(const StartupManagedByPolicy&) const = default;
};
struct DestinationExists {
    std::string name;
    bool operator==(const DestinationExists&) const = default;
};
struct AppNotFound {
    std::string display_name;
    bool operator==(const AppNotFound&) const = default;
};
struct WindowNotFound {
    std::string display_name;
    bool operator==(const WindowNotFound&) const = default;
};
struct WindowAmbiguous {
    std::string display_name;
    bool operator==(const WindowAmbiguous&) const = default;
};
struct PathNotFound {
    std::string path;  // kept for logs; the person's sentence does not show it
    bool operator==(const PathNotFound&) const = default;
};
// `operation` is one of the operation texts below.
struct Timeout {
    std::string operation;
    bool operator==(const Timeout&) const = default;
};
struct PermissionDenied {
    std::string operation;
    bool operator==(const PermissionDenied&) const = default;
};
struct NotSupported {
    std::string operation;
    bool operator==(const NotSupported&) const = default;
};
struct Unexpected {
    std::string operation;
    std::string detail;  // the system's error or other cause, for logs only
    bool operator==(const Unexpected&) const = default;
};
}  // namespace platform_error

struct PlatformError
    : core::ErrorVariant<PlatformErrorKind, platform_error::Cancelled, platform_error::StudyAlreadyActive,
                         platform_error::InvalidDocument, platform_error::StartupDisabledByUser,
                         platform_error::StartupManagedByPolicy, platform_error::DestinationExists,
                         platform_error::AppNotFound, platform_error::WindowNotFound,
                         platform_error::WindowAmbiguous, platform_error::PathNotFound,
                         platform_error::Timeout, platform_error::PermissionDenied,
                         platform_error::NotSupported, platform_error::Unexpected> {
    using ErrorVariant::ErrorVariant;

    std::string display() const;          // the Korean sentence
    std::string display_english() const;  // the pages' English wording
    std::string debug() const;            // `WindowNotFound { display_name: "..." }`
};

template <class T>
using PlatformResult = std::expected<T, PlatformError>;

// The variant name of a kind, as the debug form writes it.
std::string_view platform_error_kind_name(PlatformErrorKind kind);

// The English name of an operation text; a text without a twin (or not in the table) comes back as is.
std::string_view english_operation_text(std::string_view text);

}  // namespace ostrel::engine
