#pragma once
// The desktop program's one shared state: what every feature reaches. Start-up makes it once from the
// opened library; every command, the setup routine, the window handlers and the background threads
// reach it for the rest of the process. It holds the library behind "storage lock", the platform
// object, the installed apps once listed, the exclusive-action slot behind "cancel lock", and the
// clock and the pauses. Each feature keeps what only it uses in a state object of its own with its own
// named locks, made by the program (program/feature_states.hpp).
//
// Each lock guards one field and carries that field's name; every operation takes one lock for its own
// short section and calls nothing while holding it. Where two locks nest, the outer one is always the
// same:
//   "shortcut registration lock" (the start shortcuts', runs/start_methods.hpp) before "storage lock",
//   "app key lock" and "shortcut status lock";
//   "app key lock" (app_keys/app_keys.hpp) before "storage lock";
//   "capture lock" (the tab shelf's, browser/tab_shelf.hpp) before "storage lock".
//
// A holder that ends abnormally breaks its lock; the next `take_lock` of it ends the program with the
// lock's name (`find_app_binding` alone treats a broken storage lock as "no binding"):
//
//     auto db = take_lock(*state.storage);            // "storage lock"
//     auto value = storage::read_setting(*db, "theme");
//
// A shared field is a reference-counted handle that a command may clone into a task or thread that
// outlives the command.
#include <atomic>
#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/kept_setting.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-core/support/clock.hpp"
#include "ostrel-core/support/named_lock.hpp"
#include "ostrel-engine/cancel_token.hpp"
#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-storage/bindings.hpp"
#include "ostrel-storage/database.hpp"
#include "process/locks.hpp"
#include "shell/shell_types.hpp"

namespace ostrel::desktop {

// ---- Records the state holds ----

// A value set at most once, read without a lock: the first value stored wins, later ones are dropped.
template <class T>
class OnceCell {
public:
    // True when this call stored the value. A call that races the storing one waits for it to finish.
    bool set(T value) {
        bool stored = false;
        std::call_once(once_, [&] {
            value_.emplace(std::move(value));
            ready_.store(true, std::memory_order_release);
            stored = true;
        });
        return stored;
    }
    // The value, once set.
    const T* get() const { return ready_.load(std::memory_order_acquire) ? &*value_ : nullptr; }

private:
    std::once_flag once_;
    std::atomic<bool> ready_{false};
    std::optional<T> value_;
};

// ---- The state ----

// Builds the platform object around the lookup that resolves app bindings from storage.
using PlatformFactory = std::function<std::shared_ptr<const engine::PlatformOps>(engine::AppLookup)>;

class AppState {
public:
    std::shared_ptr<core::NamedLock<storage::Database>> storage;
    std::shared_ptr<const engine::PlatformOps> platform;
    // The installed apps, listed once per run.
    std::shared_ptr<OnceCell<std::vector<engine::InstalledApp>>> installed_apps;
    // The exclusive-action slot: the cancel token of the action under way, if any.
    std::shared_ptr<core::NamedLock<std::optional<engine::CancelToken>>> active_run;
    // The settings the pages ask for at every window's start, kept beside their rows: the interface
    // language (`ui_locale_v1`) and the theme (`theme`).
    KeptSetting ui_locale;
    KeptSetting theme;

    // The monotonic clock of the quiet period and of the browser waits; the waits' pauses.
    const core::Clock& clock;
    // Builds a platform object like `platform` around another binding lookup (a try run's pending
    // program); empty where the state was given no factory.
    PlatformFactory make_platform;
    core::Sleeper& sleeper;

    AppState(storage::Database database, const PlatformFactory& make_platform, const core::Clock& clock,
             core::Sleeper& sleeper = core::thread_sleeper());
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;
};

// The state around the library start-up opened; the platform object is built with a lookup that holds
// a second reference to the storage.
std::unique_ptr<AppState> new_app_state(storage::Database database, const PlatformFactory& make_platform,
                                        const core::Clock& clock = core::system_clock(),
                                        core::Sleeper& sleeper = core::thread_sleeper());

// The binding the platform asks for by id, read under "storage lock". A missing binding, a failed
// read and a broken lock all give none: an action must not end the program over a lookup.
std::optional<storage::AppBindingRecord> find_app_binding(core::NamedLock<storage::Database>& storage,
                                                          std::string_view binding_id);

// The platform's form of a stored binding.
engine::ResolvedApp resolved_app_binding(storage::AppBindingRecord binding);

// ---- The exclusive-action slot ----

// A claim of the slot; its end empties the slot.
class ExclusiveActionGuard {
public:
    using Slot = core::NamedLock<std::optional<engine::CancelToken>>;
    ExclusiveActionGuard(ExclusiveActionGuard&& other) noexcept
        : slot_(std::move(other.slot_)), token_(std::move(other.token_)) {}
    ExclusiveActionGuard& operator=(ExclusiveActionGuard&&) = delete;
    ~ExclusiveActionGuard();

    // The action's token, the one `cancel_run` reaches through the slot.
    const engine::CancelToken& token() const { return token_; }

private:
    friend std::expected<ExclusiveActionGuard, UiError> begin_exclusive_action(
        std::shared_ptr<Slot> active_run);
    ExclusiveActionGuard(std::shared_ptr<Slot> slot, engine::CancelToken token)
        : slot_(std::move(slot)), token_(std::move(token)) {}
    std::shared_ptr<Slot> slot_;
    engine::CancelToken token_;
};

// Claims the slot with a new cancel token, or refuses at once while another action holds it, with the
// busy error (code "busy"). The check and the claim happen under one "cancel lock", so two claims
// never both succeed.
std::expected<ExclusiveActionGuard, UiError> begin_exclusive_action(
    std::shared_ptr<ExclusiveActionGuard::Slot> active_run);

// Sets the cancel flag of the action holding the slot, if any.
void cancel_exclusive_action(ExclusiveActionGuard::Slot& active_run);

}  // namespace ostrel::desktop
