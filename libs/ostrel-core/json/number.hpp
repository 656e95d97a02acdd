#pragma once
// A JSON number in one of its three classes: an integer literal without minus sign that fits 64 bits
// is unsigned, one with a minus sign that fits is signed, every other number (fraction, exponent,
// -0, beyond 64 bits) is a 64-bit float.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string_view>

#include "ostrel-core/json/error.hpp"

namespace ostrel::core::json {

class Number {
public:
    enum class Kind : std::uint8_t { Unsigned, Signed, Float };

    constexpr Number() = default;
    static constexpr Number of_unsigned(std::uint64_t v) {
        Number n;
        n.kind_ = Kind::Unsigned;
        n.u_ = v;
        return n;
    }
    static constexpr Number of_signed(std::int64_t v) {
        Number n;
        n.kind_ = Kind::Signed;
        n.i_ = v;
        return n;
    }
    static constexpr Number of_float(double v) {
        Number n;
        n.kind_ = Kind::Float;
        n.f_ = v;
        return n;
    }

    constexpr Kind kind() const { return kind_; }
    constexpr bool is_integer() const { return kind_ != Kind::Float; }
    constexpr std::uint64_t as_unsigned() const { return u_; }  // valid for Kind::Unsigned
    constexpr std::int64_t as_signed() const { return i_; }     // valid for Kind::Signed
    constexpr double as_float() const { return f_; }            // valid for Kind::Float
    // The value as a float whatever its class (for float fields, which take any number).
    constexpr double to_f64() const {
        switch (kind_) {
            case Kind::Unsigned:
                return static_cast<double>(u_);
            case Kind::Signed:
                return static_cast<double>(i_);
            case Kind::Float:
                break;
        }
        return f_;
    }
    Unexpected unexpected() const {
        switch (kind_) {
            case Kind::Unsigned:
                return Unexpected::of_unsigned(u_);
            case Kind::Signed:
                return Unexpected::of_signed(i_);
            case Kind::Float:
                break;
        }
        return Unexpected::of_float(f_);
    }

    // The integer in T's range, compared directly (no float or text round trip); none for a float
    // or a value outside T.
    template <std::integral T>
    constexpr bool fits() const {
        if (kind_ == Kind::Unsigned)
            return u_ <= static_cast<std::make_unsigned_t<T>>(std::numeric_limits<T>::max());
        if (kind_ == Kind::Signed) {
            if constexpr (std::is_unsigned_v<T>)
                return false;  // a signed number is always negative
            else
                return i_ >= static_cast<std::int64_t>(std::numeric_limits<T>::min());
        }
        return false;
    }

    friend constexpr bool operator==(const Number& a, const Number& b) {
        if (a.kind_ != b.kind_) return false;
        switch (a.kind_) {
            case Kind::Unsigned:
                return a.u_ == b.u_;
            case Kind::Signed:
                return a.i_ == b.i_;
            case Kind::Float:
                break;
        }
        return a.f_ == b.f_ && std::signbit(a.f_) == std::signbit(b.f_);
    }

private:
    Kind kind_ = Kind::Unsigned;
    union {
        std::uint64_t u_ = 0;
        std::int64_t i_;
        double f_;
    };
};

// The integer rule shared by every road: an integer in range gives the value; out of range
// "invalid value: integer `N`, expected {type_word}"; a float (even 1.0)
// "invalid type: floating point `x`, expected {type_word}". Errors are unpositioned.
template <std::integral T>
[[nodiscard]] JsonResult<T> number_to_integer(const Number& n, std::string_view type_word) {
    if (n.kind() == Number::Kind::Float) return std::unexpected(invalid_type(n.unexpected(), type_word));
    if (!n.fits<T>()) return std::unexpected(invalid_value(n.unexpected(), type_word));
    if (n.kind() == Number::Kind::Unsigned) return static_cast<T>(n.as_unsigned());
    return static_cast<T>(n.as_signed());
}

}  // namespace ostrel::core::json
