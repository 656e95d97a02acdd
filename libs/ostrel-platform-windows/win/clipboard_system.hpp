#pragma once
// The clipboard facility: replacing the clipboard's contents. It fails with its own error text.
#include <expected>
#include <string>
#include <string_view>

namespace ostrel::platform::win {

class ClipboardSystem {
public:
    virtual ~ClipboardSystem() = default;
    // Opens the clipboard, replaces its contents with the text as CF_UNICODETEXT and closes it.
    virtual std::expected<void, std::string> set_unicode_text(std::u16string_view text) const = 0;
};

}  // namespace ostrel::platform::win
