#pragma once
// Internal to the JSON module: the shortest decimal digits of a float and their layouts.
#include <charconv>
#include <cmath>
#include <string>

namespace ostrel::core::json::detail {

// The shortest digits that read back as the same value in T's precision: value = 0.d1d2d3… × 10^(exponent+1),
// i.e. `exponent` is the decimal exponent of the first digit. For a finite, non-zero magnitude.
struct ShortestDigits {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

template <class T>
ShortestDigits shortest_digits(T magnitude) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    ShortestDigits d;
    const char* p = buf;
    const char* end = res.ptr;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') d.digits[d.count++] = *p;
    // Drop trailing zeros of the significand (to_chars gives none for shortest, but be sure).
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    if (p != end) {
        ++p;  // 'e'
        bool negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        int e = 0;
        for (; p != end; ++p) e = e * 10 + (*p - '0');
        d.exponent = negative ? -e : e;
    }
    return d;
}

// Plain decimal: "0.000ddd", "dd.dd", "ddd000.0".
inline void append_plain(std::string& out, const ShortestDigits& d) {
    if (d.exponent < 0) {
        out.append("0.");
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out.append(d.digits, static_cast<std::size_t>(d.count));
    } else if (d.count > d.exponent + 1) {
        out.append(d.digits, static_cast<std::size_t>(d.exponent + 1));
        out.push_back('.');
        out.append(d.digits + d.exponent + 1, static_cast<std::size_t>(d.count - d.exponent - 1));
    } else {
        out.append(d.digits, static_cast<std::size_t>(d.count));
        out.append(static_cast<std::size_t>(d.exponent + 1 - d.count), '0');
        out.append(".0");
    }
}

// Exponent form: "d", ".ddd" when more digits follow, "e", the sign and the exponent's digits.
inline void append_exponent_form(std::string& out, const ShortestDigits& d) {
    out.push_back(d.digits[0]);
    if (d.count > 1) {
        out.push_back('.');
        out.append(d.digits + 1, static_cast<std::size_t>(d.count - 1));
    }
    out.push_back('e');
    out.push_back(d.exponent < 0 ? '-' : '+');
    char buf[8];
    auto res = std::to_chars(buf, buf + sizeof buf, d.exponent < 0 ? -d.exponent : d.exponent);
    out.append(buf, res.ptr);
}

}  // namespace ostrel::core::json::detail
