#pragma once
// TEMPORARY: the stored command form until the libraries' codec lands.
#include <string_view>

#include "ostrel-core/json/error.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/model/browser_capture.hpp"

namespace ostrel::bridge {

void write_browser_command_compact(const core::BrowserCommand& command, core::json::JsonWriter& writer);
core::json::JsonResult<core::BrowserCommand> read_browser_command_json(std::string_view text);

}  // namespace ostrel::bridge
