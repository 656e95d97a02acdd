#pragma once
// What the frame and the commands ask of the system beside the platform object the actions use: the
// package identity and the web runtime, the interface language, the program's own file and resources,
// start at sign-in, the program's icon for the tray and the windows, and the web views' memory target.
//
// `DesktopPlatformServices` is the program's own set. A test derives from it and overrides the calls
// it watches, or implements the interface whole.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/services_error.hpp"
#include "config/icons.hpp"
#include "ostrel-engine/platform_error.hpp"
#include "ostrel-engine/run_context.hpp"
#include "ostrel-platform-windows/systems.hpp"
#include "shell/shell.hpp"

namespace ostrel::desktop {

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // Whether the process runs with a package identity.
    virtual bool is_packaged_app() const = 0;
    // The installed web runtime's version, or why there is none.
    virtual ServicesResult<std::string> webview2_version() const = 0;
    // The Yes/No prompt to install the runtime, in the system's interface language; fails when "Yes"
    // could not open the page.
    virtual engine::PlatformResult<void> prompt_webview2_install() const = 0;
    // The user's default interface language id.
    virtual std::uint16_t user_default_ui_language() const = 0;
    // Chooses the language of the texts the platform layer draws itself.
    virtual void set_platform_english_texts(bool english) const = 0;
    // The platform object over the machine's families, resolving app bindings through the lookup.
    virtual std::shared_ptr<const engine::PlatformOps> make_platform(const platform::Systems& systems,
                                                                     engine::AppLookup lookup) const = 0;
    // The program's own executable; none when it cannot be found.
    virtual std::optional<std::string> current_exe_path() const = 0;
    // The folder of the running program's resources, or why there is none.
    virtual ServicesResult<std::filesystem::path> resource_folder() const = 0;
    virtual engine::PlatformResult<void> migrate_legacy_autostart(std::string_view exe) const = 0;
    virtual bool is_autostart_enabled() const = 0;
    virtual engine::PlatformResult<void> enable_autostart(std::string_view exe) const = 0;
    virtual engine::PlatformResult<void> disable_autostart() const = 0;
    // The program's icon at `size` × `size` pixels, or none.
    virtual std::optional<config::RgbaImage> load_program_icon_rgba(std::uint32_t size) const = 0;
    // Sets the memory target of every web view, low or normal; nothing where the web views have none.
    virtual void set_webview_memory_target(bool low) const = 0;
    // Sets a window's small and big icons for its scale factor.
    virtual void set_window_icons(shell::Shell& shell, std::string_view label, double scale) const = 0;
};

// Why the pages' runtime is missing on Windows, for the log.
inline constexpr std::string_view kNoPageBrowser = "neither Microsoft Edge nor Google Chrome is installed";

// The program's icon at the sizes its windows' icons take at scales 1 to 2, as an icon file: what its
// pages show as their own icon, and so the icon of the browser's window that shows each page.
std::vector<std::uint8_t> page_icon_file(const PlatformServices& platform);

// The system's own answers. Start at sign-in goes through the platform object `make_platform` built
// last, while that object lives; before it and after it, the entry reads as off and a change is
// refused as not supported, never reported as done.
class DesktopPlatformServices : public PlatformServices {
public:
    bool is_packaged_app() const override;
    ServicesResult<std::string> webview2_version() const override;
    engine::PlatformResult<void> prompt_webview2_install() const override;
    std::uint16_t user_default_ui_language() const override;
    void set_platform_english_texts(bool english) const override;
    std::shared_ptr<const engine::PlatformOps> make_platform(const platform::Systems& systems,
                                                             engine::AppLookup lookup) const override;
    std::optional<std::string> current_exe_path() const override;
    ServicesResult<std::filesystem::path> resource_folder() const override;
    engine::PlatformResult<void> migrate_legacy_autostart(std::string_view exe) const override;
    bool is_autostart_enabled() const override;
    engine::PlatformResult<void> enable_autostart(std::string_view exe) const override;
    engine::PlatformResult<void> disable_autostart() const override;
    std::optional<config::RgbaImage> load_program_icon_rgba(std::uint32_t size) const override;
    void set_webview_memory_target(bool low) const override;
    void set_window_icons(shell::Shell& shell, std::string_view label, double scale) const override;
};

// The program's own set, one for the process.
const PlatformServices& desktop_platform_services();

}  // namespace ostrel::desktop
