/*
 * Opens keys under HKEY_CURRENT_USER and reads, writes and deletes their values. open_key or
 * create_key yields a key that the value calls take, and close_key releases it. To read a value of
 * unknown size, a caller asks query_value_info for its size, makes a buffer and calls query_value.
 * Status codes come straight from the registry functions, which return them instead of setting the
 * thread's last error.
 */
#include "ostrel-platform-windows/win32/win32_registry.hpp"

#include <windows.h>

#include <algorithm>
#include <limits>

#include "ostrel-platform-windows/win32/handles.hpp"

namespace ostrel::platform::win32 {
namespace {

// The registry measures values in DWORDs; a buffer beyond that is offered only up to it.
DWORD byte_count(std::size_t size) {
    // Without the cap, the cast would wrap: a buffer of 4 GiB would be offered as 0 bytes.
    return static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
}

}  // namespace

std::expected<win::RegistryKey, win::Win32Error> Win32RegistrySystem::open_key(std::u16string_view path,
                                                                               std::uint32_t access) const {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, wide(path).c_str(), 0, access, &key);
    if (status != ERROR_SUCCESS) return std::unexpected(static_cast<win::Win32Error>(status));
    return from_handle(key);
}

// Opens the key if it exists and creates it otherwise. The disposition pointer is null, so the
// caller isn't told which of the two happened.
std::expected<win::RegistryKey, win::Win32Error> Win32RegistrySystem::create_key(std::u16string_view path,
                                                                                 std::uint32_t access) const {
    HKEY key = nullptr;
    const LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, wide(path).c_str(), 0, nullptr,
                                           REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return std::unexpected(static_cast<win::Win32Error>(status));
    return from_handle(key);
}

void Win32RegistrySystem::close_key(win::RegistryKey key) const { RegCloseKey(to_handle<HKEY>(key)); }

std::expected<win::RegistryValueInfo, win::Win32Error> Win32RegistrySystem::query_value_info(
    win::RegistryKey key, std::u16string_view name) const {
    DWORD type = REG_NONE;
    DWORD size = 0;
    // With a null data pointer the function succeeds and fills in the type and the size in bytes,
    // without copying the value.
    const LSTATUS status =
        RegQueryValueExW(to_handle<HKEY>(key), wide(name).c_str(), nullptr, &type, nullptr, &size);
    if (status != ERROR_SUCCESS) return std::unexpected(static_cast<win::Win32Error>(status));
    return win::RegistryValueInfo{static_cast<win::RegistryType>(type), size};
}

std::expected<win::RegistryValueInfo, win::Win32Error> Win32RegistrySystem::query_value(
    win::RegistryKey key, std::u16string_view name, std::span<std::uint8_t> buffer) const {
    DWORD type = REG_NONE;
    DWORD size = byte_count(buffer.size());
    // A null data pointer would ask for the size alone; an empty buffer must still answer
    // ERROR_MORE_DATA for a value that does not fit in it.
    std::uint8_t none = 0;
    BYTE* data = buffer.empty() ? &none : buffer.data();
    // On input size is the room in the buffer, on output the bytes of the value. If the value
    // doesn't fit, only the error is answered and the needed size is dropped, so a caller has to
    // ask query_value_info again, as the value may have grown since.
    const LSTATUS status =
        RegQueryValueExW(to_handle<HKEY>(key), wide(name).c_str(), nullptr, &type, data, &size);
    if (status != ERROR_SUCCESS) return std::unexpected(static_cast<win::Win32Error>(status));
    return win::RegistryValueInfo{static_cast<win::RegistryType>(type), size};
}

win::Win32Error Win32RegistrySystem::set_value(win::RegistryKey key, std::u16string_view name,
                                               win::RegistryType type,
                                               std::span<const std::uint8_t> data) const {
    // Reading may offer less than the whole buffer, but writing less than all the data would store
    // a cut value, so a size beyond a DWORD is refused before the registry is touched.
    if (data.size() > std::numeric_limits<DWORD>::max()) return ERROR_INVALID_PARAMETER;
    // The bytes are stored as given: for string types the caller includes the terminating null in
    // the data.
    return static_cast<win::Win32Error>(RegSetValueExW(to_handle<HKEY>(key), wide(name).c_str(), 0,
                                                       static_cast<DWORD>(type), data.data(),
                                                       static_cast<DWORD>(data.size())));
}

win::Win32Error Win32RegistrySystem::delete_value(win::RegistryKey key, std::u16string_view name) const {
    return static_cast<win::Win32Error>(RegDeleteValueW(to_handle<HKEY>(key), wide(name).c_str()));
}

}  // namespace ostrel::platform::win32
