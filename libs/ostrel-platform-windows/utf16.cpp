#include "ostrel-platform-windows/utf16.hpp"

#include "ostrel-core/text/unicode.hpp"

namespace ostrel::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void append_utf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

}  // namespace

std::u16string to_utf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        if (auto decoded = core::decode_utf8(utf8)) {
            append_utf16(out, decoded->code_point);
            utf8.remove_prefix(decoded->length);
        } else {
            out += static_cast<char16_t>(kReplacement);
            utf8.remove_prefix(1);
        }
    }
    return out;
}

std::string from_utf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (is_high_surrogate(unit) && i + 1 < utf16.size() && is_low_surrogate(utf16[i + 1])) {
            const char32_t c =
                0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            core::append_utf8(out, c);
            ++i;
        } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
            core::append_utf8(out, kReplacement);
        } else {
            core::append_utf8(out, unit);
        }
    }
    return out;
}

std::optional<std::string> from_utf16_exact(std::u16string_view utf16) {
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        if (is_high_surrogate(utf16[i]) && i + 1 < utf16.size() && is_low_surrogate(utf16[i + 1]))
            ++i;
        else if (is_high_surrogate(utf16[i]) || is_low_surrogate(utf16[i]))
            return std::nullopt;
    }
    return from_utf16(utf16);
}

std::u16string_view up_to_nul(std::u16string_view units) { return units.substr(0, units.find(u'\0')); }

}  // namespace ostrel::platform
