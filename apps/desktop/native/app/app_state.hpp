#pragma once
// The desktop program's one shared state. Start-up makes it once from the opened library; every
// command, the setup routine, the window handlers and the background threads reach it through the
// application handle (app.hpp) for the rest of the process.
//
// Each lock guards one field and carries that field's name; every operation here takes one lock for
// its own short section and calls nothing while holding it. Where two locks nest, the outer one is
// always the same:
//   "shortcut registration lock" before "storage lock", "app key lock" and "shortcut status lock";
//   "app key lock" before "storage lock";
//   "capture lock" before "storage lock".
//
// A holder that ends abnormally breaks its lock; the next `take_lock` of it ends the program with the
// lock's name (`find_app_binding` alone treats a broken storage lock as "no binding"):
//
//     auto db = take_lock(*state.storage);            // "storage lock"
//     auto value = storage::read_setting(*db, "theme");
//
// A shared field is a reference-counted handle that a command may clone into a task or thread that
// outlives the command; the fields after `modes` live in the state itself. The floating surfaces, the
// shortcut capture and the app keys keep their state in objects of their own
// (surfaces/surface_state.hpp, shortcuts/shortcut_capture.hpp, app_keys/app_keys.hpp).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "codecs/mode_records.hpp"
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

// The tab shelf's DevTools-protocol connection; defined where the tab shelf connects.
struct TabCaptureConnection;
// The target check's probes in flight; defined where the library checks targets.
namespace library {
class TargetProber;
}

struct ModeSlots {
    core::NamedLock<std::optional<ActiveMode>> active_mode{"mode lock"};
    core::NamedLock<std::optional<ModeTransition>> mode_transition{"mode transition lock"};
};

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

// The icon cache: a PNG data URL, or none for a program or site without a picture, by the key the icon
// commands make.
using IconCache = std::unordered_map<std::string, std::optional<std::string>>;

// ---- The state ----

// Builds the platform object around the lookup that resolves app bindings from storage.
using PlatformFactory = std::function<std::shared_ptr<const engine::PlatformOps>(engine::AppLookup)>;

class AppState {
public:
    // Fields 1 to 10, in their order.
    std::shared_ptr<core::NamedLock<std::shared_ptr<TabCaptureConnection>>> tab_capture;
    std::shared_ptr<core::NamedLock<storage::Database>> storage;
    std::shared_ptr<const engine::PlatformOps> platform;
    std::shared_ptr<OnceCell<std::vector<engine::InstalledApp>>> installed_apps;
    std::shared_ptr<core::NamedLock<IconCache>> icon_cache;
    // The exclusive-action slot: the cancel token of the action under way, if any.
    std::shared_ptr<core::NamedLock<std::optional<engine::CancelToken>>> active_run;
    std::shared_ptr<ModeSlots> modes;
    // The skills whose start shortcut failed to register, by skill id, with the reason.
    core::NamedLock<std::map<std::string, std::string>> shortcut_status{"shortcut status lock"};
    // The shell accelerators registered for each skill's start shortcuts, by skill id.
    core::NamedLock<std::map<std::string, std::vector<std::string>>> start_shortcuts{
        "shortcut registration lock"};
    // One prober for the program, so a path that hangs has one probe in flight however often the
    // pages ask; made by the first check, or by a test beforehand.
    core::NamedLock<std::shared_ptr<library::TargetProber>> target_prober{"target prober lock"};

    // The port the tab shelf asks for the browser's endpoint when the browser wrote no port file; a
    // test points it at a port of its own.
    std::uint16_t devtools_fallback_port = 9222;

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
