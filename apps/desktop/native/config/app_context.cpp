/*
 * Splits a version text into its parts, and gathers the window table, default icon and version
 * into one context. Parsing cuts the tails off first, the build and then the pre-release, so that
 * just the dotted numbers are left to read. Both tails stay views into the caller's text, which
 * must outlive the result.
 */
#include "config/app_context.hpp"

#include <charconv>

namespace ostrel::desktop::config {
namespace {

// A dot may only stand between other characters, so no dotted part is empty: "rc.1" passes,
// "rc..1" and "1." do not.
bool is_identifier_text(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!(c == '.' || c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
              (c >= 'A' && c <= 'Z')))
            return false;
    return !text.starts_with('.') && !text.ends_with('.') && text.find("..") == std::string_view::npos;
}

std::optional<std::uint64_t> numeric_part(std::string_view text) {
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses a half-read part such as "2x"; ec refuses a number past 64 bits.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
    SemanticVersion v;
    // The build is cut first because it may hold a dash: in "1.3.2+b-7" the dash is no start of a
    // pre-release.
    if (auto plus = text.find('+'); plus != std::string_view::npos) {
        v.build = text.substr(plus + 1);
        text = text.substr(0, plus);
        if (!is_identifier_text(v.build)) return std::nullopt;
    }
    if (auto dash = text.find('-'); dash != std::string_view::npos) {
        v.pre_release = text.substr(dash + 1);
        text = text.substr(0, dash);
        if (!is_identifier_text(v.pre_release)) return std::nullopt;
    }
    const auto first = text.find('.');
    const auto second = first == std::string_view::npos ? first : text.find('.', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    auto major = numeric_part(text.substr(0, first));
    auto minor = numeric_part(text.substr(first + 1, second - first - 1));
    auto patch = numeric_part(text.substr(second + 1));
    if (!major || !minor || !patch) return std::nullopt;
    v.major = *major;
    v.minor = *minor;
    v.patch = *patch;
    return v;
}

std::optional<AppContext> create_context() {
    auto version = parse_semantic_version(kVersion);
    if (!version) return std::nullopt;
    AppContext context;
    context.windows = window_definitions();
    context.default_window_icon = &default_window_icon();
    context.package.version = *version;
    return context;
}

}  // namespace ostrel::desktop::config
