#pragma once
// The registry over the simulated desktop. Faults take the key path (opening, creating) or the value
// name (querying, setting, deleting) as their argument, and answer the fault's code as the Win32 error.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/registry_system.hpp"

namespace ostrel::platform::sim {

namespace call {
inline constexpr std::string_view kRegOpenKey = "RegOpenKeyExW";        // argument: the key path
inline constexpr std::string_view kRegCreateKey = "RegCreateKeyExW";    // argument: the key path
inline constexpr std::string_view kRegQueryValue = "RegQueryValueExW";  // argument: the value name
inline constexpr std::string_view kRegSetValue = "RegSetValueExW";      // argument: the value name
inline constexpr std::string_view kRegDeleteValue = "RegDeleteValueW";  // argument: the value name
}  // namespace call

class SimRegistry final : public win::RegistrySystem {
public:
    explicit SimRegistry(const SimDesktop& desktop) : desktop_(desktop) {}

    // --- scripting ---
    // Puts a value (and its key) in place, as something else on the machine would have.
    void put_value(std::u16string_view path, std::u16string_view name, win::RegistryType type,
                   std::span<const std::uint8_t> data);
    // A REG_SZ value as Windows stores it: UTF-16LE with its terminating NUL.
    void put_string(std::u16string_view path, std::u16string_view name, std::u16string_view text);
    std::optional<RegistryValue> value(std::u16string_view path, std::u16string_view name) const;
    // The names of a key's values, in folded order; empty when the key is not there.
    std::vector<std::u16string> value_names(std::u16string_view path) const;
    // Keys still open.
    std::size_t open_keys() const;

    // --- the registry ---
    std::expected<win::RegistryKey, win::Win32Error> open_key(std::u16string_view path,
                                                              std::uint32_t access) const override;
    std::expected<win::RegistryKey, win::Win32Error> create_key(std::u16string_view path,
                                                                std::uint32_t access) const override;
    void close_key(win::RegistryKey key) const override;
    std::expected<win::RegistryValueInfo, win::Win32Error> query_value_info(
        win::RegistryKey key, std::u16string_view name) const override;
    std::expected<win::RegistryValueInfo, win::Win32Error> query_value(
        win::RegistryKey key, std::u16string_view name, std::span<std::uint8_t> buffer) const override;
    win::Win32Error set_value(win::RegistryKey key, std::u16string_view name, win::RegistryType type,
                              std::span<const std::uint8_t> data) const override;
    win::Win32Error delete_value(win::RegistryKey key, std::u16string_view name) const override;

private:
    const SimDesktop& desktop_;
};

}  // namespace ostrel::platform::sim
