#pragma once
// How a registry case finds the signed-in user's registry: a scratch key of its own that does not
// exist yet, removed with everything under it when the world goes; and the keys of programs started
// at sign-in as a profile that has run Explorer holds them (the simulated desktop makes them, empty).
#include <memory>
#include <string>

#include "ostrel-platform-windows/conformance/backend.hpp"

namespace ostrel::platform::conformance {

inline constexpr std::u16string_view kRunKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::u16string_view kStartupApprovedRunKey =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

class RegistryWorld {
public:
    explicit RegistryWorld(const Backend& backend);
    ~RegistryWorld();
    RegistryWorld(const RegistryWorld&) = delete;
    RegistryWorld& operator=(const RegistryWorld&) = delete;

    // Under HKEY_CURRENT_USER, a key no other case and no other run uses.
    const std::u16string& scratch_key() const { return scratch_key_; }

private:
    std::u16string scratch_key_;
};

}  // namespace ostrel::platform::conformance
