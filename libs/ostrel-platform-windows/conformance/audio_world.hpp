#pragma once
// How an audio case finds the desktop: on the simulated desktop two outputs (the default of every
// role, and another) and a microphone are plugged in, with a disabled output beside them; on Windows
// the endpoints are the machine's own, which may be none at all.
#include "ostrel-platform-windows/conformance/backend.hpp"

namespace ostrel::platform::conformance {

class AudioWorld {
public:
    explicit AudioWorld(const Backend& backend);
};

}  // namespace ostrel::platform::conformance
