/*
 * Maps JSON keys to struct members in compile-time tables, then ties each table to its model type
 * through a `ModelForm` specialization. The codec alias takes the table itself as a template
 * argument, so a table has to stand before the specialization that uses it. The two sources are
 * built in two steps: a table for the body of `fixed` comes first, and the tagged table then
 * refers to it.
 */
#pragma once
// The field tables of the open actions and their sources: the codecs of open_params.cpp are built from them,
// and the pages' contract is written from them. Internal to the JSON forms of the model.
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model_json/forms.hpp"
#include "ostrel-core/model_json/open_params.hpp"
#include "ostrel-core/model_json/plain_names.hpp"

namespace ostrel::core::json {
namespace open_params_tables {

// The order of the fields matters: a JSON array fills them by position, so `["b","d"]` sets
// `binding_id` to b and `display_name` to d.
inline constexpr auto kAppRef =
    record<AppRef>("struct AppRef",  //
                   field<&AppRef::binding_id>("binding_id"), field<&AppRef::display_name>("display_name"));

inline constexpr auto kLocalPath =
    record<LocalPath>("struct LocalPath",  //
                      field<&LocalPath::path>("path"), field<&LocalPath::kind>("kind"));

// Holds the body alone. The tag belongs to the enclosing table, so `mode` is not listed here and
// any key besides `path` is refused as unknown.
inline constexpr auto kDocumentSourceFixed = record<document_source::Fixed>(
    "struct variant DocumentSource::Fixed", field<&document_source::Fixed::path>("path"));
// The variants stand in the order of the name table, and a buffered numeric tag picks by that
// position: 0 is `input`, 1 is `fixed`. Reordering one without the other would pair a name with
// the wrong body.
inline constexpr auto kDocumentSource = internally_tagged<DocumentSource>(
    NameTable<DocumentSource>::tag_key, "internally tagged enum DocumentSource",
    unit_variant(kDocumentSourceNames[0], "unit variant DocumentSource::Input"),
    variant_body<RecordCodec<kDocumentSourceFixed>>(kDocumentSourceNames[1]));

inline constexpr auto kLinkSourceFixed =
    record<link_source::Fixed>("struct variant LinkSource::Fixed", field<&link_source::Fixed::url>("url"));
inline constexpr auto kLinkSource =
    internally_tagged<LinkSource>(NameTable<LinkSource>::tag_key, "internally tagged enum LinkSource",
                                  unit_variant(kLinkSourceNames[0], "unit variant LinkSource::Input"),
                                  variant_body<RecordCodec<kLinkSourceFixed>>(kLinkSourceNames[1]));

inline constexpr auto kOpenAppParams =
    record<OpenAppParams>("struct OpenAppParams", field<&OpenAppParams::app>("app"));
inline constexpr auto kOpenWebParams =
    record<OpenWebParams>("struct OpenWebParams", field<&OpenWebParams::url>("url"));
inline constexpr auto kOpenDocumentParams =
    record<OpenDocumentParams>("struct OpenDocumentParams", field<&OpenDocumentParams::source>("source"));
inline constexpr auto kOpenFileOrFolderParams = record<OpenFileOrFolderParams>(
    "struct OpenFileOrFolderParams", field<&OpenFileOrFolderParams::target>("target"));
// Swapping these two fields would still compile, but would silently change what `["a","b"]` means.
inline constexpr auto kOpenTabSetParams =
    record<OpenTabSetParams>("struct OpenTabSetParams",  //
                             field<&OpenTabSetParams::tab_set_id>("tab_set_id"),
                             field<&OpenTabSetParams::display_name>("display_name"));
inline constexpr auto kOpenLinkParams =
    record<OpenLinkParams>("struct OpenLinkParams", field<&OpenLinkParams::source>("source"));

}  // namespace open_params_tables

template <>
struct ModelForm<AppRef> {
    static constexpr std::string_view name = "AppRef";
    using codec = RecordCodec<open_params_tables::kAppRef>;
};
template <>
struct ModelForm<LocalPath> {
    static constexpr std::string_view name = "LocalPath";
    using codec = RecordCodec<open_params_tables::kLocalPath>;
};
// The two source types need the tagged codec, since their tables describe variants chosen by
// `mode` and not a plain list of fields.
template <>
struct ModelForm<DocumentSource> {
    static constexpr std::string_view name = "DocumentSource";
    using codec = InternallyTaggedCodec<open_params_tables::kDocumentSource>;
};
template <>
struct ModelForm<LinkSource> {
    static constexpr std::string_view name = "LinkSource";
    using codec = InternallyTaggedCodec<open_params_tables::kLinkSource>;
};
template <>
struct ModelForm<OpenAppParams> {
    static constexpr std::string_view name = "OpenAppParams";
    using codec = RecordCodec<open_params_tables::kOpenAppParams>;
};
template <>
struct ModelForm<OpenWebParams> {
    static constexpr std::string_view name = "OpenWebParams";
    using codec = RecordCodec<open_params_tables::kOpenWebParams>;
};
template <>
struct ModelForm<OpenDocumentParams> {
    static constexpr std::string_view name = "OpenDocumentParams";
    using codec = RecordCodec<open_params_tables::kOpenDocumentParams>;
};
template <>
struct ModelForm<OpenFileOrFolderParams> {
    static constexpr std::string_view name = "OpenFileOrFolderParams";
    using codec = RecordCodec<open_params_tables::kOpenFileOrFolderParams>;
};
template <>
struct ModelForm<OpenTabSetParams> {
    static constexpr std::string_view name = "OpenTabSetParams";
    using codec = RecordCodec<open_params_tables::kOpenTabSetParams>;
};
template <>
struct ModelForm<OpenLinkParams> {
    static constexpr std::string_view name = "OpenLinkParams";
    using codec = RecordCodec<open_params_tables::kOpenLinkParams>;
};

}  // namespace ostrel::core::json
