#pragma once
// The bridge's standard-error lines: "ostrel-bridge: " and the text, ended by one line feed. The text
// often carries what a request sent, so its control characters are escaped (one request is one line
// and never drives the terminal) and it is cut at kMaxErrorTextBytes.
#include <cstddef>
#include <string_view>

#include "bridge/native_io.hpp"

namespace ostrel::bridge {

// The most of a line's text that is written; the rest is left out with a mark.
inline constexpr std::size_t kMaxErrorTextBytes = 1024;

// Writes one line; a failure to write it is ignored (there is nowhere left to report it).
void write_error_line(ByteSink& errors, std::string_view text);

}  // namespace ostrel::bridge
