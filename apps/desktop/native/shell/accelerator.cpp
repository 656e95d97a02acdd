#include "shell/accelerator.hpp"

#include <array>
#include <cstdint>

#include "ostrel-core/text/ascii.hpp"

namespace ostrel::desktop::shell {
namespace {

struct Modifier {
    std::string_view canonical;
    std::array<std::string_view, 2> spellings;
};
constexpr std::array<Modifier, 4> kModifiers{{
    {"Ctrl", {"ctrl", "control"}},
    {"Alt", {"alt", "option"}},
    {"Shift", {"shift", "shift"}},
    {"Super", {"super", "win"}},
}};

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The key's name with its first letter in upper case and the rest in lower case ("Space", "F5").
std::string key_name(std::string_view part) {
    std::string key;
    for (char c : part) key += core::ascii_lower(c);
    key[0] = core::ascii_upper(key[0]);
    return key;
}

}  // namespace

std::optional<std::string> canonical_accelerator(std::string_view text) {
    std::uint8_t present = 0;
    std::optional<std::string> key;
    while (true) {
        const auto plus = text.find('+');
        const std::string_view part = trim(text.substr(0, plus));
        if (part.empty()) return std::nullopt;
        std::size_t modifier = kModifiers.size();
        for (std::size_t i = 0; i < kModifiers.size(); ++i)
            for (auto spelling : kModifiers[i].spellings)
                if (core::equals_ascii_ci(part, spelling)) modifier = i;
        if (modifier < kModifiers.size()) {
            if (present & (1u << modifier)) return std::nullopt;
            present |= static_cast<std::uint8_t>(1u << modifier);
        } else {
            if (key) return std::nullopt;
            key = key_name(part);
        }
        if (plus == std::string_view::npos) break;
        text.remove_prefix(plus + 1);
    }
    if (!key) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < kModifiers.size(); ++i)
        if (present & (1u << i)) {
            out += kModifiers[i].canonical;
            out += '+';
        }
    return out + *key;
}

}  // namespace ostrel::desktop::shell
