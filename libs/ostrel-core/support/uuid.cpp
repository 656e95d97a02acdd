#include "ostrel-core/support/uuid.hpp"

#include <mutex>
#include <random>

namespace ostrel::core {

bool Uuid::is_nil() const {
    for (auto b : bytes)
        if (b != 0) return false;
    return true;
}

std::string to_string(const Uuid& uuid) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < uuid.bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(kHex[uuid.bytes[i] >> 4]);
        out.push_back(kHex[uuid.bytes[i] & 0x0f]);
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
            for (std::size_t j = 0; j < 8; ++j) uuid.bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
        }
    }
    uuid.bytes[6] = static_cast<std::uint8_t>((uuid.bytes[6] & 0x0f) | 0x40);
    uuid.bytes[8] = static_cast<std::uint8_t>((uuid.bytes[8] & 0x3f) | 0x80);
    return uuid;
}

std::expected<Uuid, std::string> parse_uuid(std::string_view) { return std::unexpected(std::string("not yet")); }

UuidSource& random_uuid_source() {
    static RandomUuidSource source;
    return source;
}

}  // namespace ostrel::core
