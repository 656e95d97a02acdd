#pragma once
// For the skill file's tests: ids that differ in their first eight digits too, so that two flows get
// two share suffixes; whole files read and written as bytes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "ostrel-core/support/uuid.hpp"

namespace ostrel::share::testing {

// n-th id: n in the first four bytes and the last one, marked version 4.
class SequenceUuids final : public core::UuidSource {
public:
    core::Uuid new_v4() override {
        const std::uint32_t n = ++drawn_;
        core::Uuid id;
        for (int i = 0; i < 4; ++i) id.bytes[i] = static_cast<std::uint8_t>(n >> (24 - 8 * i));
        id.bytes[6] = 0x40;
        id.bytes[8] = 0x80;
        id.bytes[15] = static_cast<std::uint8_t>(n);
        return id;
    }
    std::uint32_t drawn() const { return drawn_; }

private:
    std::uint32_t drawn_ = 0;
};

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace ostrel::share::testing
