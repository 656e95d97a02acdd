#pragma once
// A UUID value, its canonical text (36 lower-case hyphenated characters) and the source of new ones.
#include <array>
#include <compare>
#include <cstdint>
#include <string>

namespace ostrel::core {

struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    friend auto operator<=>(const Uuid&, const Uuid&) = default;
    bool is_nil() const;
};

// xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx, lower case.
std::string to_string(const Uuid& uuid);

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
