/*
 * Turns a shortcut text into one fixed spelling, so that two texts can be compared as plain
 * strings. The text is cut at each "+", every part is trimmed and looked up first as a modifier,
 * then as a key, and the result is rebuilt from what was found. No state outlives a call, and any
 * part that cannot be placed makes the whole text yield none.
 */
#include "shell/accelerator.hpp"

#include <array>
#include <cstdint>

#include "ostrel-core/text/ascii.hpp"

namespace ostrel::desktop::shell {
namespace {

// A modifier's output name and the lower-case spellings it is accepted by; one with a single
// spelling repeats it to fill the pair.
struct Modifier {
    std::string_view canonical;
    std::array<std::string_view, 2> spellings;
};
// The index here is both the modifier's bit in canonical_accelerator and its place in the output,
// so reordering the rows changes every canonical text.
constexpr std::array<Modifier, 4> kModifiers{{
    {"Ctrl", {"ctrl", "control"}},
    {"Alt", {"alt", "option"}},
    {"Shift", {"shift", "shift"}},
    {"Super", {"super", "super"}},
}};

// The named keys, by their code names (compared without regard to case).
constexpr auto kNamedKeys = std::to_array<std::string_view>({
    "Backquote",
    "Backslash",
    "BracketLeft",
    "BracketRight",
    "Comma",
    "Equal",
    "Minus",
    "Period",
    "Quote",
    "Semicolon",
    "Slash",
    "IntlBackslash",
    "Backspace",
    "CapsLock",
    "Enter",
    "Space",
    "Tab",
    "Escape",
    "Delete",
    "End",
    "Home",
    "Insert",
    "PageDown",
    "PageUp",
    "PrintScreen",
    "ScrollLock",
    "Pause",
    "ContextMenu",
    "ArrowDown",
    "ArrowLeft",
    "ArrowRight",
    "ArrowUp",
    "NumLock",
    "NumpadAdd",
    "NumpadDecimal",
    "NumpadDivide",
    "NumpadEnter",
    "NumpadEqual",
    "NumpadMultiply",
    "NumpadSubtract",
    "NumpadComma",
    "AudioVolumeDown",
    "AudioVolumeUp",
    "AudioVolumeMute",
    "MediaPlay",
    "MediaPause",
    "MediaPlayPause",
    "MediaStop",
    "MediaTrackNext",
    "MediaTrackPrevious",
    "MediaSelect",
    "LaunchMail",
    "LaunchApp1",
    "LaunchApp2",
    "BrowserBack",
    "BrowserForward",
    "BrowserHome",
    "BrowserRefresh",
    "BrowserSearch",
    "BrowserStop",
    "BrowserFavorites",
});

// The punctuation keys by the character they write.
struct Punctuation {
    char character;
    std::string_view code;
};
constexpr std::array<Punctuation, 11> kPunctuation{{{'`', "Backquote"},
                                                    {'\\', "Backslash"},
                                                    {'[', "BracketLeft"},
                                                    {']', "BracketRight"},
                                                    {',', "Comma"},
                                                    {'=', "Equal"},
                                                    {'-', "Minus"},
                                                    {'.', "Period"},
                                                    {'\'', "Quote"},
                                                    {';', "Semicolon"},
                                                    {'/', "Slash"}}};

// Strips spaces and tabs only; the result is a view into the caller's text.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return core::ascii_lower(c) >= 'a' && core::ascii_lower(c) <= 'z'; }

// "1" to "24" without a leading zero, or "0" to "9" for the number pad.
bool is_number_in(std::string_view digits, int low, int high) {
    // The two-digit limit also keeps the sum below 100. "05" is refused here, while a lone "0"
    // passes on to the range check.
    if (digits.empty() || digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) return false;
    int value = 0;
    for (char c : digits) {
        if (!is_digit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high;
}

bool starts_with_ci(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && core::equals_ascii_ci(text.substr(0, prefix.size()), prefix);
}

// The key's canonical name, or none when the part names no key.
std::optional<std::string> key_name(std::string_view part) {
    // Single characters are settled here, so "f" is the letter F and never reaches the
    // function-key test below.
    if (part.size() == 1) {
        const char c = part[0];
        if (is_letter(c)) return std::string(1, core::ascii_upper(c));
        if (is_digit(c)) return std::string(1, c);
        for (const auto& p : kPunctuation)
            if (p.character == c) return std::string(p.code);
        return std::nullopt;
    }
    // "KeyK" gives "K", the same result as a bare "k".
    if (part.size() == 4 && starts_with_ci(part, "key") && is_letter(part[3]))
        return std::string(1, core::ascii_upper(part[3]));
    if (part.size() == 6 && starts_with_ci(part, "digit") && is_digit(part[5]))
        return std::string(1, part[5]);
    // For "f12" the rest is "12", giving "F12"; "f25" is out of range and falls through to none.
    if (starts_with_ci(part, "f") && is_number_in(part.substr(1), 1, 24))
        return "F" + std::string(part.substr(1));
    // The prefix is kept, so "numpad1" and "1" remain different shortcuts.
    if (part.size() == 7 && starts_with_ci(part, "numpad") && is_digit(part[6]))
        return "Numpad" + std::string(1, part[6]);
    // Returns the table's spelling rather than the caller's, which makes the letter case uniform.
    for (auto name : kNamedKeys)
        if (core::equals_ascii_ci(part, name)) return std::string(name);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> canonical_accelerator(std::string_view text) {
    // Bit i is set once kModifiers[i] has been read.
    std::uint8_t present = 0;
    std::optional<std::string> key;
    while (true) {
        const auto plus = text.find('+');
        // Without a further "+", the count is npos and the part is all the remaining text. After a
        // trailing "+", as in "Ctrl+", that is empty and refused.
        const std::string_view part = trim(text.substr(0, plus));
        if (part.empty() || key) return std::nullopt;  // an empty part, or a part after the key
        // The table's size means that no modifier matched.
        std::size_t modifier = kModifiers.size();
        for (std::size_t i = 0; i < kModifiers.size(); ++i)
            for (auto spelling : kModifiers[i].spellings)
                if (core::equals_ascii_ci(part, spelling)) modifier = i;
        if (modifier < kModifiers.size()) {
            // Both spellings share one index, so "Ctrl+Control" is refused too.
            if (present & (1u << modifier)) return std::nullopt;
            present |= static_cast<std::uint8_t>(1u << modifier);
        } else {
            key = key_name(part);
            if (!key) return std::nullopt;
        }
        // Must come before the cut: npos + 1 wraps to zero, which would leave the last part in
        // place to be read again and refused.
        if (plus == std::string_view::npos) break;
        text.remove_prefix(plus + 1);
    }
    // Modifiers alone, such as "Ctrl+Alt", are no shortcut.
    if (!key) return std::nullopt;
    std::string out;
    // Table order replaces typed order: "shift + control + /" sets bits 2 and 0 and comes out as
    // "Ctrl+Shift+Slash".
    for (std::size_t i = 0; i < kModifiers.size(); ++i)
        if (present & (1u << i)) {
            out += kModifiers[i].canonical;
            out += '+';
        }
    return out + *key;
}

}  // namespace ostrel::desktop::shell
