#include "internal/zip_container.hpp"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace ostrel::share::zip {
namespace {

using Kind = SkillFileErrorKind;

std::unexpected<SkillFileError> fail(Kind kind) { return std::unexpected(SkillFileError{kind}); }

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::size_t kLocalBytes = 30;
constexpr std::size_t kCentralBytes = 46;
constexpr std::size_t kEndBytes = 22;
constexpr std::size_t kZip64LocatorBytes = 20;
constexpr std::size_t kZip64EndRecordBytes = 56;
constexpr std::size_t kMaxCommentBytes = 0xFFFF;
constexpr std::size_t kInflateChunk = 16 * 1024;

constexpr std::uint16_t kEncrypted = 0x0001;
constexpr std::uint16_t kStrongEncryption = 0x0040;
// The MS-DOS date of 1 January 1980 and the time 00:00:00: a file's bytes never depend on the clock.
constexpr std::uint16_t kDosDate = 0x21;
constexpr std::uint16_t kDosTime = 0;
// Version 2.0 (deflate) needed to extract; made on Unix (3) by a writer of that version.
constexpr std::uint16_t kVersionNeeded = 20;
constexpr std::uint16_t kVersionMadeBy = (3 << 8) | 20;
// A regular file readable by everyone and writable by its owner, in the high half as Unix keeps it.
constexpr std::uint32_t kUnixRegularFile = 0100644u << 16;

std::uint64_t read_le(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}
std::uint16_t u16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(read_le(bytes, at, 2));
}
std::uint32_t u32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(read_le(bytes, at, 4));
}

void put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// True when [at, at + length) lies inside a file of `size` bytes.
bool fits(std::size_t size, std::size_t at, std::size_t length) { return at <= size && length <= size - at; }

// Every end record candidate in the file's tail, Zip64 ones included, is checked before any directory
// is read: a count of more entries than the whole file could describe refuses the file.
bool declared_entry_counts_fit(std::string_view bytes) {
    if (bytes.size() < kEndBytes) return true;  // no end record: the reader refuses it itself
    const std::size_t most = bytes.size() / kCentralBytes;
    const std::size_t last = bytes.size() - kEndBytes;
    const std::size_t first = last > kMaxCommentBytes ? last - kMaxCommentBytes : 0;
    for (std::size_t at = last + 1; at-- > first;) {
        if (read_le(bytes, at, 4) != kEndSignature) continue;
        if (std::max(read_le(bytes, at + 8, 2), read_le(bytes, at + 10, 2)) > most) return false;
        if (at < kZip64LocatorBytes || read_le(bytes, at - kZip64LocatorBytes, 4) != kZip64LocatorSignature)
            continue;
        const std::uint64_t record = read_le(bytes, at - kZip64LocatorBytes + 8, 8);
        if (record > bytes.size() || bytes.size() - record < kZip64EndRecordBytes) continue;
        if (std::max(read_le(bytes, record + 24, 8), read_le(bytes, record + 32, 8)) > most) return false;
    }
    return true;
}

// The end record nearest the file's end whose comment ends exactly where the file does.
std::optional<std::size_t> find_end_record(std::string_view bytes) {
    if (bytes.size() < kEndBytes) return std::nullopt;
    const std::size_t last = bytes.size() - kEndBytes;
    const std::size_t first = last > kMaxCommentBytes ? last - kMaxCommentBytes : 0;
    for (std::size_t at = last + 1; at-- > first;)
        if (u32(bytes, at) == kEndSignature && at + kEndBytes + u16(bytes, at + 20) == bytes.size())
            return at;
    return std::nullopt;
}

std::uint32_t crc_of(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Raw deflate data inflated into at most limit + 1 bytes; Damaged when the data is corrupt or ends
// before its last block.
SkillFileResult<std::string> inflate_capped(std::string_view data, std::size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return fail(Kind::Damaged);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    std::string out;
    int status = Z_OK;
    while (status == Z_OK && out.size() <= limit) {
        const std::size_t before = out.size();
        const std::size_t room = std::min(kInflateChunk, limit + 1 - before);
        out.resize(before + room);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(before + room - stream.avail_out);
    }
    inflateEnd(&stream);
    if (out.size() > limit) return fail(Kind::FileTooLarge);
    // Z_BUF_ERROR here: the input ran out before the stream's end.
    if (status != Z_STREAM_END) return fail(Kind::Damaged);
    return out;
}

}  // namespace

