#pragma once
// The program's global shortcuts on the simulated desktop: the registry the program fills, the
// shortcuts other programs hold, and the presses a test makes in place of a person. Accelerators are
// kept in their canonical form; the handlers run on the main thread.
#include <boost/asio/io_context.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shortcuts.hpp"

namespace ostrel::desktop::shell {

class SimShortcuts final : public Shortcuts {
public:
    explicit SimShortcuts(boost::asio::io_context& main) : main_(main) {}

    ShellResult<void> register_shortcut(std::string_view accelerator, ShortcutHandler handler) override;
    ShellResult<void> unregister_shortcut(std::string_view accelerator) override;
    bool is_shortcut_registered(std::string_view accelerator) const override;

    // ---- The person at the desktop ----
    // Presses and releases a registered shortcut; false when none is registered for it.
    bool press_shortcut(std::string_view accelerator);
    // Another program holds this shortcut: registering it fails.
    void take_shortcut_elsewhere(std::string_view accelerator);
    std::vector<std::string> registered_shortcuts() const;

private:
    boost::asio::io_context& main_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<ShortcutHandler>, std::less<>> registered_;
    std::set<std::string, std::less<>> held_elsewhere_;
};

}  // namespace ostrel::desktop::shell
