#pragma once
// The names the platform gives the devices that tell none of their own, each spelled once beside its
// English twin. A device's record carries the Korean as its name, as it carries a name the device
// told; the pages show the English in its place (the build writes this table out for them).
#include <string_view>

#include "ostrel-core/text/text_row.hpp"

namespace ostrel::platform {

inline constexpr core::TextRow kBuiltInDisplayRow{"device.built_in_display", "내장 디스플레이",
                                                  "Built-in display"};
inline constexpr core::TextRow kSpeakersRow{"device.speakers", "스피커", "Speakers"};
inline constexpr core::TextRow kMicrophoneRow{"device.microphone", "마이크", "Microphone"};
// "{number}" counts the monitors from 1, in the order they are listed.
inline constexpr core::TextRow kNumberedMonitorRow{"device.numbered_monitor", "모니터 {number}",
                                                   "Monitor {number}"};

inline constexpr core::TextRow kDeviceNameRows[] = {
    kBuiltInDisplayRow,
    kSpeakersRow,
    kMicrophoneRow,
    kNumberedMonitorRow,
};

}  // namespace ostrel::platform
