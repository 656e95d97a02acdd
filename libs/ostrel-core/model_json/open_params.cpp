#include "ostrel-core/model_json/open_params.hpp"

#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model_json/plain_names.hpp"

namespace ostrel::core::json {
namespace {

constexpr auto kAppRef =
    record<AppRef>("struct AppRef",  //
                   field<&AppRef::binding_id>("binding_id"), field<&AppRef::display_name>("display_name"));

constexpr auto kLocalPath =
    record<LocalPath>("struct LocalPath",  //
                      field<&LocalPath::path>("path"), field<&LocalPath::kind>("kind"));

constexpr auto kDocumentSourceFixed = record<document_source::Fixed>(
    "struct variant DocumentSource::Fixed", field<&document_source::Fixed::path>("path"));
constexpr auto kDocumentSource = internally_tagged<DocumentSource>(
    NameTable<DocumentSource>::tag_key, "internally tagged enum DocumentSource",
    unit_variant(kDocumentSourceNames[0], "unit variant DocumentSource::Input"),
    variant_body<RecordCodec<kDocumentSourceFixed>>(kDocumentSourceNames[1]));

constexpr auto kLinkSourceFixed =
    record<link_source::Fixed>("struct variant LinkSource::Fixed", field<&link_source::Fixed::url>("url"));
constexpr auto kLinkSource =
    internally_tagged<LinkSource>(NameTable<LinkSource>::tag_key, "internally tagged enum LinkSource",
                                  unit_variant(kLinkSourceNames[0], "unit variant LinkSource::Input"),
                                  variant_body<RecordCodec<kLinkSourceFixed>>(kLinkSourceNames[1]));

constexpr auto kOpenAppParams =
    record<OpenAppParams>("struct OpenAppParams", field<&OpenAppParams::app>("app"));
constexpr auto kOpenWebParams =
    record<OpenWebParams>("struct OpenWebParams", field<&OpenWebParams::url>("url"));
constexpr auto kOpenDocumentParams =
    record<OpenDocumentParams>("struct OpenDocumentParams", field<&OpenDocumentParams::source>("source"));
constexpr auto kOpenFileOrFolderParams = record<OpenFileOrFolderParams>(
    "struct OpenFileOrFolderParams", field<&OpenFileOrFolderParams::target>("target"));
constexpr auto kOpenTabSetParams =
    record<OpenTabSetParams>("struct OpenTabSetParams",  //
                             field<&OpenTabSetParams::tab_set_id>("tab_set_id"),
                             field<&OpenTabSetParams::display_name>("display_name"));
constexpr auto kOpenLinkParams =
    record<OpenLinkParams>("struct OpenLinkParams", field<&OpenLinkParams::source>("source"));

}  // namespace

OSTREL_DEFINE_JSON_CODEC(AppRef, RecordCodec<kAppRef>)
OSTREL_DEFINE_JSON_CODEC(LocalPath, RecordCodec<kLocalPath>)
OSTREL_DEFINE_JSON_CODEC(DocumentSource, InternallyTaggedCodec<kDocumentSource>)
OSTREL_DEFINE_JSON_CODEC(LinkSource, InternallyTaggedCodec<kLinkSource>)
OSTREL_DEFINE_JSON_CODEC(OpenAppParams, RecordCodec<kOpenAppParams>)
OSTREL_DEFINE_JSON_CODEC(OpenWebParams, RecordCodec<kOpenWebParams>)
OSTREL_DEFINE_JSON_CODEC(OpenDocumentParams, RecordCodec<kOpenDocumentParams>)
OSTREL_DEFINE_JSON_CODEC(OpenFileOrFolderParams, RecordCodec<kOpenFileOrFolderParams>)
OSTREL_DEFINE_JSON_CODEC(OpenTabSetParams, RecordCodec<kOpenTabSetParams>)
OSTREL_DEFINE_JSON_CODEC(OpenLinkParams, RecordCodec<kOpenLinkParams>)

}  // namespace ostrel::core::json
