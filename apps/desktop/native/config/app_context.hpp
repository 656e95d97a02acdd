#pragma once
// The application context: everything the shell needs before it can open a window, built once at
// start-up and read-only from then on.
#include <cstdint>
#include <optional>
#include <string_view>

#include "config/app_config.hpp"
#include "config/assets.hpp"
#include "config/icons.hpp"

namespace ostrel::desktop::config {

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string_view pre_release;
    std::string_view build;
    friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

// "1.3.2", "1.3.2-rc.1+b7"; none for anything that is not a semantic version.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

struct PackageInfo {
    std::string_view name = kProductName;
    SemanticVersion version;
    std::string_view authors;
    std::string_view description = "Ostrel desktop shell.";
    std::string_view package_name = "ostrel-desktop";
};

struct AppContext {
    std::string_view identifier = kIdentifier;
    std::span<const WindowDefinition> windows;
    std::string_view content_security_policy = kContentSecurityPolicy;
    EmbeddedAssets assets;
    const RgbaImage* default_window_icon = nullptr;
    std::optional<RgbaImage> app_icon;   // none: the program loads its icon by size
    std::optional<RgbaImage> tray_icon;  // none: the tray draws its own
    PackageInfo package;
};

// The context of this build (the generated asset table). Fails only on a broken build: the version
// constant is not a semantic version.
std::optional<AppContext> create_context();

}  // namespace ostrel::desktop::config
