#include "app/platform_services.hpp"

#include <atomic>
#include <cmath>
#include <limits>

#include "app/machine.hpp"
#include "ostrel-core/support/utf8_path.hpp"
#include "ostrel-engine/texts.hpp"
#include "ostrel-platform-windows/color_picker.hpp"
#include "ostrel-platform-windows/program_host.hpp"
#include "ostrel-platform-windows/windows_platform.hpp"
#include "process/own_process.hpp"
#ifdef _WIN32
#include "shell/win32/app_window.hpp"
#endif

namespace ostrel::desktop {
namespace {

// The platform object start-up built, for the calls the program makes on it directly rather than
// through the engine's operations (start at sign-in). The application state owns it; none before it is
// built or after the state is gone.
std::atomic<std::weak_ptr<const platform::WindowsPlatform>> built_platform;

template <class Call>
engine::PlatformResult<void> on_built_platform(Call call) {
    const auto platform = built_platform.load().lock();
    if (!platform)
        return std::unexpected(engine::PlatformError(
            engine::platform_error::NotSupported{std::string(engine::operation_text::kStartAtSignIn)}));
    return call(*platform);
}

}  // namespace

// The system's own answers: on Windows its package identity and message box; this machine's build
// runs from no package, so the runtime check never runs there.
bool DesktopPlatformServices::is_packaged_app() const { return platform::running_from_package(); }

// The pages' runtime is the browser their windows open in: on Windows the installed Edge or Chrome,
// whose file stands in for a version; here whoever started the program opens the pages.
ServicesResult<std::string> DesktopPlatformServices::webview2_version() const {
#ifdef _WIN32
    if (auto browser = shell::win32::find_app_browser()) return core::path_to_utf8(*browser);
    return std::unexpected(ServicesError(services_error::NoPageRuntime{std::string(kNoPageBrowser)}));
#else
    return "loopback shell";
#endif
}

engine::PlatformResult<void> DesktopPlatformServices::prompt_webview2_install() const {
    return platform::offer_webview2_install();
}

// Windows' own answer where there is one; the simulated desktop's otherwise.
std::uint16_t DesktopPlatformServices::user_default_ui_language() const {
    return platform::own_ui_language().value_or(simulated_ui_language());
}

void DesktopPlatformServices::set_platform_english_texts(bool english) const {
    platform::set_english_ui(english);
}

std::shared_ptr<const engine::PlatformOps> DesktopPlatformServices::make_platform(
    const platform::Systems& systems, engine::AppLookup lookup) const {
    auto made = std::make_shared<const platform::WindowsPlatform>(systems, std::move(lookup));
    built_platform.store(made);
    return made;
}

std::optional<std::string> DesktopPlatformServices::current_exe_path() const {
    auto file = own_executable_file();
    if (!file) return std::nullopt;
    return core::path_to_utf8(*file);
}

// The executable's folder here.
ServicesResult<std::filesystem::path> DesktopPlatformServices::resource_folder() const {
    auto exe = own_executable_file();
    if (!exe)
        return std::unexpected(
            ServicesError(services_error::NoResourceFolder{"the program's own file cannot be found"}));
    return exe->parent_path();
}

engine::PlatformResult<void> DesktopPlatformServices::migrate_legacy_autostart(std::string_view exe) const {
    return on_built_platform([&](const auto& p) { return p.migrate_legacy_autostart(exe); });
}

bool DesktopPlatformServices::is_autostart_enabled() const {
    const auto platform = built_platform.load().lock();
    return platform && platform->is_autostart_enabled();
}

engine::PlatformResult<void> DesktopPlatformServices::enable_autostart(std::string_view exe) const {
    return on_built_platform([&](const auto& p) { return p.enable_autostart(exe); });
}

engine::PlatformResult<void> DesktopPlatformServices::disable_autostart() const {
    return on_built_platform([](const auto& p) { return p.disable_autostart(); });
}

// The executable's own icon group where it has one (on Windows); otherwise the same images drawn here.
std::optional<config::RgbaImage> DesktopPlatformServices::load_program_icon_rgba(std::uint32_t size) const {
    if (size <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        if (auto icon = platform::own_program_icon_rgba(static_cast<std::int32_t>(size)))
            return config::RgbaImage{icon->width, icon->height, std::move(icon->pixels)};
    return config::program_icon_at(size);
}

// The pages run in a browser here, whose memory use the program does not steer.
void DesktopPlatformServices::set_webview_memory_target(bool) const {}

// A scale below 1 or not finite counts as 1; each icon is the program's icon at round(16 × s) and
// round(32 × s) pixels, loaded as the tray's is.
void DesktopPlatformServices::set_window_icons(shell::Shell& shell, std::string_view label,
                                               double scale) const {
    if (!std::isfinite(scale) || scale < 1) scale = 1;
    const auto small_icon = load_program_icon_rgba(static_cast<std::uint32_t>(std::lround(16 * scale)));
    const auto big_icon = load_program_icon_rgba(static_cast<std::uint32_t>(std::lround(32 * scale)));
    if (small_icon && big_icon) (void)shell.set_icons(label, *small_icon, *big_icon);
}

std::vector<std::uint8_t> page_icon_file(const PlatformServices& platform) {
    // The small icon at scales 1, 1.5 and 2, and the big one at the same.
    constexpr std::uint32_t kSizes[] = {16, 24, 32, 48, 64};
    std::vector<config::RgbaImage> images;
    for (const std::uint32_t size : kSizes)
        if (auto image = platform.load_program_icon_rgba(size)) images.push_back(std::move(*image));
    if (images.empty()) return {};
    return config::icon_file(images);
}

const PlatformServices& desktop_platform_services() {
    static const DesktopPlatformServices services;
    return services;
}

}  // namespace ostrel::desktop
