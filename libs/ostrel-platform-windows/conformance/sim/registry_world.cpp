#include "ostrel-platform-windows/conformance/registry_world.hpp"

#include "ostrel-platform-windows/conformance/sim/backend_parts.hpp"

namespace ostrel::platform::conformance {

// Each case has a registry of its own: the scratch key needs no cleaning up.
RegistryWorld::RegistryWorld(const Backend& backend)
    : scratch_key_(u"Software\\KESTOVAN Conformance\\Scratch") {
    const sim::SimRegistry& registry = backend.parts().families.registry;
    for (std::u16string_view key : {kRunKey, kStartupApprovedRunKey}) {
        auto made = registry.create_key(key, win::key_access::kQueryValue);
        if (made) registry.close_key(*made);
    }
}

RegistryWorld::~RegistryWorld() = default;

}  // namespace ostrel::platform::conformance
