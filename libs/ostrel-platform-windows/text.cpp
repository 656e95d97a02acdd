/*
 * Turns text and key chords into lists of key-down and key-up events and sends them as keyboard
 * input. A list is built in full before any window is touched, so an unknown key or empty text
 * changes nothing. `send_text_input` and `press_key_chord` then bring the target window to the
 * front and wait for it before handing over the whole list in one call. `send_chord` skips that
 * step and sends to whatever has the focus.
 */
#include "ostrel-platform-windows/text.hpp"

#include <array>
#include <charconv>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/ascii.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-platform-windows/utf16.hpp"
#include "ostrel-platform-windows/window.hpp"

namespace ostrel::platform {
namespace {

namespace pe = engine::platform_error;
namespace op = engine::operation_text;
namespace kf = win::key_flag;

constexpr std::uint16_t kVkReturn = 0x0D;
// One below F1's code, so adding the number gives the key: F5 is 0x6F + 5 = 0x74 and F24 is 0x87.
constexpr std::uint16_t kVkF1Minus1 = 0x6F;
constexpr std::uint16_t kHighestFunctionKey = 24;

struct NamedKey {
    std::string_view name;
    std::uint16_t code;
};
// Names are in upper case because `key_code_for` raises its text before comparing; a lower-case
// entry would never match.
constexpr std::array<NamedKey, 23> kNamedKeys = {{
    {"SPACE", 0x20},    {"SPACEBAR", 0x20},    {"ENTER", 0x0D},     {"RETURN", 0x0D}, {"ESC", 0x1B},
    {"ESCAPE", 0x1B},   {"TAB", 0x09},         {"BACKSPACE", 0x08}, {"DELETE", 0x2E}, {"DEL", 0x2E},
    {"INSERT", 0x2D},   {"HOME", 0x24},        {"END", 0x23},       {"PAGEUP", 0x21}, {"PAGE UP", 0x21},
    {"PAGEDOWN", 0x22}, {"PAGE DOWN", 0x22},   {"UP", 0x26},        {"DOWN", 0x28},   {"LEFT", 0x25},
    {"RIGHT", 0x27},    {"PRINTSCREEN", 0x2C}, {"PRTSC", 0x2C},
}};

std::uint16_t modifier_key(core::Modifier m) {
    switch (m) {
        case core::Modifier::Ctrl:
            return 0x11;
        case core::Modifier::Alt:
            return 0x12;
        case core::Modifier::Shift:
            return 0x10;
        case core::Modifier::Win:
            return 0x5B;
    }
    return 0;
}

win::KeyboardInput key(std::uint16_t code, std::uint32_t flags = 0) {
    return {.virtual_key = code, .flags = flags};
}

// An unsigned 16-bit decimal number as the standard parser reads one: an optional plus sign, digits.
std::optional<std::uint16_t> parse_u16(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || !core::is_ascii_digit(text.front())) return std::nullopt;
    std::uint16_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used and must fit: "12X" stops early and "70000" overflows, and both
    // give none.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

engine::PlatformResult<void> send_all(const win::InputSystem& input,
                                      std::span<const win::KeyboardInput> events,
                                      std::string_view operation) {
    // A short count means some events were not taken; it is reported as a denied permission under
    // the operation's name.
    if (input.send_input(events) < events.size())
        return std::unexpected(engine::PlatformError(pe::PermissionDenied{std::string(operation)}));
    return {};
}

}  // namespace

engine::PlatformResult<void> return_to_target_window(const Systems& systems) {
    const win::WindowSystem& ws = systems.windows;
    const auto foreground = ws.foreground_window();
    const auto target = find_target_window(systems);
    if (!target)
        return std::unexpected(engine::PlatformError(pe::WindowNotFound{std::string(kInputTargetName)}));
    // Already in front, so there is no switch and no wait.
    if (target == foreground) return {};
    (void)ws.set_foreground_window(*target);
    // The request's own answer is dropped; what counts is seeing the target in front before the
    // deadline. The sleeper must move this same clock on, or the loop could not time out.
    const auto deadline = systems.clock.now() + kReturnTimeout;
    while (true) {
        // Checked before the window, so a switch first seen at the deadline is still a timeout.
        if (systems.clock.now() >= deadline)
            return std::unexpected(engine::PlatformError(pe::Timeout{std::string(op::kReturnToInputWindow)}));
        if (ws.foreground_window() == target) return {};
        systems.sleeper.sleep_for(kReturnPollInterval);
    }
}

std::vector<win::KeyboardInput> text_inputs(std::string_view text) {
    std::vector<win::KeyboardInput> events;
    // UTF-16 needs no more units than UTF-8 has bytes, and each unit makes two events.
    events.reserve(text.size() * 2);
    for (const char16_t unit : to_utf16(text)) {
        // A line break is sent as the Enter key itself, so "a\nb" gives six events, the middle two
        // for Enter.
        if (unit == u'\n') {
            events.push_back(key(kVkReturn));
            events.push_back(key(kVkReturn, kf::kKeyUp));
            continue;
        }
        // A character above U+FFFF goes as its two surrogates, each pressed and let go.
        events.push_back({.scan = unit, .flags = kf::kUnicode});
        events.push_back({.scan = unit, .flags = kf::kUnicode | kf::kKeyUp});
    }
    return events;
}

engine::PlatformResult<void> send_text_input(const Systems& systems, std::string_view text) {
    const std::vector<win::KeyboardInput> events = text_inputs(text);
    // Empty text succeeds without bringing any window forward.
    if (events.empty()) return {};
    OSTREL_TRY_VOID(return_to_target_window(systems));
    return send_all(systems.input, events, op::kTypeText);
}

std::optional<std::uint16_t> key_code_for(std::string_view text) {
    text = core::trim_white_space(text);
    if (text.empty()) return std::nullopt;
    // A single character is settled here: "f" is the letter F, 0x46, not the start of a function
    // key, and one outside A-Z and 0-9, such as "+", gives none.
    if (const auto first = core::decode_utf8(text); first && first->length == text.size()) {
        const char32_t c = first->code_point;
        if (c >= U'a' && c <= U'z') return static_cast<std::uint16_t>(c - U'a' + U'A');
        if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return static_cast<std::uint16_t>(c);
        return std::nullopt;
    }
    std::string upper(text);
    for (char& c : upper) c = core::ascii_upper(c);
    // "f12" gives 0x6F + 12 = 0x7B; "F25" is out of range and falls through to the names, which do
    // not hold it.
    if (upper.starts_with('F'))
        if (const auto n = parse_u16(std::string_view(upper).substr(1));
            n && *n >= 1 && *n <= kHighestFunctionKey)
            return static_cast<std::uint16_t>(kVkF1Minus1 + *n);
    for (const NamedKey& named : kNamedKeys)
        if (named.name == upper) return named.code;
    return std::nullopt;
}

engine::PlatformResult<std::vector<win::KeyboardInput>> build_chord_inputs(const core::KeyChord& chord) {
    const auto code = key_code_for(chord.key);
    if (!code)
        return std::unexpected(engine::PlatformError(pe::NotSupported{std::string(op::kSendShortcut)}));
    std::vector<win::KeyboardInput> events;
    events.reserve(chord.modifiers.size() * 2 + 2);
    // Modifiers go down first and come up in reverse after the key: Ctrl, Shift and A make Ctrl,
    // Shift, A down, then A, Shift, Ctrl up, six events.
    for (const core::Modifier m : chord.modifiers) events.push_back(key(modifier_key(m)));
    events.push_back(key(*code));
    events.push_back(key(*code, kf::kKeyUp));
    for (auto m = chord.modifiers.rbegin(); m != chord.modifiers.rend(); ++m)
        events.push_back(key(modifier_key(*m), kf::kKeyUp));
    return events;
}

engine::PlatformResult<void> press_key_chord(const Systems& systems, const core::KeyChord& chord) {
    // A key that cannot be sent fails before any window is touched.
    OSTREL_TRY(events, build_chord_inputs(chord));
    OSTREL_TRY_VOID(return_to_target_window(systems));
    return send_all(systems.input, events, op::kSendShortcut);
}

engine::PlatformResult<void> send_chord(const win::InputSystem& input, const core::KeyChord& chord) {
    OSTREL_TRY(events, build_chord_inputs(chord));
    return send_all(input, events, op::kSendShortcut);
}

}  // namespace ostrel::platform
