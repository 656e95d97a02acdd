#include "bridge/error_line.hpp"

#include <string>

#include <fmt/format.h>

#include "ostrel-core/text/unicode.hpp"

namespace ostrel::bridge {
namespace {

// The text as it goes into the line: control characters escaped (\n, \r, \t, \0, others as \u{1b}),
// a stray byte as \u{fffd}, everything else as it is.
void append_escaped(std::string& line, std::string_view text) {
    const std::size_t limit = line.size() + kMaxErrorTextBytes;
    while (!text.empty()) {
        auto decoded = core::decode_utf8(text);
        const std::size_t length = decoded ? decoded->length : 1;
        std::string piece;
        if (!decoded) {
            piece = "\\u{fffd}";
        } else {
            switch (decoded->code_point) {
                case U'\n':
                    piece = "\\n";
                    break;
                case U'\r':
                    piece = "\\r";
                    break;
                case U'\t':
                    piece = "\\t";
                    break;
                case 0:
                    piece = "\\0";
                    break;
                default:
                    if (core::is_control_character(decoded->code_point))
                        piece = fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(decoded->code_point));
                    else
                        piece = text.substr(0, length);
            }
        }
        // A piece is written whole or not at all, so the cut never splits a character or an escape.
        if (line.size() + piece.size() > limit) {
            line += fmt::format("… [{} more bytes]", text.size());
            return;
        }
        line += piece;
        text.remove_prefix(length);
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
