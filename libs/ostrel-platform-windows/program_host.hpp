#pragma once
// What the desktop program asks of the system it runs on apart from its platform object, and before
// there is one: whether it runs from a package, the web runtime's install prompt, its own icon as the
// executable carries it, and the interface language. On Windows these are the system's own calls
// (win32/program_host.cpp); this machine's build runs from no package, shows no prompt, has no icon
// resource and leaves the language to the simulated desktop.
#include <cstdint>
#include <optional>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/program_icon.hpp"

namespace ostrel::platform {

bool running_from_package();
// The message box of `prompt_webview2_install`; fails only when the person asked for the download page
// and it could not be opened.
engine::PlatformResult<void> offer_webview2_install();
// The executable's icon group at a size, through the one icon cache of the process; none where the
// executable has no such resource (the caller then draws the icon itself).
std::optional<RgbaImage> own_program_icon_rgba(std::int32_t size);
// The user's default interface language as the system answers it; none where the system is the
// simulated desktop.
std::optional<std::uint16_t> own_ui_language();

}  // namespace ostrel::platform
