#include "bridge/error_line.hpp"

#include <string>

#include <fmt/format.h>

#include "ostrel-core/text/escape.hpp"

namespace ostrel::bridge {
namespace {

// The text as it goes into the line, escaped; a character is written whole or not at all, so the cut
// never splits a character or an escape.
void append_escaped(std::string& line, std::string_view text) {
    const std::size_t limit = line.size() + kMaxErrorTextBytes;
    while (!text.empty()) {
        const std::size_t before = line.size();
        const std::size_t taken = core::append_escaped_character(line, text, core::Quotes::Leave);
        if (line.size() > limit) {
            line.resize(before);
            line += fmt::format("… [{} more bytes]", text.size());
            return;
        }
        text.remove_prefix(taken);
    }
}

}  // namespace

void write_error_line(ByteSink& errors, std::string_view text) {
    std::string line = "ostrel-bridge: ";
    append_escaped(line, text);
    line.push_back('\n');
    (void)errors.write_all(line);
    (void)errors.flush();
}

}  // namespace ostrel::bridge
