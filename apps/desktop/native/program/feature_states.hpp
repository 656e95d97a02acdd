#pragma once
// The program's features' states for one run, wired to the shell, the state and the machine.
#include <memory>

#include "app/feature_states.hpp"

namespace ostrel::desktop {

std::unique_ptr<FeatureStates> make_feature_states(const FeatureWiring& wiring);

}  // namespace ostrel::desktop
