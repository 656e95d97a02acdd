/*
 * Sets a fixed package name on the simulated package system and declares a startup task with the
 * state and the person's answer the caller gives. Nothing here undoes either, so they stay in the
 * backend's parts.
 */
#include "ostrel-platform-windows/conformance/package_world.hpp"

#include "ostrel-platform-windows/conformance/sim/backend_parts.hpp"

namespace ostrel::platform::conformance {

struct PackageWorld::State {
    BackendParts& parts;
};

PackageWorld::PackageWorld(const Backend& backend) : state_(new State{backend.parts()}) {}
PackageWorld::~PackageWorld() = default;

bool PackageWorld::run_from_package_with_task(std::u16string_view task_id, win::StartupTaskState state,
                                              bool person_allows) {
    state_->parts.families.package.set_package(u"Kestovan_1.3.2.0_x64__8wekyb3d8bbwe");
    state_->parts.families.package.declare_startup_task(task_id,
                                                        {.state = state, .person_allows = person_allows});
    // The same answer for any arguments: the simulation has no case here that it cannot arrange.
    return true;
}

}  // namespace ostrel::platform::conformance
