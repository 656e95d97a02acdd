/*
 * Gives the simulated audio system its endpoints in the constructor: speakers, headphones at
 * volume 0.8, a disabled line out and a capture microphone. Fields that an entry leaves out keep
 * the defaults of the endpoint's type.
 */
#include "ostrel-platform-windows/conformance/audio_world.hpp"

#include "ostrel-platform-windows/conformance/sim/backend_parts.hpp"

namespace ostrel::platform::conformance {

AudioWorld::AudioWorld(const Backend& backend) {
    const sim::SimAudio& audio = backend.parts().families.audio;
    audio.add_endpoint(
        {.id = u"{0.0.0.00000000}.{speakers}", .friendly_name = u"Speakers (Conformance Audio)"});
    audio.add_endpoint(
        {.id = u"{0.0.0.00000000}.{headphones}", .friendly_name = u"Headphones", .volume = 0.8F});
    audio.add_endpoint({.id = u"{0.0.0.00000000}.{disabled}",
                        .state = win::device_state::kDisabled,
                        .friendly_name = u"Line Out"});
    // The start of the id goes with the flow: 0.0.1 for this capture endpoint, 0.0.0 for the
    // others.
    audio.add_endpoint({.id = u"{0.0.1.00000000}.{microphone}",
                        .flow = win::DataFlow::Capture,
                        .friendly_name = u"Microphone (Conformance Audio)"});
}

}  // namespace ostrel::platform::conformance
