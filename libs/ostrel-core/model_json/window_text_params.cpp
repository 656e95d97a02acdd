#include "ostrel-core/model_json/window_text_params.hpp"

#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model_json/open_params.hpp"
#include "ostrel-core/model_json/plain_names.hpp"

namespace ostrel::core::json {
namespace {

constexpr auto kKeyChord =
    record<KeyChord>("struct KeyChord",  //
                     field<&KeyChord::modifiers>("modifiers"), field<&KeyChord::key>("key"));

constexpr auto kWindowPlacement = record<WindowPlacement>(
    "struct WindowPlacement",  //
    field<&WindowPlacement::app>("app"), field<&WindowPlacement::monitor>("monitor"),
    field<&WindowPlacement::x>("x"), field<&WindowPlacement::y>("y"), field<&WindowPlacement::width>("width"),
    field<&WindowPlacement::height>("height"), field<&WindowPlacement::maximized>("maximized"));

constexpr auto kSendHotkeyParams =
    record<SendHotkeyParams>("struct SendHotkeyParams", field<&SendHotkeyParams::chord>("chord"));

// `monitor` may be absent, null, or left off the end of the array form: not chosen, and then not
// written.
constexpr auto kArrangeWindowParams = record<ArrangeWindowParams>(
    "struct ArrangeWindowParams",  //
    field<&ArrangeWindowParams::target>("target"), field<&ArrangeWindowParams::preset>("preset"),
    defaulted_optional_field<&ArrangeWindowParams::monitor>("monitor").omit_if_none());

constexpr auto kArrangeWindowsParams = record<ArrangeWindowsParams>(
    "struct ArrangeWindowsParams", field<&ArrangeWindowsParams::windows>("windows"));
constexpr auto kCopyTextParams =
    record<CopyTextParams>("struct CopyTextParams", field<&CopyTextParams::text>("text"));
constexpr auto kNotifyParams =
    record<NotifyParams>("struct NotifyParams",  //
                         field<&NotifyParams::title>("title"), field<&NotifyParams::message>("message"));

constexpr auto kTextSourceFixed =
    record<text_source::Fixed>("struct variant Wire::Fixed", field<&text_source::Fixed::text>("text"));
constexpr auto kTextSourceInput = record<text_source::Input>("struct variant Wire::Input");
constexpr auto kTextSource =
    internally_tagged<TextSource>(NameTable<TextSource>::tag_key, "internally tagged enum Wire",
                                  variant_body<RecordCodec<kTextSourceFixed>>(kTextSourceNames[0]),
                                  variant_body<RecordCodec<kTextSourceInput>>(kTextSourceNames[1]));
using TextSourceCodec = InternallyTaggedCodec<kTextSource>;

constexpr auto kLegacyText = record<LegacyText>("struct LegacyText", field<&LegacyText::text>("text"));
constexpr auto kSourcedText =
    record<SourcedText>("struct SourcedText", field<&SourcedText::source>("source"));

TypeTextParams from_legacy(LegacyText&& legacy) { return {text_source::Fixed{std::move(legacy.text)}}; }
TypeTextParams from_sourced(SourcedText&& sourced) { return {std::move(sourced.source)}; }
constexpr std::string_view kNoFormMatched = "data did not match any variant of untagged enum Wire";

// Written by hand: the record keeps a source, but a fixed text goes out in the older short form that
// every reader takes, and only the run's input in the source form.
struct TypeTextCodec : UntaggedCodec<kNoFormMatched, ConvertedCodec<RecordCodec<kLegacyText>, &from_legacy>,
                                     ConvertedCodec<RecordCodec<kSourcedText>, &from_sourced>> {
    template <class Sink>
    static void write(Sink& out, const TypeTextParams& params) {
        if (const auto* fixed = std::get_if<text_source::Fixed>(&params.source))
            RecordCodec<kLegacyText>::write(out, LegacyText{fixed->text});
        else
            RecordCodec<kSourcedText>::write(out, SourcedText{params.source});
    }
};

}  // namespace

OSTREL_DEFINE_JSON_CODEC(KeyChord, RecordCodec<kKeyChord>)
OSTREL_DEFINE_JSON_CODEC(WindowPlacement, RecordCodec<kWindowPlacement>)
OSTREL_DEFINE_JSON_CODEC(SendHotkeyParams, RecordCodec<kSendHotkeyParams>)
OSTREL_DEFINE_JSON_CODEC(ArrangeWindowParams, RecordCodec<kArrangeWindowParams>)
OSTREL_DEFINE_JSON_CODEC(ArrangeWindowsParams, RecordCodec<kArrangeWindowsParams>)
OSTREL_DEFINE_JSON_CODEC(CopyTextParams, RecordCodec<kCopyTextParams>)
OSTREL_DEFINE_JSON_CODEC(NotifyParams, RecordCodec<kNotifyParams>)
OSTREL_DEFINE_JSON_CODEC(TextSource, TextSourceCodec)
JsonResult<TextSource> JsonCodec<TextSource>::from_borrowed(const BufferedValue& content) {
    return TextSourceCodec::from_borrowed(content);
}

JsonResult<LegacyText> read_legacy_text(const BufferedValue& content) {
    return RecordCodec<kLegacyText>::from_borrowed(content);
}
JsonResult<SourcedText> read_sourced_text(const BufferedValue& content) {
    return RecordCodec<kSourcedText>::from_borrowed(content);
}

OSTREL_DEFINE_JSON_CODEC(TypeTextParams, TypeTextCodec)

}  // namespace ostrel::core::json
