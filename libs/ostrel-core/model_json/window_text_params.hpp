#pragma once
// The JSON forms of the parameters of the key, window, text and notice actions.
#include <string>

#include "ostrel-core/model/window_text_params.hpp"
#include "ostrel-core/model_json/declare.hpp"

namespace ostrel::core {

// The two JSON forms of the `type_text` parameters: the older one with a fixed `text`, and the one
// with a `source`. Only reading knows them; the record keeps the source.
struct LegacyText {
    std::string text;
    bool operator==(const LegacyText&) const = default;
};
struct SourcedText {
    TextSource source;
    bool operator==(const SourcedText&) const = default;
};

}  // namespace ostrel::core

namespace ostrel::core::json {

OSTREL_DECLARE_JSON_CODEC(KeyChord);
OSTREL_DECLARE_JSON_CODEC(WindowPlacement);
OSTREL_DECLARE_JSON_CODEC(SendHotkeyParams);
OSTREL_DECLARE_JSON_CODEC(ArrangeWindowParams);
OSTREL_DECLARE_JSON_CODEC(ArrangeWindowsParams);
OSTREL_DECLARE_JSON_CODEC(CopyTextParams);
OSTREL_DECLARE_JSON_CODEC(NotifyParams);

// Tag `mode`; named "Wire" in its messages. Read only from a buffered value left whole.
template <>
struct JsonCodec<TextSource> {
    using value_type = TextSource;
    [[nodiscard]] static JsonResult<TextSource> from_text(TextReader& reader);
    [[nodiscard]] static JsonResult<TextSource> from_content(BufferedValue&& content);
    [[nodiscard]] static JsonResult<TextSource> from_borrowed(const BufferedValue& content);
    [[nodiscard]] static JsonResult<TextSource> from_value(Value&& value);
    static void write(JsonWriter& out, const TextSource& value);
    static void write(ValueBuilder& out, const TextSource& value);
};

// The `type_text` parameters have no tag: the value is taken in whole, the form with `text` is tried
// on it, then the form with `source`; when neither reads, "data did not match any variant of untagged
// enum Wire" (the two forms' own messages are dropped). Always read from a buffered value, also when
// the parameters stand in the text. A fixed text is written in the short form {"text": …}, only the
// run's input in the source form.
OSTREL_DECLARE_JSON_CODEC(TypeTextParams);

// The two tries, on a buffered value they leave whole.
[[nodiscard]] JsonResult<LegacyText> read_legacy_text(const BufferedValue& content);
[[nodiscard]] JsonResult<SourcedText> read_sourced_text(const BufferedValue& content);

}  // namespace ostrel::core::json
