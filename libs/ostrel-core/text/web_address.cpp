/*
 * Decides which addresses a button or a saved tab may hold; the tab rule starts from the button
 * rule and adds its own on white space and title.
 */
#include "ostrel-core/text/web_address.hpp"

#include "ostrel-core/text/ascii.hpp"
#include "ostrel-core/text/unicode.hpp"

namespace ostrel::core {
namespace {
constexpr std::size_t kMaxAddressBytes = 2048;
constexpr std::size_t kMaxTabTitleChars = 300;
}  // namespace

bool is_supported_web_address(std::string_view address) {
    if (address.size() > kMaxAddressBytes || has_control_character(address)) return false;
    for (std::string_view scheme : {"http://", "https://"})
        if (starts_with_ascii_ci(address, scheme) && address.size() > scheme.size()) return true;
    return false;
}

bool is_valid_tab_link(std::string_view address, std::optional<std::string_view> title) {
    if (!is_supported_web_address(address) || has_white_space(address)) return false;
    if (title && (count_code_points(*title) > kMaxTabTitleChars || has_control_character(*title)))
        return false;
    return true;
}

}  // namespace ostrel::core
