/*
 * Gives the opening actions' parameter types their JSON codecs, each taken from the `ModelForm`
 * specialization that wraps the type's field table.
 */
#include "ostrel-core/model_json/open_params.hpp"

#include "ostrel-core/model_json/open_params_tables.hpp"

namespace ostrel::core::json {
using namespace open_params_tables;

// `ModelForm` has no general definition, so a type listed here without a specialization in the
// tables header does not compile.
OSTREL_DEFINE_JSON_CODEC(AppRef, ModelForm<AppRef>::codec)
OSTREL_DEFINE_JSON_CODEC(LocalPath, ModelForm<LocalPath>::codec)
OSTREL_DEFINE_JSON_CODEC(DocumentSource, ModelForm<DocumentSource>::codec)
OSTREL_DEFINE_JSON_CODEC(LinkSource, ModelForm<LinkSource>::codec)
OSTREL_DEFINE_JSON_CODEC(OpenAppParams, ModelForm<OpenAppParams>::codec)
OSTREL_DEFINE_JSON_CODEC(OpenWebParams, ModelForm<OpenWebParams>::codec)
OSTREL_DEFINE_JSON_CODEC(OpenDocumentParams, ModelForm<OpenDocumentParams>::codec)
OSTREL_DEFINE_JSON_CODEC(OpenFileOrFolderParams, ModelForm<OpenFileOrFolderParams>::codec)
OSTREL_DEFINE_JSON_CODEC(OpenTabSetParams, ModelForm<OpenTabSetParams>::codec)
OSTREL_DEFINE_JSON_CODEC(OpenLinkParams, ModelForm<OpenLinkParams>::codec)

}  // namespace ostrel::core::json
