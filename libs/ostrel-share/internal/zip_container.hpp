#pragma once
// The zip container of a skill file, read and written over zlib. A skill file holds a few small
// entries, stored or deflated, in one unencrypted single-disk archive without Zip64; this reader opens
// nothing else and trusts no size the archive declares: every directory record and local header is
// checked against the file's bounds and against each other before an entry is read, and an entry is
// inflated through a buffer that stops one byte past its limit.
//
// It stands in for libzip in both builds. Windows has no packaged libzip to build from (Debian ships
// zlib for MinGW-w64 but not libzip, and no registry package carries its sources), and a skill file
// needs only this much of the format: a few hundred lines over zlib, which both builds have, are less to
// trust than a ported library, and one reader in both builds keeps its limits and its answers to hostile
// archives the same on each.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-share/skill_file_error.hpp"

namespace ostrel::share::zip {

inline constexpr std::uint16_t kStored = 0;
inline constexpr std::uint16_t kDeflated = 8;

// One entry as the central directory lists it, its local header already checked against it.
struct Entry {
    std::string name;  // the raw bytes of the name
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressed_size = 0;
    std::uint32_t size = 0;
    std::size_t data_at = 0;  // where the entry's (compressed) bytes start in the file
};

// The entries of the archive in directory order. NotASkillFile when the bytes hold no such archive,
// or a directory or local header that does not fit the file or each other; ForeignContent when the
// directory lists more than `most_entries`.
SkillFileResult<std::vector<Entry>> read_directory(std::string_view bytes, std::size_t most_entries);

// The entry's bytes, inflated within `limit`: FileTooLarge past it, Damaged for a method other than
// stored or deflated, corrupt data, a CRC-32 or a size that does not match; NotASkillFile when it is
// encrypted.
SkillFileResult<std::string> read_entry(std::string_view bytes, const Entry& entry, std::size_t limit);

// An archive of the one entry `name`, deflated, dated 1 January 1980 00:00, a regular file with mode
// 0644 made on Unix, without extra fields or comments: its bytes depend only on the content. Damaged
// when the compressor fails.
SkillFileResult<std::string> write_single_entry(std::string_view name, std::string_view content);

}  // namespace ostrel::share::zip
