#include "program/feature_states.hpp"

#include "app/surface_host.hpp"
#include "ostrel-platform-windows/surface_windows.hpp"

namespace ostrel::desktop {

std::unique_ptr<FeatureStates> make_feature_states(const FeatureWiring& wiring) {
    auto features = std::make_unique<FeatureStates>(wiring.state.clock);
    // The program's own windows live on the machine whose windows its actions arrange.
    features->surfaces.windows = std::make_shared<const platform::SurfaceWindows>(wiring.systems);
    features->surface_host = std::make_unique<const FrameSurfaceHost>(wiring.shell, wiring.platform);
    return features;
}

}  // namespace ostrel::desktop
