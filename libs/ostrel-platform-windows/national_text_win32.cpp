// The national-language functions on Windows: LCMapStringEx and IdnToAscii.
#include <windows.h>

#include "internal/national_text.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform {
namespace {

const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// Combining marks and the apostrophes a word may hold: they neither start nor end one.
bool case_ignorable(char16_t unit) {
    return (unit >= 0x0300 && unit <= 0x036F) || unit == u'\'' || unit == u'\u2019' || unit == u'\u00B7';
}

bool cased_letter_in(const std::u16string& text, std::size_t from, int step) {
    for (std::size_t at = from; at < text.size(); at += static_cast<std::size_t>(step)) {
        if (case_ignorable(text[at])) continue;
        return IsCharAlphaW(static_cast<wchar_t>(text[at])) != 0;
    }
    return false;
}

// The root locale's one rule of context: a capital sigma that ends a word becomes the final "ς".
// Windows' tables map every sigma alike.
void apply_final_sigma(const std::u16string& source, std::u16string& lowered) {
    if (source.size() != lowered.size()) return;
    for (std::size_t at = 0; at < source.size(); ++at) {
        if (source[at] != u'\u03A3') continue;
        const bool after_letter = at > 0 && cased_letter_in(source, at - 1, -1);
        const bool before_letter = cased_letter_in(source, at + 1, 1);
        if (after_letter && !before_letter) lowered[at] = u'\u03C2';
    }
}

}  // namespace

std::u16string lower_case_utf16(std::u16string_view source) {
    // The root locale lower-cases "İ" to "i" and a combining dot above, the one letter whose lower case
    // is longer than itself; Windows' tables map it to itself.
    std::u16string text;
    text.reserve(source.size());
    for (char16_t unit : source) {
        if (unit == u'\u0130')
            text += u"i\u0307";
        else
            text += unit;
    }
    if (text.empty()) return text;
    const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, wide(text),
                                     static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr, 0);
    if (length <= 0) return std::u16string(source);
    std::u16string lowered(static_cast<std::size_t>(length), u'\0');
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, wide(text), static_cast<int>(text.size()),
                      reinterpret_cast<wchar_t*>(lowered.data()), length, nullptr, nullptr, 0) != length)
        return std::u16string(source);
    apply_final_sigma(text, lowered);
    return lowered;
}

UrlResult<std::string> international_domain_to_ascii(const std::string& domain) {
    const std::u16string text = to_utf16(domain);
    if (text.empty()) return std::unexpected(UrlError(url_error::InvalidInternationalDomain{}));
    const int length = IdnToAscii(0, wide(text), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) return std::unexpected(UrlError(url_error::InvalidInternationalDomain{}));
    std::u16string ascii(static_cast<std::size_t>(length), u'\0');
    if (IdnToAscii(0, wide(text), static_cast<int>(text.size()), reinterpret_cast<wchar_t*>(ascii.data()),
                   length) != length)
        return std::unexpected(UrlError(url_error::InvalidInternationalDomain{}));
    return from_utf16(ascii);
}

}  // namespace ostrel::platform
