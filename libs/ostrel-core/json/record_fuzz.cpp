// Bad input must never crash the readers of records, unions and names, and the roads must agree:
// whatever the text road accepts, the buffered and value roads accept too, with the same result
// (they only accept more: an index for a tag, {} for a unit, a repeated key in a parsed value).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ostrel-core/json/reader_testing.hpp"

using namespace ostrel::core;
using namespace ostrel::core::json;

namespace {

template <class C>
void check_roads(std::string_view text) {
    auto from_text = read_by<C>(Road::Text, text);
    auto buffered = read_by<C>(Road::Buffered, text);
    auto value = read_by<C>(Road::Value, text);
    if (!from_text) return;
    if (!buffered || !(*buffered == *from_text)) std::abort();
    if (!value || !(*value == *from_text)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_roads<JsonCodec<Probe>>(text);
    check_roads<JsonCodec<IconRef>>(text);
    check_roads<JsonCodec<ProgramSchedule>>(text);
    check_roads<JsonCodec<ArrangeWindowParams>>(text);
    check_roads<JsonCodec<OpenDocumentParams>>(text);
    check_roads<JsonCodec<StudyCommand>>(text);
    check_roads<JsonCodec<DeviceValue>>(text);
    check_roads<ListCodec<JsonCodec<Steps>>>(text);
    return 0;
}
