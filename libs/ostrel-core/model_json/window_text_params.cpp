/*
 * Binds the key, window, text and notice parameters to the codecs chosen in the tables header. It
 * also defines the reads that work on a buffered value without consuming it, so that the same
 * content can be tried against more than one form.
 */
#include "ostrel-core/model_json/window_text_params.hpp"

#include "ostrel-core/model_json/window_text_params_tables.hpp"

namespace ostrel::core::json {
using namespace window_text_params_tables;

OSTREL_DEFINE_JSON_CODEC(KeyChord, ModelForm<KeyChord>::codec)
OSTREL_DEFINE_JSON_CODEC(WindowPlacement, ModelForm<WindowPlacement>::codec)
OSTREL_DEFINE_JSON_CODEC(SendHotkeyParams, ModelForm<SendHotkeyParams>::codec)
OSTREL_DEFINE_JSON_CODEC(ArrangeWindowParams, ModelForm<ArrangeWindowParams>::codec)
OSTREL_DEFINE_JSON_CODEC(ArrangeWindowsParams, ModelForm<ArrangeWindowsParams>::codec)
OSTREL_DEFINE_JSON_CODEC(CopyTextParams, ModelForm<CopyTextParams>::codec)
OSTREL_DEFINE_JSON_CODEC(NotifyParams, ModelForm<NotifyParams>::codec)
OSTREL_DEFINE_JSON_CODEC(TextSource, ModelForm<TextSource>::codec)
JsonResult<TextSource> JsonCodec<TextSource>::from_borrowed(const BufferedValue& content) {
    return TextSourceCodec::from_borrowed(content);
}

// Reads through the same field table as the first form in `TypeTextCodec`, so a change to
// `kLegacyText` reaches both.
JsonResult<LegacyText> read_legacy_text(const BufferedValue& content) {
    return RecordCodec<kLegacyText>::from_borrowed(content);
}
JsonResult<SourcedText> read_sourced_text(const BufferedValue& content) {
    return RecordCodec<kSourcedText>::from_borrowed(content);
}

OSTREL_DEFINE_JSON_CODEC(TypeTextParams, ModelForm<TypeTextParams>::codec)

}  // namespace ostrel::core::json
