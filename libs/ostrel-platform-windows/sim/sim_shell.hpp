#pragma once
// The shell over the simulated desktop. ShellExecuteW starts a known program (by its Apps-folder name
// or its program file): a process at once, its window once its delay has passed on the injected clock.
// Anything else (a document, a folder, a web address) opens by its association and starts nothing the
// desktop models. An Apps-folder name that the folder does not hold answers "file not found".
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ostrel-platform-windows/sim/sim_desktop.hpp"
#include "ostrel-platform-windows/win/shell_system.hpp"

namespace ostrel::platform::sim {

namespace call {
inline constexpr std::string_view kShellExecute = "ShellExecuteW";                  // argument: the file
inline constexpr std::string_view kItemImage = "IShellItemImageFactory::GetImage";  // argument: the name
inline constexpr std::string_view kCreateItemFromParsingName =
    "SHCreateItemFromParsingName";                                     // argument: the name
inline constexpr std::string_view kGetDisplayName = "GetDisplayName";  // argument: the item's parsing name
inline constexpr std::string_view kBindToHandler = "BindToHandler";
inline constexpr std::string_view kEnumNext = "IEnumShellItems::Next";
inline constexpr std::string_view kGetString = "GetString";  // argument: the item's parsing name
inline constexpr std::string_view kPropertyKeyFromName = "PSGetPropertyKeyFromName";
}  // namespace call

// The start of the Apps-folder id of every app the person installs (`person_app`).
inline constexpr std::u16string_view kPersonAppIdPrefix = u"SimulatedDesktop.App";

// An app the person installs on the simulated desktop, the `number`th the shell holds: listed in the
// Apps folder under its name, with an id made from its number, and opening one window of that title
// in front when started. No program file stands behind it.
SimApp person_app(std::u16string_view name, std::size_t number);

// A fault of SHCreateItemFromParsingName with code 0 is a success that returns no item.
class SimShell final : public win::ShellSystem {
public:
    explicit SimShell(const SimDesktop& desktop) : desktop_(desktop) {}

    // --- scripting ---
    // A program that can be started; listed in the Apps folder when it has an id there.
    void install_app(SimApp app);
    // An Apps-folder item with no program behind it the desktop models.
    void add_apps_folder_item(AppsFolderItem item);
    std::vector<ShellLaunch> launches() const;
    // The programs that can be started, in the order installed.
    std::vector<SimApp> apps() const;
    // The person starts an app from the Start menu (by its Apps-folder id): its process, and its window
    // as a start through the shell gives it, without a ShellExecuteW of the program's. The process id,
    // or none for an id no installed app has.
    std::optional<std::uint32_t> start_app(std::u16string_view apps_folder_id);
    // Shell items and enumerators made and not yet released.
    std::int64_t live_objects() const;

    // --- the shell ---
    std::intptr_t shell_execute(std::u16string_view file) const override;
    std::expected<std::unique_ptr<win::ShellItem>, win::Hresult> create_item_from_parsing_name(
        std::u16string_view name) const override;
    // An app's picture: its icon drawn at the size asked (see `draw_icon_picture`).
    std::expected<std::uint64_t, win::Hresult> item_image(std::u16string_view name, std::int32_t edge,
                                                          std::uint32_t flags) const override;
    std::expected<win::PropertyKey, win::Hresult> property_key_from_name(
        std::u16string_view name) const override;

private:
    const SimDesktop& desktop_;
};

}  // namespace ostrel::platform::sim
