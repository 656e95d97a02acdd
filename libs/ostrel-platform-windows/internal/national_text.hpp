#pragma once
// The national-language functions the platform logic needs from the system: ICU off Windows,
// Windows' own (LCMapStringEx, IdnToAscii) on it. Both forms answer the same tables of cases.
#include <expected>
#include <string>
#include <string_view>

#include "ostrel-platform-windows/url.hpp"

namespace ostrel::platform {

// Full lower-casing by the root locale's rules ("İ" becomes "i̇"); the text comes back as it was when
// the system cannot map it.
std::u16string lower_case_utf16(std::u16string_view text);

// A domain of non-ASCII or punycode labels to ASCII by UTS 46 as browsers apply it: non-transitional,
// no STD3 rules, no length or hyphen checks.
UrlResult<std::string> international_domain_to_ascii(const std::string& domain);

}  // namespace ostrel::platform
