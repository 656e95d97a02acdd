/*
 * Maps the key, window, text and notice parameters to JSON through constexpr field tables, which
 * the `ModelForm` specialisations at the end bind to codecs. Seven of the nine types are plain
 * records, and `TextSource` is a tagged choice between two variants. `TypeTextParams` has two
 * forms: on reading, the record that matched is turned into parameters by `from_legacy` or
 * `from_sourced`; on writing, the variant held by the source picks the form.
 */
#pragma once
// The field tables of the window, key and text actions: the codecs of window_text_params.cpp are built from
// them, and the pages' contract is written from them. Internal to the JSON forms of the model.
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model_json/forms.hpp"
#include "ostrel-core/model_json/open_params.hpp"
#include "ostrel-core/model_json/plain_names.hpp"
#include "ostrel-core/model_json/window_text_params.hpp"

namespace ostrel::core::json {
namespace window_text_params_tables {

// Field order is part of the format, because a record also has an array form that goes by
// position: modifiers first, then the key.
inline constexpr auto kKeyChord =
    record<KeyChord>("struct KeyChord",  //
                     field<&KeyChord::modifiers>("modifiers"), field<&KeyChord::key>("key"));

// In the array form the seven values stand in this order, from `app` at position 0 to `maximized`
// at position 6, so a field added in the middle would shift the later ones. `monitor` is a plain
// field here, without the default it has in `kArrangeWindowParams`.
inline constexpr auto kWindowPlacement = record<WindowPlacement>(
    "struct WindowPlacement",  //
    field<&WindowPlacement::app>("app"), field<&WindowPlacement::monitor>("monitor"),
    field<&WindowPlacement::x>("x"), field<&WindowPlacement::y>("y"), field<&WindowPlacement::width>("width"),
    field<&WindowPlacement::height>("height"), field<&WindowPlacement::maximized>("maximized"));

inline constexpr auto kSendHotkeyParams =
    record<SendHotkeyParams>("struct SendHotkeyParams", field<&SendHotkeyParams::chord>("chord"));

// `monitor` may be absent, null, or left off the end of the array form: not chosen, and then not
// written.
inline constexpr auto kArrangeWindowParams = record<ArrangeWindowParams>(
    "struct ArrangeWindowParams",  //
    field<&ArrangeWindowParams::target>("target"), field<&ArrangeWindowParams::preset>("preset"),
    defaulted_optional_field<&ArrangeWindowParams::monitor>("monitor").omit_if_none());

inline constexpr auto kArrangeWindowsParams = record<ArrangeWindowsParams>(
    "struct ArrangeWindowsParams", field<&ArrangeWindowsParams::windows>("windows"));
inline constexpr auto kCopyTextParams =
    record<CopyTextParams>("struct CopyTextParams", field<&CopyTextParams::text>("text"));
inline constexpr auto kNotifyParams =
    record<NotifyParams>("struct NotifyParams",  //
                         field<&NotifyParams::title>("title"), field<&NotifyParams::message>("message"));

// `Wire` is the name used in messages, while the C++ type is `TextSource`; the name is not part of
// the data.
inline constexpr auto kTextSourceFixed =
    record<text_source::Fixed>("struct variant Wire::Fixed", field<&text_source::Fixed::text>("text"));
inline constexpr auto kTextSourceInput = record<text_source::Input>("struct variant Wire::Input");
// Index 0 of `kTextSourceNames` must name the fixed text and index 1 the run's input, since the
// bodies are tied to the names by position only.
inline constexpr auto kTextSource =
    internally_tagged<TextSource>(NameTable<TextSource>::tag_key, "internally tagged enum Wire",
                                  variant_body<RecordCodec<kTextSourceFixed>>(kTextSourceNames[0]),
                                  variant_body<RecordCodec<kTextSourceInput>>(kTextSourceNames[1]));
using TextSourceCodec = InternallyTaggedCodec<kTextSource>;

inline constexpr auto kLegacyText = record<LegacyText>("struct LegacyText", field<&LegacyText::text>("text"));
inline constexpr auto kSourcedText =
    record<SourcedText>("struct SourcedText", field<&SourcedText::source>("source"));

// Wraps the older form's text in a `Fixed` source, moving the string out of the record. The
// parameters do not remember which form they came from: `text` "abc" at the top level and a fixed
// source holding "abc" give the same result.
inline TypeTextParams from_legacy(LegacyText&& legacy) {
    return {text_source::Fixed{std::move(legacy.text)}};
}
// Takes over the source whole, whichever variant it holds, so a fixed text that arrives in the
// source form stays `Fixed`.
inline TypeTextParams from_sourced(SourcedText&& sourced) { return {std::move(sourced.source)}; }
// A named constant is needed because it is passed to `UntaggedCodec` as a template argument, which
// a string literal cannot be.
inline constexpr std::string_view kNoFormMatched = "data did not match any variant of untagged enum Wire";

// Written by hand: the record keeps a source, but a fixed text goes out in the older short form that
// every reader takes, and only the run's input in the source form.
struct TypeTextCodec : UntaggedCodec<kNoFormMatched, ConvertedCodec<RecordCodec<kLegacyText>, &from_legacy>,
                                     ConvertedCodec<RecordCodec<kSourcedText>, &from_sourced>> {
    // Reading is inherited from `UntaggedCodec`, whose argument order sets the order of the tries.
    // Writing is one template, so the text writer and the value builder make the same choice of
    // form.
    template <class Sink>
    static void write(Sink& out, const TypeTextParams& params) {
        // A fixed "hi" goes out as {"text":"hi"}, and anything else as an object with the key
        // `source`. A variant added to `TextSource` would take the second branch without a change
        // here. The parameters are const, so each branch copies what it needs into a temporary
        // record. Parameters read from the source form with a fixed text are written back in the
        // short form: the value survives, the original JSON shape does not.
        if (const auto* fixed = std::get_if<text_source::Fixed>(&params.source))
            RecordCodec<kLegacyText>::write(out, LegacyText{fixed->text});
        else
            RecordCodec<kSourcedText>::write(out, SourcedText{params.source});
    }
};

}  // namespace window_text_params_tables

template <>
struct ModelForm<KeyChord> {
    static constexpr std::string_view name = "KeyChord";
    using codec = RecordCodec<window_text_params_tables::kKeyChord>;
};
template <>
struct ModelForm<WindowPlacement> {
    static constexpr std::string_view name = "WindowPlacement";
    using codec = RecordCodec<window_text_params_tables::kWindowPlacement>;
};
template <>
struct ModelForm<SendHotkeyParams> {
    static constexpr std::string_view name = "SendHotkeyParams";
    using codec = RecordCodec<window_text_params_tables::kSendHotkeyParams>;
};
template <>
struct ModelForm<ArrangeWindowParams> {
    static constexpr std::string_view name = "ArrangeWindowParams";
    using codec = RecordCodec<window_text_params_tables::kArrangeWindowParams>;
};
template <>
struct ModelForm<ArrangeWindowsParams> {
    static constexpr std::string_view name = "ArrangeWindowsParams";
    using codec = RecordCodec<window_text_params_tables::kArrangeWindowsParams>;
};
template <>
struct ModelForm<CopyTextParams> {
    static constexpr std::string_view name = "CopyTextParams";
    using codec = RecordCodec<window_text_params_tables::kCopyTextParams>;
};
template <>
struct ModelForm<NotifyParams> {
    static constexpr std::string_view name = "NotifyParams";
    using codec = RecordCodec<window_text_params_tables::kNotifyParams>;
};
// This is the same `TextSourceCodec` alias that `JsonCodec<TextSource>::from_borrowed` calls, so
// borrowed and other reads share one table.
template <>
struct ModelForm<TextSource> {
    static constexpr std::string_view name = "TextSource";
    using codec = window_text_params_tables::TextSourceCodec;
};
// Points to the handwritten codec instead of a table codec, because reading accepts two forms and
// writing has to choose one.
template <>
struct ModelForm<TypeTextParams> {
    static constexpr std::string_view name = "TypeTextParams";
    using codec = window_text_params_tables::TypeTextCodec;
};

}  // namespace ostrel::core::json
