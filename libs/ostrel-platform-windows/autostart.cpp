/*
 * Turns start at sign-in on and off and reads its state, choosing on each call between the
 * package's start-up task and the registry. On the registry road two values count together: the
 * Run value makes the entry exist, and the StartupApproved record can switch it off. Enabling
 * writes the Run value first, then lifts a switch-off, and deletes the legacy values last, so a
 * failure on the way leaves the legacy entry for another try. Deleting something that is already
 * gone counts as success.
 */
#include "ostrel-platform-windows/autostart.hpp"

#include <optional>
#include <vector>

#include "ostrel-core/support/try.hpp"
#include "ostrel-platform-windows/apps.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform {
namespace {

namespace pe = engine::platform_error;
namespace op = engine::operation_text;
namespace task_state = win::startup_task_state;
using win::kErrorFileNotFound;
using win::kErrorSuccess;

// The leading space separates the argument from the closing quote of the path.
constexpr std::u16string_view kAutostartArgument = u" --autostart";
// The record that tells Windows the entry is allowed: an even first byte, eleven zero bytes after it.
constexpr std::uint8_t kAllowedRecordFirstByte = 0x02;
constexpr std::size_t kApprovalRecordSize = 12;

// Used for each failed registry write or delete, whatever its code, and for a task that did not
// end in the requested state.
engine::PlatformError denied() { return pe::PermissionDenied{std::string(op::kStartAtSignIn)}; }
engine::PlatformError unexpected(const win::FacilityError& error) {
    return pe::Unexpected{std::string(op::kStartAtSignIn), error.message()};
}

// ---- the packaged road ----

engine::PlatformResult<std::unique_ptr<win::StartupTask>> startup_task(const Systems& systems) {
    com_init_once(systems.com);
    OSTREL_TRY_MAP(task, unexpected, systems.package.startup_task(kStartupTaskId));
    return std::move(task);
}

engine::PlatformResult<win::StartupTaskState> task_state_of(const win::StartupTask& task) {
    OSTREL_TRY_MAP(state, unexpected, task.state());
    return state;
}

// Returns a plain bool, so a task that cannot be fetched or read is simply off.
bool packaged_task_enabled(const Systems& systems) {
    auto task = startup_task(systems);
    if (!task) return false;
    auto state = task_state_of(**task);
    return state && (*state == task_state::kEnabled || *state == task_state::kEnabledByPolicy);
}

engine::PlatformResult<void> enable_packaged_task(const Systems& systems) {
    OSTREL_TRY(task, startup_task(systems));
    // A request that succeeds does not mean the task is on: Windows answers with the resulting
    // state, and a switch-off by the person or by policy stands. The switch below turns that state
    // into the result.
    OSTREL_TRY_MAP(state, unexpected, task->request_enable());
    switch (state) {
        case task_state::kEnabled:
        case task_state::kEnabledByPolicy:
            return {};
        case task_state::kDisabledByUser:
            return std::unexpected(engine::PlatformError(pe::StartupDisabledByUser{}));
        case task_state::kDisabledByPolicy:
            return std::unexpected(engine::PlatformError(pe::StartupManagedByPolicy{}));
        // Covers a task that is still plainly disabled and also any state not named above.
        default:
            return std::unexpected(denied());
    }
}

engine::PlatformResult<void> disable_packaged_task(const Systems& systems) {
    OSTREL_TRY(task, startup_task(systems));
    OSTREL_TRY_MAP_VOID(unexpected, task->disable());
    // disable() does not tell the outcome, so the state is read again. A task that policy keeps on
    // is reported as managed, and any disabled state counts as success.
    OSTREL_TRY(state, task_state_of(*task));
    if (state == task_state::kEnabled) return std::unexpected(denied());
    if (state == task_state::kEnabledByPolicy)
        return std::unexpected(engine::PlatformError(pe::StartupManagedByPolicy{}));
    return {};
}

// ---- the registry road ----

// The value's bytes; none for any failure, a missing key or value included.
std::optional<std::vector<std::uint8_t>> read_value(const win::RegistrySystem& registry,
                                                    std::u16string_view key_path, std::u16string_view name) {
    auto key = registry.open_key(key_path, win::key_access::kQueryValue);
    if (!key) return std::nullopt;
    const win::OpenRegistryKey open(registry, *key);
    auto info = registry.query_value_info(open.get(), name);
    if (!info) return std::nullopt;
    // A value of size zero gives an empty vector, which is still a present value and not the same
    // as nullopt.
    std::vector<std::uint8_t> data(info->size, 0);
    auto read = registry.query_value(open.get(), name, data);
    if (!read) return std::nullopt;
    // The value may have shrunk between the two queries: sized at 12 and read as 8, it is cut to 8
    // so no zero padding is taken for data. The minimum keeps it from growing past what was read.
    data.resize(std::min<std::size_t>(data.size(), read->size));
    return data;
}

engine::PlatformResult<void> delete_value(const win::RegistrySystem& registry, std::u16string_view key_path,
                                          std::u16string_view name) {
    auto key = registry.open_key(key_path, win::key_access::kWrite);
    if (!key) {
        // Without the key there is no value either, so the wanted result is already reached.
        if (key.error() == kErrorFileNotFound) return {};
        return std::unexpected(denied());
    }
    const win::OpenRegistryKey open(registry, *key);
    const win::Win32Error result = registry.delete_value(open.get(), name);
    if (result != kErrorSuccess && result != kErrorFileNotFound) return std::unexpected(denied());
    return {};
}

// Windows' record of the person switching the entry off: present, not empty, an odd first byte.
bool switched_off(const win::RegistrySystem& registry, std::u16string_view name) {
    auto record = read_value(registry, kStartupApprovedRunKey, name);
    // For example 0x03 & 1 is 1, switched off, and 0x02 & 1 is 0, allowed. A record that is
    // missing, unreadable or empty does not count as a switch-off.
    return record && !record->empty() && ((*record)[0] & 1) != 0;
}

engine::PlatformResult<void> delete_legacy_values(const win::RegistrySystem& registry) {
    // The Run value goes first. If the record went first and the second step failed, a legacy
    // entry the person had switched off would be left without its record and would look switched
    // on.
    OSTREL_TRY_VOID(delete_value(registry, kRunKey, kLegacyRunValueName));
    return delete_value(registry, kStartupApprovedRunKey, kLegacyRunValueName);
}

engine::PlatformResult<void> write_run_value(const win::RegistrySystem& registry, std::string_view exe_path) {
    // Creating opens the key when it exists, so a missing Run key is no failure here.
    auto key = registry.create_key(kRunKey, win::key_access::kWrite);
    if (!key) return std::unexpected(denied());
    const win::OpenRegistryKey open(registry, *key);
    // The quotes keep a path with spaces in one piece when Windows starts the command.
    std::u16string command = u"\"" + to_utf16(exe_path) + u"\"";
    command += kAutostartArgument;
    const auto data = win::reg_sz_bytes(command);
    if (registry.set_value(open.get(), kRunValueName, win::RegistryType::Sz, data) != kErrorSuccess)
        return std::unexpected(denied());
    return {};
}

// Clears an earlier switch-off made in Windows settings.
engine::PlatformResult<void> write_allowed_record(const win::RegistrySystem& registry) {
    auto key = registry.create_key(kStartupApprovedRunKey, win::key_access::kWrite);
    if (!key) {
        if (key.error() == kErrorFileNotFound) return {};
        return std::unexpected(denied());
    }
    const win::OpenRegistryKey open(registry, *key);
    std::vector<std::uint8_t> record(kApprovalRecordSize, 0);
    // The record is replaced as a whole: 0x02 and eleven zero bytes. The even first byte makes
    // switched_off answer false from then on.
    record[0] = kAllowedRecordFirstByte;
    if (registry.set_value(open.get(), kRunValueName, win::RegistryType::Binary, record) != kErrorSuccess)
        return std::unexpected(denied());
    return {};
}

}  // namespace

