#pragma once
// The simulated desktop behind the conformance cases of this machine's build.
#include "ostrel-engine/testing/fake_platform.hpp"
#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/sim/sim_systems.hpp"
#include "ostrel-platform-windows/win/local_file_system.hpp"

namespace ostrel::platform::conformance {

struct BackendParts {
    BackendParts();

    // The clock stands still unless a world moves it: the cases never wait on time.
    engine::testing::FakeClock clock;
    engine::testing::FakeSleeper sleeper{clock};
    sim::SimDesktop desktop{clock};
    sim::SimSystems families{desktop};
    win::LocalFileSystem files;
    Systems systems;
};

}  // namespace ostrel::platform::conformance