SkillFileResult<std::vector<Entry>> read_directory(std::string_view bytes, std::size_t most_entries) {
    if (!declared_entry_counts_fit(bytes)) return fail(Kind::NotASkillFile);
    const auto end = find_end_record(bytes);
    if (!end) return fail(Kind::NotASkillFile);
    const std::size_t at = *end;
    const std::uint16_t disk = u16(bytes, at + 4);
    const std::uint16_t directory_disk = u16(bytes, at + 6);
    const std::uint16_t on_disk = u16(bytes, at + 8);
    const std::uint16_t count = u16(bytes, at + 10);
    const std::uint32_t directory_size = u32(bytes, at + 12);
    const std::uint32_t directory_at = u32(bytes, at + 16);
    // Several disks, or the markers of a Zip64 archive: no skill file is either.
    if (disk != 0 || directory_disk != 0 || on_disk != count) return fail(Kind::NotASkillFile);
    if (count == 0xFFFF || directory_size == 0xFFFFFFFF || directory_at == 0xFFFFFFFF)
        return fail(Kind::NotASkillFile);
    if (at >= kZip64LocatorBytes && u32(bytes, at - kZip64LocatorBytes) == kZip64LocatorSignature)
        return fail(Kind::NotASkillFile);
    if (directory_at > at || directory_size != at - directory_at) return fail(Kind::NotASkillFile);
    if (count > most_entries) return fail(Kind::ForeignContent);

    std::vector<Entry> entries;
    std::size_t record = directory_at;
    for (std::uint16_t i = 0; i < count; ++i) {
        if (!fits(at, record, kCentralBytes) || u32(bytes, record) != kCentralSignature)
            return fail(Kind::NotASkillFile);
        const std::size_t name_bytes = u16(bytes, record + 28);
        const std::size_t extra_bytes = u16(bytes, record + 30);
        const std::size_t comment_bytes = u16(bytes, record + 32);
        const std::size_t length = kCentralBytes + name_bytes + extra_bytes + comment_bytes;
        if (!fits(at, record, length) || u16(bytes, record + 34) != 0) return fail(Kind::NotASkillFile);
        Entry entry;
        entry.flags = u16(bytes, record + 8);
        entry.method = u16(bytes, record + 10);
        entry.crc = u32(bytes, record + 16);
        entry.compressed_size = u32(bytes, record + 20);
        entry.size = u32(bytes, record + 24);
        entry.name = std::string(bytes.substr(record + kCentralBytes, name_bytes));
        if (entry.compressed_size == 0xFFFFFFFF || entry.size == 0xFFFFFFFF) return fail(Kind::NotASkillFile);

        // The local header must sit before the directory, carry the same name and be followed by the
        // whole of the entry's compressed bytes.
        const std::size_t local = u32(bytes, record + 42);
        if (!fits(directory_at, local, kLocalBytes) || u32(bytes, local) != kLocalSignature)
            return fail(Kind::NotASkillFile);
        const std::size_t local_name_bytes = u16(bytes, local + 26);
        const std::size_t local_extra_bytes = u16(bytes, local + 28);
        entry.data_at = local + kLocalBytes + local_name_bytes + local_extra_bytes;
        if (bytes.substr(local + kLocalBytes, local_name_bytes) != entry.name ||
            !fits(directory_at, entry.data_at, entry.compressed_size))
            return fail(Kind::NotASkillFile);
        entries.push_back(std::move(entry));
        record += length;
    }
    if (record != at) return fail(Kind::NotASkillFile);
    return entries;
}

SkillFileResult<std::string> read_entry(std::string_view bytes, const Entry& entry, std::size_t limit) {
    if (entry.method != kStored && entry.method != kDeflated) return fail(Kind::Damaged);
    if (entry.flags & (kEncrypted | kStrongEncryption)) return fail(Kind::NotASkillFile);
    const std::string_view data = bytes.substr(entry.data_at, entry.compressed_size);
    SkillFileResult<std::string> content;
    if (entry.method == kStored) {
        if (data.size() > limit) return fail(Kind::FileTooLarge);
        content = std::string(data);
    } else {
        content = inflate_capped(data, limit);
    }
    if (!content) return content;
    // The declared size and CRC-32 only ever confirm what was read: no buffer was sized by them.
    if (content->size() != entry.size || crc_of(*content) != entry.crc) return fail(Kind::Damaged);
    return content;
}

SkillFileResult<std::string> write_single_entry(std::string_view name, std::string_view content) {
    if (name.size() > 0xFFFF || content.size() > std::numeric_limits<std::uint32_t>::max() / 2)
        return fail(Kind::Damaged);
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return fail(Kind::Damaged);
    std::string deflated(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(deflated.data());
    stream.avail_out = static_cast<uInt>(deflated.size());
    const int status = deflate(&stream, Z_FINISH);
    deflated.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) return fail(Kind::Damaged);

    const std::uint32_t crc = crc_of(content);
    const auto header = [&](std::string& out) {
        put16(out, kVersionNeeded);
        put16(out, 0);  // flags
        put16(out, kDeflated);
        put16(out, kDosTime);
        put16(out, kDosDate);
        put32(out, crc);
        put32(out, static_cast<std::uint32_t>(deflated.size()));
        put32(out, static_cast<std::uint32_t>(content.size()));
        put16(out, static_cast<std::uint32_t>(name.size()));
        put16(out, 0);  // extra field
    };
    std::string out;
    put32(out, kLocalSignature);
    header(out);
    out += name;
    out += deflated;

    const std::size_t directory_at = out.size();
    put32(out, kCentralSignature);
    put16(out, kVersionMadeBy);
    header(out);
    put16(out, 0);  // comment
    put16(out, 0);  // disk
    put16(out, 0);  // internal attributes
    put32(out, kUnixRegularFile);
    put32(out, 0);  // the local header's offset
    out += name;
    const std::size_t directory_size = out.size() - directory_at;

    put32(out, kEndSignature);
    put16(out, 0);  // this disk
    put16(out, 0);  // the directory's disk
    put16(out, 1);  // entries on this disk
    put16(out, 1);  // entries
    put32(out, static_cast<std::uint32_t>(directory_size));
    put32(out, static_cast<std::uint32_t>(directory_at));
    put16(out, 0);  // comment
    return out;
}

}  // namespace ostrel::share::zip