bool is_packaged_app(const Systems& systems) {
    // Only the no-package code means unpackaged; any other answer, another error code included,
    // selects the start-up task.
    return systems.package.current_package_full_name_length() != win::kAppModelErrorNoPackage;
}

bool is_autostart_enabled(const Systems& systems) {
    if (is_packaged_app(systems)) return packaged_task_enabled(systems);
    // The Run value's content is not compared, so an entry with an older path still counts as on.
    if (!read_value(systems.registry, kRunKey, kRunValueName)) return false;
    return !switched_off(systems.registry, kRunValueName);
}

engine::PlatformResult<void> enable_autostart(const Systems& systems, std::string_view exe_path) {
    if (is_packaged_app(systems)) return enable_packaged_task(systems);
    OSTREL_TRY_VOID(write_run_value(systems.registry, exe_path));
    // Written only to lift a switch-off, so an entry that was never switched off gets no record
    // from here.
    if (switched_off(systems.registry, kRunValueName))
        OSTREL_TRY_VOID(write_allowed_record(systems.registry));
    return delete_legacy_values(systems.registry);
}

engine::PlatformResult<void> disable_autostart(const Systems& systems) {
    if (is_packaged_app(systems)) return disable_packaged_task(systems);
    // The current entry's approval record stays: it is Windows' to keep.
    OSTREL_TRY_VOID(delete_value(systems.registry, kRunKey, kRunValueName));
    return delete_legacy_values(systems.registry);
}

engine::PlatformResult<void> migrate_legacy_autostart(const Systems& systems, std::string_view exe_path) {
    if (is_packaged_app(systems)) return {};
    // Also ends repeated calls early: once a migration has succeeded, the legacy value is gone and
    // nothing more is written.
    if (!read_value(systems.registry, kRunKey, kLegacyRunValueName)) return {};
    // A legacy entry the person switched off is not carried over: it goes, and nothing replaces it.
    if (switched_off(systems.registry, kLegacyRunValueName)) return delete_legacy_values(systems.registry);
    // Removes the legacy values as its last step, so if the new entry cannot be written the old
    // one stays and the next call tries again.
    return enable_autostart(systems, exe_path);
}

}  // namespace ostrel::platform
