#include "ostrel-platform-windows/conformance/audio_world.hpp"

namespace ostrel::platform::conformance {

// The machine's own endpoints. Under Wine they are the ALSA devices the test's environment gives it
// (a null device, so that one output and one microphone appear).
AudioWorld::AudioWorld(const Backend&) {}

}  // namespace ostrel::platform::conformance
