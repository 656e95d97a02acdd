#include "bridge/error_line.hpp"

#include <string>

namespace ostrel::bridge {

void write_error_line(ByteSink& errors, std::string_view text) {
    std::string line = "ostrel-bridge: ";
    line.append(text);
    line.push_back('\n');
    (void)errors.write_all(line);
    (void)errors.flush();
}

}  // namespace ostrel::bridge
