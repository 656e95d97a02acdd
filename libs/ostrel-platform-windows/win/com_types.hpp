#pragma once
// The value shapes COM interfaces answer in: GUIDs and property keys, PROPVARIANT and VARIANT values,
// and one-dimensional safe arrays.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrel::platform::win {

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};
    bool operator==(const Guid&) const = default;
};

// PROPERTYKEY: a format id and a property id.
struct PropertyKeyId {
    Guid format{};
    std::uint32_t id = 0;
    bool operator==(const PropertyKeyId&) const = default;
};

// VARTYPE values.
namespace vt {
inline constexpr std::uint16_t kEmpty = 0;
inline constexpr std::uint16_t kNull = 1;
inline constexpr std::uint16_t kI4 = 3;
inline constexpr std::uint16_t kBstr = 8;
inline constexpr std::uint16_t kBool = 11;
inline constexpr std::uint16_t kUi1 = 17;
inline constexpr std::uint16_t kUi2 = 18;
inline constexpr std::uint16_t kUi4 = 19;
inline constexpr std::uint16_t kLpwstr = 31;
inline constexpr std::uint16_t kArray = 0x2000;
}  // namespace vt

// PROPVARIANT, as far as a property store answers with text.
struct PropVariant {
    std::uint16_t type = vt::kEmpty;
    std::u16string text{};  // VT_LPWSTR
    bool operator==(const PropVariant&) const = default;
};

// A SAFEARRAY of one dimension: its lower bound and its elements, each held as a number.
struct SafeArray {
    std::int32_t lower_bound = 0;
    std::vector<std::uint32_t> elements{};
    bool operator==(const SafeArray&) const = default;
};

// VARIANT, as far as WMI answers with one.
struct Variant {
    std::uint16_t type = vt::kEmpty;   // VT_ARRAY | the element type for an array
    std::u16string text{};             // VT_BSTR
    std::uint32_t number = 0;          // VT_UI1, VT_UI2, VT_UI4, VT_I4 (as its bits), VT_BOOL (0 or 1)
    std::optional<SafeArray> array{};  // with VT_ARRAY
    bool operator==(const Variant&) const = default;
};

}  // namespace ostrel::platform::win
