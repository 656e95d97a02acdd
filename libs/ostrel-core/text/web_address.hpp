#pragma once
#include <optional>
#include <string_view>

namespace ostrel::core {

// An address a button may open: "http://" or "https://" (any case) with at least one byte after it,
// at most 2048 bytes, no control character. Nothing else of the address is looked at.
bool is_supported_web_address(std::string_view address);

// A saved browser tab: a supported web address without any white space, and, when a title is given,
// a title of at most 300 characters without control characters.
bool is_valid_tab_link(std::string_view address, std::optional<std::string_view> title);

}  // namespace ostrel::core
