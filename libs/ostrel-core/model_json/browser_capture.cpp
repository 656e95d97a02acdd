/*
 * Defines the three declared codecs from their ModelForm types; the stash selection rule comes
 * along inside the browser command's form.
 */
#include "ostrel-core/model_json/browser_capture.hpp"

#include "ostrel-core/model_json/browser_capture_tables.hpp"

namespace ostrel::core::json {
using namespace browser_capture_tables;

OSTREL_DEFINE_JSON_CODEC(BrowserCommand, ModelForm<BrowserCommand>::codec)
OSTREL_DEFINE_JSON_CODEC(CaptureOutput, ModelForm<CaptureOutput>::codec)
OSTREL_DEFINE_JSON_CODEC(CaptureCommand, ModelForm<CaptureCommand>::codec)

}  // namespace ostrel::core::json
