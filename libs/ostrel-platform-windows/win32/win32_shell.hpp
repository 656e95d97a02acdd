#pragma once
// The shell of Windows itself: ShellExecuteW, shell items through IShellItem2 and IEnumShellItems, the
// property system's names, and the item image factory. Every COM call runs in the calling thread's
// apartment, which the caller has entered (the platform logic's per-thread COM start); items and
// enumerators hold their COM object and release it when destroyed.
#include "ostrel-platform-windows/win/shell_system.hpp"

namespace ostrel::platform::win32 {

class Win32Shell final : public win::ShellSystem {
public:
    std::intptr_t shell_execute(std::u16string_view file) const override;
    std::expected<std::unique_ptr<win::ShellItem>, win::Hresult> create_item_from_parsing_name(
        std::u16string_view name) const override;
    std::expected<win::PropertyKey, win::Hresult> property_key_from_name(
        std::u16string_view name) const override;
    // The bitmap is an HBITMAP's bits; whoever asked deletes it with DeleteObject.
    std::expected<std::uint64_t, win::Hresult> item_image(std::u16string_view name, std::int32_t edge,
                                                          std::uint32_t flags) const override;
};

}  // namespace ostrel::platform::win32
