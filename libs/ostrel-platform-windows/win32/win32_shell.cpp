/*
 * Opens files through the shell and walks its items. create_item_from_parsing_name yields a
 * Win32ShellItem, whose bind_to_enum_items yields a Win32ItemEnumerator, whose next yields further
 * Win32ShellItems, so a caller can descend a folder tree. Each wrapper holds its own COM reference
 * and doesn't depend on the one it came from. These calls need COM initialised on the thread, and
 * most failures come back as the HRESULT of the step that failed.
 */
#include "ostrel-platform-windows/win32/win32_shell.hpp"

#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
#include <propsys.h>
#include <shellapi.h>
#include <shlguid.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <wrl/client.h>

#include <cstdint>
#include <string>

#include "ostrel-platform-windows/win32/handles.hpp"

namespace ostrel::platform::win32 {
namespace {

using Microsoft::WRL::ComPtr;

// A string the shell allocated, copied and freed.
std::u16string take_string(wchar_t* text) {
    std::u16string out;
    // A null pointer gives an empty string, and CoTaskMemFree accepts null too.
    if (text) out.assign(reinterpret_cast<const char16_t*>(text));
    CoTaskMemFree(text);
    return out;
}

class Win32ShellItem final : public win::ShellItem {
public:
    explicit Win32ShellItem(ComPtr<IShellItem2> item) : item_(std::move(item)) {}

    std::expected<std::u16string, win::Hresult> get_display_name(win::Sigdn form) const override {
        wchar_t* name = nullptr;
        const HRESULT hr = item_->GetDisplayName(static_cast<SIGDN>(form), &name);
        if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
        return take_string(name);
    }

    // Defined after Win32ItemEnumerator, because make_unique needs that class complete, while its
    // next in turn creates items of this one.
    std::expected<std::unique_ptr<win::ShellItemEnumerator>, win::Hresult> bind_to_enum_items()
        const override;

    std::expected<std::u16string, win::Hresult> get_string(const win::PropertyKey& key) const override {
        // The key travels by its canonical name; the property system turns it back into its numbers.
        PROPERTYKEY property{};
        // An unknown name fails here, before the item is asked for anything.
        HRESULT hr = PSGetPropertyKeyFromName(wide(key.canonical_name).c_str(), &property);
        if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
        wchar_t* text = nullptr;
        hr = item_->GetString(property, &text);
        if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
        return take_string(text);
    }

private:
    ComPtr<IShellItem2> item_;
};

// A forward-only cursor: each call to next moves the shell's enumerator on by one item.
class Win32ItemEnumerator final : public win::ShellItemEnumerator {
public:
    explicit Win32ItemEnumerator(ComPtr<IEnumShellItems> items) : items_(std::move(items)) {}

    std::expected<std::unique_ptr<win::ShellItem>, win::Hresult> next() override {
        ComPtr<IShellItem> item;
        ULONG fetched = 0;
        const HRESULT hr = items_->Next(1, item.GetAddressOf(), &fetched);
        if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
        // The end of the list is no error: Next answers S_FALSE, which passes the FAILED test, and
        // the caller gets a successful result holding a null pointer. A loop has to test both the
        // result and the pointer.
        if (hr != S_OK || fetched == 0 || !item) return nullptr;
        ComPtr<IShellItem2> item2;
        // The enumerator hands out IShellItem, but Win32ShellItem needs IShellItem2 for GetString,
        // so the item is queried for the newer interface.
        const HRESULT cast = item.As(&item2);
        if (FAILED(cast)) return std::unexpected(static_cast<win::Hresult>(cast));
        return std::make_unique<Win32ShellItem>(std::move(item2));
    }

private:
    ComPtr<IEnumShellItems> items_;
};

std::expected<std::unique_ptr<win::ShellItemEnumerator>, win::Hresult> Win32ShellItem::bind_to_enum_items()
    const {
    ComPtr<IEnumShellItems> items;
    const HRESULT hr = item_->BindToHandler(nullptr, BHID_EnumItems, IID_PPV_ARGS(&items));
    if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
    // Guards the enumerator's constructor against a success without an object, since next uses the
    // pointer unchecked.
    if (!items) return std::unexpected(win::kEFail);
    return std::make_unique<Win32ItemEnumerator>(std::move(items));
}

}  // namespace

std::intptr_t Win32Shell::shell_execute(std::u16string_view file) const {
    // The null verb asks for the file type's default action.
    const HINSTANCE answer =
        ShellExecuteW(nullptr, nullptr, wide(file).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Not a real handle: a value above 32 means success and a lower one is an error code, so the
    // number is passed on as it is.
    return reinterpret_cast<std::intptr_t>(answer);
}

std::expected<std::unique_ptr<win::ShellItem>, win::Hresult> Win32Shell::create_item_from_parsing_name(
    std::u16string_view name) const {
    ComPtr<IShellItem2> item;
    const HRESULT hr = SHCreateItemFromParsingName(wide(name).c_str(), nullptr, IID_PPV_ARGS(&item));
    if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
    // Success without an object is answered as a null pointer, not as an error, so callers check
    // the pointer as well.
    if (!item) return nullptr;
    return std::make_unique<Win32ShellItem>(std::move(item));
}

std::expected<win::PropertyKey, win::Hresult> Win32Shell::property_key_from_name(
    std::u16string_view name) const {
    PROPERTYKEY property{};
    // The lookup serves to check that the name is known. The numeric key is dropped, and
    // get_string looks it up again from the name.
    const HRESULT hr = PSGetPropertyKeyFromName(wide(name).c_str(), &property);
    if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
    return win::PropertyKey{std::u16string(name)};
}

std::expected<std::uint64_t, win::Hresult> Win32Shell::item_image(std::u16string_view name, std::int32_t edge,
                                                                  std::uint32_t flags) const {
    ComPtr<IShellItemImageFactory> factory;
    HRESULT hr = SHCreateItemFromParsingName(wide(name).c_str(), nullptr, IID_PPV_ARGS(&factory));
    if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
    if (!factory) return std::unexpected(win::kEFail);
    HBITMAP bitmap = nullptr;
    // The edge is used for both width and height, so the image is asked for in a square: 48 asks
    // for 48 by 48 pixels.
    hr = factory->GetImage(SIZE{edge, edge}, static_cast<SIIGBF>(flags), &bitmap);
    if (FAILED(hr)) return std::unexpected(static_cast<win::Hresult>(hr));
    if (!bitmap) return std::unexpected(win::kEFail);
    // The bitmap's ownership goes to the caller with the number, and it has to be freed with
    // DeleteObject.
    return from_handle(bitmap);
}

}  // namespace ostrel::platform::win32
