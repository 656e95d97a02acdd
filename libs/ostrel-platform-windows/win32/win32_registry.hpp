/*
 * Declares a registry interface without state of its own: the open key is the only thing carried
 * from one call to the next, and the caller holds it.
 */
#pragma once
// The signed-in user's registry (HKEY_CURRENT_USER) of a Windows machine, each call the registry
// function the interface names, answering its own status code.
#include "ostrel-platform-windows/win/registry_system.hpp"

namespace ostrel::platform::win32 {

class Win32RegistrySystem final : public win::RegistrySystem {
public:
    // The path is relative to HKEY_CURRENT_USER, and a key that doesn't exist is an error here,
    // unlike in create_key.
    std::expected<win::RegistryKey, win::Win32Error> open_key(std::u16string_view path,
                                                              std::uint32_t access) const override;
    std::expected<win::RegistryKey, win::Win32Error> create_key(std::u16string_view path,
                                                                std::uint32_t access) const override;
    void close_key(win::RegistryKey key) const override;
    std::expected<win::RegistryValueInfo, win::Win32Error> query_value_info(
        win::RegistryKey key, std::u16string_view name) const override;
    // The size in the answer is in bytes, so a UTF-16 string of 3 characters with its null counts
    // as 8.
    std::expected<win::RegistryValueInfo, win::Win32Error> query_value(
        win::RegistryKey key, std::u16string_view name, std::span<std::uint8_t> buffer) const override;
    win::Win32Error set_value(win::RegistryKey key, std::u16string_view name, win::RegistryType type,
                              std::span<const std::uint8_t> data) const override;
    win::Win32Error delete_value(win::RegistryKey key, std::u16string_view name) const override;
};

}  // namespace ostrel::platform::win32
