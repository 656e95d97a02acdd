// Bad input must never crash or read out of bounds, and the three ways of reading a text (pull
// reader, buffered value, value tree) must agree on whether it is JSON and on the error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ostrel-core/json/buffered.hpp"
#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/support/uuid.hpp"

using namespace ostrel::core;
using namespace ostrel::core::json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    TextReader reader(text);
    JsonResult<void> skipped = reader.skip_value();
    if (skipped) skipped = reader.end_document();

    TextReader buffering(text);
    auto buffered = buffer_any_json_value(buffering);
    JsonResult<void> buffered_end =
        buffered ? buffering.end_document() : JsonResult<void>(std::unexpected(buffered.error()));

    auto tree = parse_json_value(text);

    if (skipped.has_value() != tree.has_value() || skipped.has_value() != buffered_end.has_value())
        std::abort();
    if (!tree) {
        if (!tree.error().has_position() || tree.error() != skipped.error() ||
            tree.error() != buffered_end.error())
            std::abort();
    } else {
        // What was read writes back as text that reads to the same tree.
        const std::string compact = to_compact_json(*tree);
        auto again = parse_json_value(compact);
        if (!again || to_compact_json(*again) != compact) std::abort();
        (void)to_pretty_json(*tree);
    }

    // A scalar reader's refusal of whatever comes first.
    TextReader scalar(text);
    (void)scalar.invalid_type_here("a string").display();

    (void)parse_uuid(text);
    return 0;
}
