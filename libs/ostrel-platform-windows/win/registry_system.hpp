#pragma once
// The registry of the signed-in user: keys opened or created with access rights, values read by their
// size first and then their data, written and deleted. Failures are the Win32 codes the registry
// functions return; a key or value that is not there is ERROR_FILE_NOT_FOUND.
#include <cstdint>
#include <expected>
#include <span>
#include <string_view>
#include <vector>

#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

// An open key (HKEY) under HKEY_CURRENT_USER.
using RegistryKey = std::uint64_t;

// Access rights of an open key (REGSAM).
namespace key_access {
inline constexpr std::uint32_t kQueryValue = 0x0001;
inline constexpr std::uint32_t kSetValue = 0x0002;
inline constexpr std::uint32_t kCreateSubKey = 0x0004;
inline constexpr std::uint32_t kWrite = 0x00020006;  // KEY_WRITE: set values, create sub-keys
}  // namespace key_access

// Value types (REG_*).
enum class RegistryType : std::uint32_t { None = 0, Sz = 1, ExpandSz = 2, Binary = 3, Dword = 4 };

inline constexpr Win32Error kErrorMoreData = 234;

struct RegistryValueInfo {
    RegistryType type = RegistryType::None;
    std::uint32_t size = 0;  // in bytes
    bool operator==(const RegistryValueInfo&) const = default;
};

class RegistrySystem {
public:
    virtual ~RegistrySystem() = default;
    // RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, access).
    virtual std::expected<RegistryKey, Win32Error> open_key(std::u16string_view path,
                                                            std::uint32_t access) const = 0;
    // RegCreateKeyExW(HKEY_CURRENT_USER, path, non-volatile, access): opens the key, creating it and
    // the keys above it when missing.
    virtual std::expected<RegistryKey, Win32Error> create_key(std::u16string_view path,
                                                              std::uint32_t access) const = 0;
    // RegCloseKey.
    virtual void close_key(RegistryKey key) const = 0;
    // RegQueryValueExW without a buffer: the value's type and size.
    virtual std::expected<RegistryValueInfo, Win32Error> query_value_info(RegistryKey key,
                                                                          std::u16string_view name) const = 0;
    // RegQueryValueExW into `buffer`: the type and the bytes written; ERROR_MORE_DATA when the value
    // does not fit.
    virtual std::expected<RegistryValueInfo, Win32Error> query_value(
        RegistryKey key, std::u16string_view name, std::span<std::uint8_t> buffer) const = 0;
    // RegSetValueExW.
    virtual Win32Error set_value(RegistryKey key, std::u16string_view name, RegistryType type,
                                 std::span<const std::uint8_t> data) const = 0;
    // RegDeleteValueW.
    virtual Win32Error delete_value(RegistryKey key, std::u16string_view name) const = 0;
};

// The data of a REG_SZ value as Windows stores it: the text in UTF-16LE and a terminating NUL, which
// the stored size counts.
inline std::vector<std::uint8_t> reg_sz_bytes(std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// Closes its key when it goes.
class OpenRegistryKey {
public:
    OpenRegistryKey(const RegistrySystem& registry, RegistryKey key) : registry_(&registry), key_(key) {}
    OpenRegistryKey(const OpenRegistryKey&) = delete;
    OpenRegistryKey& operator=(const OpenRegistryKey&) = delete;
    ~OpenRegistryKey() { registry_->close_key(key_); }
    RegistryKey get() const { return key_; }

private:
    const RegistrySystem* registry_;
    RegistryKey key_;
};

}  // namespace ostrel::platform::win
