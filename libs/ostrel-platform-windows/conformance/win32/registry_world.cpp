#include "ostrel-platform-windows/conformance/registry_world.hpp"

#include <windows.h>

#include <atomic>
#include <string>

namespace ostrel::platform::conformance {
namespace {

constexpr std::u16string_view kScratchParent = u"Software\\KESTOVAN Conformance";

std::u16string scratch_name() {
    // The process, a tick count and a count of the worlds made: no two runs, nor two cases of one run,
    // share a key.
    static std::atomic<unsigned> made{0};
    const std::string name = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()) +
                             "-" + std::to_string(++made);
    return std::u16string(name.begin(), name.end());
}

}  // namespace

// The system's own sign-in keys are left as they are.
RegistryWorld::RegistryWorld(const Backend&)
    : scratch_key_(std::u16string(kScratchParent) + u"\\" + scratch_name()) {}

RegistryWorld::~RegistryWorld() {
    const std::wstring key(scratch_key_.begin(), scratch_key_.end());
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    // The parent goes once no run holds a key under it; RegDeleteKeyW leaves a key with sub-keys.
    const std::wstring parent(kScratchParent.begin(), kScratchParent.end());
    RegDeleteKeyW(HKEY_CURRENT_USER, parent.c_str());
}

}  // namespace ostrel::platform::conformance
