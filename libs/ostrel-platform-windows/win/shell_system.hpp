#pragma once
// The shell: ShellExecuteW, and shell items (the Apps folder, its items, program files) with their
// names and string properties. Items and enumerators are COM objects; destroying one releases it.
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

// SIGDN values of IShellItem::GetDisplayName.
enum class Sigdn : std::uint32_t {
    NormalDisplay = 0,
    DesktopAbsoluteParsing = 0x80028000,
};

// A property key found by its canonical name (PSGetPropertyKeyFromName).
struct PropertyKey {
    std::u16string canonical_name;
    bool operator==(const PropertyKey&) const = default;
};

class ShellItemEnumerator;

// IShellItem2.
class ShellItem {
public:
    virtual ~ShellItem() = default;
    virtual std::expected<std::u16string, Hresult> get_display_name(Sigdn form) const = 0;
    // BindToHandler(BHID_EnumItems, IEnumShellItems).
    virtual std::expected<std::unique_ptr<ShellItemEnumerator>, Hresult> bind_to_enum_items() const = 0;
    // IShellItem2::GetString.
    virtual std::expected<std::u16string, Hresult> get_string(const PropertyKey& key) const = 0;
};

// IEnumShellItems.
class ShellItemEnumerator {
public:
    virtual ~ShellItemEnumerator() = default;
    // Next with a count of 1: the item, no item at the end, or the failure.
    virtual std::expected<std::unique_ptr<ShellItem>, Hresult> next() = 0;
};

class ShellSystem {
public:
    virtual ~ShellSystem() = default;
    // ShellExecuteW(NULL, NULL, file, NULL, NULL, SW_SHOWNORMAL): above 32 is success, 0 to 32 a code.
    virtual std::intptr_t shell_execute(std::u16string_view file) const = 0;
    // SHCreateItemFromParsingName(name, NULL, IShellItem2): the item, or no item on a success without
    // one, or the failure.
    virtual std::expected<std::unique_ptr<ShellItem>, Hresult> create_item_from_parsing_name(
        std::u16string_view name) const = 0;
    // PSGetPropertyKeyFromName.
    virtual std::expected<PropertyKey, Hresult> property_key_from_name(std::u16string_view name) const = 0;
    // SHCreateItemFromParsingName(name, NULL, IShellItemImageFactory), then GetImage at edge × edge
    // with the flags: a bitmap whoever asked deletes.
    virtual std::expected<std::uint64_t, Hresult> item_image(std::u16string_view name, std::int32_t edge,
                                                             std::uint32_t flags) const = 0;
};

}  // namespace ostrel::platform::win
