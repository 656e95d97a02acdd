#pragma once
// The bridge's standard-error lines: "ostrel-bridge: " and the text, ended by one line feed.
#include <string_view>

#include "bridge/native_io.hpp"

namespace ostrel::bridge {

// Writes one line; a failure to write it is ignored (there is nowhere left to report it).
void write_error_line(ByteSink& errors, std::string_view text);

}  // namespace ostrel::bridge
