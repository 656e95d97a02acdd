#include "ostrel-platform-windows/unicode_case.hpp"

#include <unicode/ustring.h>

#include <algorithm>

#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform {

std::string lower_case(std::string_view utf8) {
    // ASCII text, the common case, needs no case tables.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string out(utf8);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    const std::u16string source = to_utf16(utf8);
    // Lower-casing can lengthen a text (U+0130 takes two units); ask again with the size ICU names.
    std::u16string lowered(source.size() + 8, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = u_strToLower(
            reinterpret_cast<UChar*>(lowered.data()), static_cast<int32_t>(lowered.size()),
            reinterpret_cast<const UChar*>(source.data()), static_cast<int32_t>(source.size()), "", &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            lowered.assign(static_cast<std::size_t>(length), u'\0');
            continue;
        }
        if (U_FAILURE(status)) break;
        lowered.resize(static_cast<std::size_t>(length));
        return from_utf16(lowered);
    }
    return from_utf16(source);
}

}  // namespace ostrel::platform
