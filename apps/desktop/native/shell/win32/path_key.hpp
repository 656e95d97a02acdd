#pragma once
// A path as a short key for the system's flat namespaces of named objects (pipes, mutexes), which
// hold names of a few hundred characters at most: a 64-bit FNV-1a hash of its lower-case UTF-8 text
// in 16 hex digits, lower-case because the file system compares paths without regard to case.
#include <cstdint>
#include <filesystem>
#include <string>

#include "ostrel-core/support/utf8_path.hpp"
#include "ostrel-core/text/ascii.hpp"

namespace ostrel::desktop::shell::win32 {

inline std::string path_key(const std::filesystem::path& path) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : core::path_to_utf8(path)) {
        hash ^= static_cast<unsigned char>(core::ascii_lower(c));
        hash *= 1099511628211ull;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string key;
    for (int shift = 60; shift >= 0; shift -= 4) key += kHex[(hash >> shift) & 15];
    return key;
}

}  // namespace ostrel::desktop::shell::win32
