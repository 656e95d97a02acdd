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

#include "ostrel-core/support/error_variant.hpp"
#include "ostrel-core/text/text_row.hpp"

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

struct DeviceMemoryError : core::ErrorVariant<DeviceMemoryErrorKind, device_memory_error::UnreadableStore,
                                              device_memory_error::UnreadableMemory> {
    using ErrorVariant::ErrorVariant;

    // The sentence the person reads, and the row of devices/texts.hpp it is.
    std::string display() const;
    const core::TextRow& row() const;

    bool operator==(const DeviceMemoryError&) const = default;
};

// "UnreadableMemory(보관한 설정을 읽지 못했습니다)": for test output.
void PrintTo(const DeviceMemoryError& error, std::ostream* os);

template <class T>
using DeviceMemoryResult = std::expected<T, DeviceMemoryError>;

}  // namespace ostrel::desktop::devices
