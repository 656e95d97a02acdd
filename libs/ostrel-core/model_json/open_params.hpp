#pragma once
// Reading the parameters of the opening actions and the small records they share from JSON.
#include "ostrel-core/model/open_params.hpp"
#include "ostrel-core/model_json/declare.hpp"

namespace ostrel::core::json {

OSTREL_DECLARE_JSON_CODEC(AppRef);
OSTREL_DECLARE_JSON_CODEC(LocalPath);
OSTREL_DECLARE_JSON_CODEC(DocumentSource);  // tag `mode`; `input` ignores the keys beside the tag
OSTREL_DECLARE_JSON_CODEC(LinkSource);      // as DocumentSource
OSTREL_DECLARE_JSON_CODEC(OpenAppParams);
OSTREL_DECLARE_JSON_CODEC(OpenWebParams);
OSTREL_DECLARE_JSON_CODEC(OpenDocumentParams);
OSTREL_DECLARE_JSON_CODEC(OpenFileOrFolderParams);
OSTREL_DECLARE_JSON_CODEC(OpenTabSetParams);
OSTREL_DECLARE_JSON_CODEC(OpenLinkParams);

}  // namespace ostrel::core::json
