#pragma once
// A UUID value, its canonical text (36 lower-case hyphenated characters) and the source of new ones.
#include <array>
#include <compare>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace ostrel::core {

struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    friend auto operator<=>(const Uuid&, const Uuid&) = default;
    bool is_nil() const;
};

// xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx, lower case.
std::string to_string(const Uuid& uuid);

// Reads a UUID in one of its four text forms, hexadecimal digits in either case, nothing around it:
// 32 digits; 36 hyphenated (8-4-4-4-12); the hyphenated form in braces (38); "urn:uuid:" and the
// hyphenated form (45). On refusal, the reason: "invalid length: found N",
// "invalid character: found `c` at i" (i the 1-based byte offset in the whole text),
// "invalid group count: expected 5, found n", "invalid group length in group g: expected e, found f"
// (groups numbered from 0).
[[nodiscard]] std::expected<Uuid, std::string> parse_uuid(std::string_view text);

class UuidSource {
public:
    virtual ~UuidSource() = default;
    // A new random (version 4, RFC 4122 variant) UUID.
    virtual Uuid new_v4() = 0;
};

// Random UUIDs from the operating system's entropy, safe to call from any thread.
class RandomUuidSource final : public UuidSource {
public:
    Uuid new_v4() override;
};

UuidSource& random_uuid_source();

}  // namespace ostrel::core
