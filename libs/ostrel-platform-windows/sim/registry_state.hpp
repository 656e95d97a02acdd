#pragma once
// The signed-in user's registry on the simulated desktop: keys by path, each with its values, and the
// key handles open. Key paths and value names compare as Windows compares them, without regard to
// ASCII letter case; each keeps the spelling it was made with.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ostrel-platform-windows/win/registry_system.hpp"

namespace ostrel::platform::sim {

struct RegistryValue {
    std::u16string name;
    win::RegistryType type = win::RegistryType::None;
    std::vector<std::uint8_t> data;
};

struct SimRegistryKey {
    std::u16string path;
    std::map<std::u16string, RegistryValue> values;  // by folded name
};

struct OpenKeyEntry {
    std::u16string folded_path;
    std::uint32_t access = 0;
};

struct RegistryState {
    std::map<std::u16string, SimRegistryKey> keys;  // by folded path
    std::map<win::RegistryKey, OpenKeyEntry> open;
    win::RegistryKey next_key = 0x1000;
};

// A path or name as the registry compares it.
std::u16string fold_registry_name(std::u16string_view name);

}  // namespace ostrel::platform::sim
