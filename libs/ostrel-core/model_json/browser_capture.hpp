#pragma once
// Reading the browser and capture commands from JSON.
#include "ostrel-core/model/browser_capture.hpp"
#include "ostrel-core/model_json/declare.hpp"

namespace ostrel::core::json {

// Tag `command`; named "Wire" in its messages. Every reading applies the stash selection rule to a
// `restore_stash` ("invalid stash selection", "duplicate stash selection"), and its stash id comes out
// in the canonical form, whichever of the four UUID text forms came in, so that it matches the id the
// stash is kept under.
OSTREL_DECLARE_JSON_CODEC(BrowserCommand);
OSTREL_DECLARE_JSON_CODEC(CaptureOutput);   // tag `to`; "Wire"
OSTREL_DECLARE_JSON_CODEC(CaptureCommand);  // tag `area`; "Wire"

}  // namespace ostrel::core::json
