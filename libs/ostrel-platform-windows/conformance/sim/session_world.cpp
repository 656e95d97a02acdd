/*
 * Reads the wallpaper straight from the simulated session, which the cases change through the
 * backend's systems. State only refers to the backend's parts, so the backend must outlive the
 * world.
 */
#include "ostrel-platform-windows/conformance/session_world.hpp"

#include "ostrel-platform-windows/conformance/sim/backend_parts.hpp"

namespace ostrel::platform::conformance {

struct SessionWorld::State {
    BackendParts& parts;
};

SessionWorld::SessionWorld(const Backend& backend) : state_(new State{backend.parts()}) {}
SessionWorld::~SessionWorld() = default;

std::optional<std::u16string> SessionWorld::wallpaper() const {
    return state_->parts.families.session.wallpaper();
}

}  // namespace ostrel::platform::conformance
