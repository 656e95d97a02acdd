/*
 * Decides whether a client takes Brotli and supplies decoded files for those that do not. Header
 * parsing splits on commas, then semicolons, and ignores blanks around names and weights. Decoded
 * files are kept in an array of slots parallel to the asset table, one per entry, each filled at
 * most once.
 */
#include "shell/web_assets.hpp"

namespace ostrel::desktop::shell {
namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Lowers ASCII letters only, whatever the locale.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A weight of "0", "0." or "0.000" refuses the coding; any other weight (or none) accepts it.
bool weight_is_zero(std::string_view parameters) {
    while (!parameters.empty()) {
        const auto semi = parameters.find(';');
        const std::string_view parameter = trimmed(parameters.substr(0, semi));
        const auto eq = parameter.find('=');
        if (eq != std::string_view::npos && equal_ignoring_case(trimmed(parameter.substr(0, eq)), "q")) {
            std::string_view value = trimmed(parameter.substr(eq + 1));
            if (!value.starts_with('0')) return false;
            value.remove_prefix(1);
            if (value.starts_with('.')) value.remove_prefix(1);
            // With the leading "0" and an optional dot gone, only zeros may remain. An empty rest
            // also gives npos, so "0" and "0." count as zero, while "0.001" stops at the "1".
            return value.find_first_not_of('0') == std::string_view::npos;
        }
        if (semi == std::string_view::npos) break;
        parameters.remove_prefix(semi + 1);
    }
    return false;
}

}  // namespace

ServedAssets::ServedAssets(const config::EmbeddedAssets& assets)
    : assets_(assets), slots_(std::make_unique<Slot[]>(assets.entries().size())) {}

ServedAssets::~ServedAssets() = default;

const std::string* ServedAssets::decoded(const config::StoredAsset& asset) const {
    const auto entries = assets_.entries();
    // The position comes from the address, so the argument must be the table's own element, as
    // find returns it; a copy would not lead to its slot.
    const std::size_t index = static_cast<std::size_t>(&asset - entries.data());
    if (index >= entries.size()) return nullptr;
    Slot& slot = slots_[index];
    // Threads asking for the same file wait here for the first one's decode. A result without
    // bytes also uses up the flag, so a broken stream is not tried again.
    std::call_once(slot.once, [&] { slot.bytes = config::brotli_decode(asset.bytes, asset.size); });
    return slot.bytes ? &*slot.bytes : nullptr;
}

bool accepts_brotli(std::string_view accept_encoding) {
    // Stays empty until "br" itself is seen, which keeps "not listed" apart from "refused".
    std::optional<bool> brotli;
    bool any = false;
    while (!accept_encoding.empty()) {
        const auto comma = accept_encoding.find(',');
        const std::string_view item = accept_encoding.substr(0, comma);
        const auto semi = item.find(';');
        const std::string_view coding = trimmed(item.substr(0, semi));
        const bool accepted = semi == std::string_view::npos || !weight_is_zero(item.substr(semi + 1));
        if (equal_ignoring_case(coding, "br"))
            brotli = accepted;
        else if (coding == "*")
            any = accepted;
        if (comma == std::string_view::npos) break;
        accept_encoding.remove_prefix(comma + 1);
    }
    // The explicit entry beats the wildcard in either order: "*, br;q=0" leaves any true but
    // brotli false, so the answer is false.
    return brotli.value_or(any);
}

}  // namespace ostrel::desktop::shell
