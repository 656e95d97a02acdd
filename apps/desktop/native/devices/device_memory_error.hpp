#pragma once
// Why the remembered device settings could not be read: a variant of the cases whose kind is the
// variant index, each case's sentence in devices/texts.hpp.
#include <cstdint>
#include <expected>
#include <iosfwd>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace ostrel::desktop::devices {

enum class DeviceMemoryErrorKind : std::uint8_t {
    UnreadableStore,   // the library could not be read
    UnreadableMemory,  // the stored setting is no map of remembered settings
};

namespace device_memory_error {
struct UnreadableStore {
    bool operator==(const UnreadableStore&) const = default;
};
struct UnreadableMemory {
    bool operator==(const UnreadableMemory&) const = default;
};
}  // namespace device_memory_error

struct DeviceMemoryError {
    using Variant = std::variant<device_memory_error::UnreadableStore, device_memory_error::UnreadableMemory>;
    Variant value;

    template <class T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, DeviceMemoryError> &&
             std::is_constructible_v<Variant, T&&>) DeviceMemoryError(T&& alternative)
        : value(std::forward<T>(alternative)) {}

    DeviceMemoryErrorKind kind() const { return static_cast<DeviceMemoryErrorKind>(value.index()); }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(value);
    }

    // The sentence the person reads.
    std::string display() const;

    bool operator==(const DeviceMemoryError&) const = default;
};

// "UnreadableMemory(보관한 설정을 읽지 못했습니다)": for test output.
void PrintTo(const DeviceMemoryError& error, std::ostream* os);

template <class T>
using DeviceMemoryResult = std::expected<T, DeviceMemoryError>;

}  // namespace ostrel::desktop::devices
