#include "ostrel-platform-windows/program_host.hpp"

namespace ostrel::platform {

// Nothing here runs from a package, so the web runtime is never checked and never offered: the pages
// run in a browser.
bool running_from_package() { return false; }

engine::PlatformResult<void> offer_webview2_install() { return {}; }

// This machine's executables carry no resources.
std::optional<RgbaImage> own_program_icon_rgba(std::int32_t) { return std::nullopt; }

std::optional<std::uint16_t> own_ui_language() { return std::nullopt; }

}  // namespace ostrel::platform
