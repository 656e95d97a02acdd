/*
 * Builds the shared state around an opened library, resolves app bindings for the platform object
 * and hands out the one exclusive-action slot. The constructor moves the database behind the
 * storage lock first, then gives the platform factory a lookup over that same lock. An exclusive
 * action runs from begin_exclusive_action to the end of its guard, and the slot and the guard
 * carry the same token, so a cancel through the slot reaches the running action.
 */
#include "app/app_state.hpp"

#include <algorithm>

#include "app/theme.hpp"
#include "process/ui_locale.hpp"

namespace ostrel::desktop {
namespace {

using StorageLock = core::NamedLock<storage::Database>;

}  // namespace

// Takes the record by value so its strings can be moved into the result. Every kind other than
// AppsFolder becomes a path target.
engine::ResolvedApp resolved_app_binding(storage::AppBindingRecord binding) {
    engine::AppTarget target;
    if (binding.kind == storage::AppBindingKind::AppsFolder) {
        target = engine::app_target::AppsFolder{std::move(binding.target)};
    } else {
        target = engine::app_target::Path{std::move(binding.target)};
    }
    return {std::move(binding.binding_id), std::move(binding.display_name), std::move(target)};
}

AppState::AppState(storage::Database database, const PlatformFactory& make_platform, const core::Clock& clock,
                   core::Sleeper& sleeper)
    : storage(std::make_shared<StorageLock>("storage lock", std::move(database))),
      installed_apps(std::make_shared<OnceCell<std::vector<engine::InstalledApp>>>()),
      active_run(std::make_shared<ExclusiveActionGuard::Slot>("cancel lock")),
      ui_locale(kUiLocaleKey),
      theme(kThemeKey),
      clock(clock),
      make_platform(make_platform),
      sleeper(sleeper) {
    // The lookup holds its own reference to the storage, so the platform object may outlive a command.
    engine::AppLookup lookup =
        [storage = storage](std::string_view binding_id) -> std::optional<engine::ResolvedApp> {
        auto binding = find_app_binding(*storage, binding_id);
        if (!binding) return std::nullopt;
        return resolved_app_binding(std::move(*binding));
    };
    // With an empty factory the platform pointer stays null.
    if (make_platform) platform = make_platform(std::move(lookup));
}

std::unique_ptr<AppState> new_app_state(storage::Database database, const PlatformFactory& make_platform,
                                        const core::Clock& clock, core::Sleeper& sleeper) {
    return std::make_unique<AppState>(std::move(database), make_platform, clock, sleeper);
}

std::optional<storage::AppBindingRecord> find_app_binding(StorageLock& storage, std::string_view binding_id) {
    // lock() reports a broken lock in its result, which take_lock would answer by ending the
    // program.
    auto db = storage.lock();
    if (!db) return std::nullopt;
    auto binding = storage::load_app_binding(**db, binding_id);
    if (!binding) return std::nullopt;
    return std::move(*binding);
}

// ---- The exclusive-action slot ----

std::expected<ExclusiveActionGuard, UiError> begin_exclusive_action(
    std::shared_ptr<ExclusiveActionGuard::Slot> active_run) {
    engine::CancelToken token = engine::new_cancel_token();
    {
        // The block releases the lock before the shared pointer to it moves into the guard.
        auto slot = take_lock(*active_run);
        if (slot->has_value()) return std::unexpected(busy_error());
        *slot = token;
    }
    return ExclusiveActionGuard(std::move(active_run), std::move(token));
}

ExclusiveActionGuard::~ExclusiveActionGuard() {
    if (!slot_) return;  // moved from
    // Whatever token the slot holds goes: the slot is the guard's for as long as the guard lives.
    take_lock(*slot_)->reset();
}

// The token stays in the slot after a cancel, so new claims are still refused as busy until the
// cancelled action's guard ends.
void cancel_exclusive_action(ExclusiveActionGuard::Slot& active_run) {
    auto slot = take_lock(active_run);
    if (*slot) (*slot)->cancel();
}

}  // namespace ostrel::desktop
