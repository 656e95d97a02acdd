/*
 * Reads the path of the desktop's wallpaper from the system; a failed call and an empty path both
 * answer nothing.
 */
#include "ostrel-platform-windows/conformance/session_world.hpp"

#include <windows.h>

#include "ostrel-platform-windows/win32/handles.hpp"

namespace ostrel::platform::conformance {

struct SessionWorld::State {};

SessionWorld::SessionWorld(const Backend&) : state_(new State{}) {}
SessionWorld::~SessionWorld() = default;

std::optional<std::u16string> SessionWorld::wallpaper() const {
    wchar_t path[MAX_PATH + 1] = {};
    // One unit is kept beyond the length passed and starts as zero, so wcslen finds an end.
    if (!SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0) || path[0] == L'\0')
        return std::nullopt;
    return win32::utf16(path, wcslen(path));
}

}  // namespace ostrel::platform::conformance
