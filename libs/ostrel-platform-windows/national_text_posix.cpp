// The national-language functions off Windows: ICU.
#include <unicode/uidna.h>
#include <unicode/ustring.h>

#include "internal/national_text.hpp"

namespace ostrel::platform {

// Gives back the unchanged source when ICU fails for a reason other than a short buffer, or when
// the second attempt fails too, so callers get text in every case and no error.
std::u16string lower_case_utf16(std::u16string_view source) {
    // Lower-casing can lengthen a text (U+0130 takes two units); ask again with the size ICU names.
    std::u16string lowered(source.size() + 8, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = u_strToLower(
            reinterpret_cast<UChar*>(lowered.data()), static_cast<int32_t>(lowered.size()),
            reinterpret_cast<const UChar*>(source.data()), static_cast<int32_t>(source.size()), "", &status);
        // On overflow ICU still returns the full length it needs, which makes the second buffer an
        // exact fit. An exact fit leaves no room for a terminator; ICU reports that as a warning,
        // which U_FAILURE lets through.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            lowered.assign(static_cast<std::size_t>(length), u'\0');
            continue;
        }
        if (U_FAILURE(status)) break;
        lowered.resize(static_cast<std::size_t>(length));
        return lowered;
    }
    return std::u16string(source);
}

// Opens a converter for this one call, converts with a guessed buffer, and repeats once with the
// exact size if the guess was short.
UrlResult<std::string> international_domain_to_ascii(const std::string& domain) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* idna =
        uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ, &status);
    if (U_FAILURE(status)) return std::unexpected(UrlError(url_error::InternationalDomainsUnavailable{}));
    // A first guess meant to spare the second call: a domain of 10 bytes gets 84.
    std::string out(domain.size() * 2 + 64, '\0');
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    int32_t length = uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()),
                                            out.data(), static_cast<int32_t>(out.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && length > 0) {
        // ICU functions return at once when the status passed in already holds a failure, so the
        // overflow must be cleared before the retry.
        status = U_ZERO_ERROR;
        info = UIDNA_INFO_INITIALIZER;
        out.assign(static_cast<std::size_t>(length), '\0');
        length = uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()), out.data(),
                                        static_cast<int32_t>(out.size()), &info, &status);
    }
    // Closed before the results are judged, so success and failure both release it.
    uidna_close(idna);
    // Problems with labels arrive in info.errors while status stays a success. The ones masked
    // here concern length, empty labels and hyphens, so "a..b" passes, while a remaining bit such
    // as a disallowed character rejects the domain.
    constexpr uint32_t kIgnored = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                  UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                  UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;
    if (U_FAILURE(status) || (info.errors & ~kIgnored) != 0 || length <= 0)
        return std::unexpected(UrlError(url_error::InvalidInternationalDomain{}));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

}  // namespace ostrel::platform
