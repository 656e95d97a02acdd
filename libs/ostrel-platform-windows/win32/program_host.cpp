// The desktop program's questions to Windows itself, answered through the platform logic over the
// system's own families, made once for the process.
#include "ostrel-platform-windows/program_host.hpp"

#include "ostrel-core/support/clock.hpp"
#include "ostrel-platform-windows/autostart.hpp"
#include "ostrel-platform-windows/startup_prompt.hpp"
#include "ostrel-platform-windows/win/local_file_system.hpp"
#include "ostrel-platform-windows/win32/win32_systems.hpp"

namespace ostrel::platform {
namespace {

struct OwnSystems {
    win32::Win32Systems families;
    win::LocalFileSystem files;
    Systems systems{families.systems(files, core::system_clock(), core::thread_sleeper())};
    // The icon handles of the process, kept for its life.
    ProgramIconCache icons;
};

OwnSystems& own() {
    static OwnSystems* systems = new OwnSystems();  // never destroyed: icon handles outlive every window
    return *systems;
}

}  // namespace

bool running_from_package() { return is_packaged_app(own().systems); }

engine::PlatformResult<void> offer_webview2_install() { return prompt_webview2_install(own().systems); }

std::optional<RgbaImage> own_program_icon_rgba(std::int32_t size) {
    return load_program_icon_rgba(own().systems, own().icons, size);
}

std::optional<std::uint16_t> own_ui_language() { return own().systems.ui.user_default_ui_language(); }

}  // namespace ostrel::platform
