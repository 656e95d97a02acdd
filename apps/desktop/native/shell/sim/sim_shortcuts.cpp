/*
 * Two collections behind one mutex decide what happens to an accelerator: a map from its canonical
 * text to a handler, and a set of those held by others. Callers' text goes through
 * canonical_accelerator first, so spellings with one canonical form share one entry. A press finds
 * the handler under the lock and posts it to the main context, so the handler runs later, when
 * that context is run.
 */
#include "shell/sim/sim_shortcuts.hpp"

#include <boost/asio/post.hpp>

#include "shell/accelerator.hpp"

namespace ostrel::desktop::shell {

ShellResult<void> SimShortcuts::register_shortcut(std::string_view accelerator, ShortcutHandler handler) {
    auto key = canonical_accelerator(accelerator);
    if (!key)
        return std::unexpected(
            ShellError(shell_error::Refused{"invalid shortcut " + std::string(accelerator)}));
    std::lock_guard lock(mutex_);
    if (registered_.contains(*key))
        return std::unexpected(ShellError(shell_error::Refused{*key + " is registered already"}));
    if (held_elsewhere_.contains(*key))
        return std::unexpected(ShellError(shell_error::Refused{*key + " is in use by another program"}));
    registered_.emplace(std::move(*key), std::make_shared<ShortcutHandler>(std::move(handler)));
    return {};
}

ShellResult<void> SimShortcuts::unregister_shortcut(std::string_view accelerator) {
    auto key = canonical_accelerator(accelerator);
    if (!key)
        return std::unexpected(
            ShellError(shell_error::Refused{"invalid shortcut " + std::string(accelerator)}));
    std::lock_guard lock(mutex_);
    if (registered_.erase(*key) == 0)
        return std::unexpected(ShellError(shell_error::Refused{*key + " is not registered"}));
    return {};
}

bool SimShortcuts::is_shortcut_registered(std::string_view accelerator) const {
    auto key = canonical_accelerator(accelerator);
    std::lock_guard lock(mutex_);
    return key && registered_.contains(*key);
}

bool SimShortcuts::press_shortcut(std::string_view accelerator) {
    auto key = canonical_accelerator(accelerator);
    if (!key) return false;
    std::shared_ptr<ShortcutHandler> handler;
    {
        std::lock_guard lock(mutex_);
        auto it = registered_.find(*key);
        if (it == registered_.end()) return false;
        // Shares ownership with the queued task, so a press accepted here still reaches its
        // handler if unregister_shortcut erases the entry before the task runs.
        handler = it->second;
    }
    // Both states go in one task, so Released directly follows Pressed on the thread that runs it.
    boost::asio::post(main_, [handler, key = *key] {
        (*handler)(key, ShortcutState::Pressed);
        (*handler)(key, ShortcutState::Released);
    });
    return true;
}

void SimShortcuts::take_shortcut_elsewhere(std::string_view accelerator) {
    auto key = canonical_accelerator(accelerator);
    if (!key) return;
    std::lock_guard lock(mutex_);
    // Only register_shortcut consults this set. An accelerator the program registered earlier
    // stays registered and can still be pressed.
    held_elsewhere_.insert(std::move(*key));
}

std::vector<std::string> SimShortcuts::registered_shortcuts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    for (const auto& [key, handler] : registered_) keys.push_back(key);
    return keys;
}
}  // namespace ostrel::desktop::shell
