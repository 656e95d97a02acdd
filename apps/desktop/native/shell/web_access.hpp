#pragma once
// The checks the loopback server makes before it serves anything: the request's path decoded once
// and refused when it could climb out of the page table, its query parameters, the token cookie, and
// a comparison of secrets that takes the same time wherever the texts differ.
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::desktop::shell {

// The path of a request target (before any "?"), percent-decoded once. None for a malformed escape,
// a decoded NUL or backslash, a ".." segment, or a path that does not start with "/".
std::optional<std::string> decode_request_path(std::string_view target);
// The query of a request target (after the first "?"), or empty.
std::string_view request_query(std::string_view target);
// The first parameter of that name in a query ("a=1&b=2"), percent-decoded; none when absent or
// malformed.
std::optional<std::string> query_parameter(std::string_view query, std::string_view name);
// The value of a cookie in a Cookie header ("a=1; b=2").
std::optional<std::string_view> cookie_value(std::string_view header, std::string_view name);
// Equal texts, compared without an early exit on the first difference.
bool constant_time_equal(std::string_view a, std::string_view b);

}  // namespace ostrel::desktop::shell
