#include "ostrel-core/support/uuid.hpp"

#include <mutex>
#include <optional>
#include <random>

#include <fmt/format.h>

#include "ostrel-core/text/unicode.hpp"

namespace ostrel::core {

bool Uuid::is_nil() const {
    for (auto b : bytes)
        if (b != 0) return false;
    return true;
}

std::string to_string(const Uuid& uuid) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Written in place: every run and every stored row names its skill by this text.
    std::string out(36, '-');
    char* at = out.data();
    for (std::size_t i = 0; i < uuid.bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) ++at;
        *at++ = kHex[uuid.bytes[i] >> 4];
        *at++ = kHex[uuid.bytes[i] & 0x0f];
    }
    return out;
}

Uuid RandomUuidSource::new_v4() {
    // One engine seeded from the system's entropy; the lock makes the source safe to share.
    static std::mutex lock;
    static std::mt19937_64 engine{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64{seed};
    }()};
    Uuid uuid;
    {
        std::scoped_lock guard{lock};
        for (std::size_t i = 0; i < 16; i += 8) {
            std::uint64_t word = engine();
            for (std::size_t j = 0; j < 8; ++j)
                uuid.bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
        }
    }
    uuid.bytes[6] = static_cast<std::uint8_t>((uuid.bytes[6] & 0x0f) | 0x40);
    uuid.bytes[8] = static_cast<std::uint8_t>((uuid.bytes[8] & 0x3f) | 0x80);
    return uuid;
}

namespace {

constexpr int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr std::string_view kUrnPrefix = "urn:uuid:";
// Where each group of the hyphenated form starts, and its length.
constexpr std::size_t kGroupStarts[5] = {0, 9, 14, 19, 24};
constexpr std::size_t kGroupLengths[5] = {8, 4, 4, 4, 12};

std::optional<Uuid> parse_simple(std::string_view digits) {
    Uuid uuid;
    for (std::size_t i = 0; i < 16; ++i) {
        const int hi = hex_digit(digits[2 * i]);
        const int lo = hex_digit(digits[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        uuid.bytes[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return uuid;
}

std::optional<Uuid> parse_hyphenated(std::string_view text) {
    char digits[32];
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen_place = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen_place != (text[i] == '-')) return std::nullopt;
        if (!hyphen_place) digits[n++] = text[i];
    }
    return parse_simple(std::string_view(digits, n));
}

// Why a text is no UUID. The first character that is neither a hexadecimal digit nor a hyphen wins
// (its offset counted in bytes from 1, over the whole text); then a text without hyphens has the
// wrong length; then the hyphens are too few or too many; then the first group of a wrong length
// (groups numbered from 0).
std::string refusal_reason(std::string_view text) {
    std::string_view body = text;
    std::size_t offset = 0;
    bool simple = true;
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') {
        body = text.substr(1, text.size() - 2);
        offset = 1;
        simple = false;
    } else if (text.starts_with(kUrnPrefix)) {
        body = text.substr(kUrnPrefix.size());
        offset = kUrnPrefix.size();
        simple = false;
    }

    std::size_t hyphens = 0;
    std::size_t hyphen_at[4] = {};
    for (std::size_t i = 0; i < body.size();) {
        const auto byte = static_cast<unsigned char>(body[i]);
        if (byte >= 0x80) {
            // A character beyond ASCII is shown whole; a byte that is not UTF-8 as U+FFFD.
            auto decoded = decode_utf8(body.substr(i));
            std::string shown =
                decoded ? std::string(body.substr(i, decoded->length)) : std::string("\xEF\xBF\xBD");
            return fmt::format("invalid character: found `{}` at {}", shown, offset + i + 1);
        }
        if (byte == '-') {
            if (hyphens < 4) hyphen_at[hyphens] = i;
            ++hyphens;
        } else if (hex_digit(body[i]) < 0) {
            return fmt::format("invalid character: found `{}` at {}", body[i], offset + i + 1);
        }
        ++i;
    }
    if (hyphens == 0 && simple) return fmt::format("invalid length: found {}", text.size());
    if (hyphens != 4) return fmt::format("invalid group count: expected 5, found {}", hyphens + 1);
    for (std::size_t g = 0; g < 4; ++g)
        if (hyphen_at[g] != kGroupStarts[g + 1] - 1)
            return fmt::format("invalid group length in group {}: expected {}, found {}", g, kGroupLengths[g],
                               hyphen_at[g] - kGroupStarts[g]);
    if (body.size() != 36)
        return fmt::format("invalid group length in group 4: expected 12, found {}",
                           body.size() - kGroupStarts[4]);
    return fmt::format("invalid length: found {}", text.size());
}

}  // namespace

std::expected<Uuid, std::string> parse_uuid(std::string_view text) {
    std::optional<Uuid> uuid;
    switch (text.size()) {
        case 32:
            uuid = parse_simple(text);
            break;
        case 36:
            uuid = parse_hyphenated(text);
            break;
        case 38:
            if (text.front() == '{' && text.back() == '}') uuid = parse_hyphenated(text.substr(1, 36));
            break;
        case 45:
            if (text.starts_with(kUrnPrefix)) uuid = parse_hyphenated(text.substr(kUrnPrefix.size()));
            break;
        default:
            break;
    }
    if (uuid) return *uuid;
    return std::unexpected(refusal_reason(text));
}

UuidSource& random_uuid_source() {
    static RandomUuidSource source;
    return source;
}

}  // namespace ostrel::core
