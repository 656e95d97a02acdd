/*
 * Keeps named bundles of device settings in one stored JSON map, so that changed settings can
 * later be put back. An entry holds the setting, its original value and the last value known to be
 * set through this code. Every operation loads the whole map, works on its own copy and saves it
 * whole. For a change, check_remembered_settings runs before the device is written and
 * record_setting_change after it; reapply_remembered_settings then compares the device with both
 * values to decide what it may restore.
 */
#include "devices/device_memory.hpp"

#include <algorithm>

#include "codecs/ui_error.hpp"
#include "ostrel-core/json/document.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-storage/settings.hpp"

namespace ostrel::desktop::devices {
namespace {

namespace me = engine::memory_error;

// The keeper's refusal, in the row of its sentence.
std::unexpected<engine::MemoryError> fail(std::string_view sentence) {
    return std::unexpected(engine::MemoryError(me::Refused{text_row(text::kTextRows, sentence)}));
}

// The stored map that cannot be read refuses every operation in its own sentence.
engine::MemoryError unreadable(const DeviceMemoryError& error) { return me::Refused{error.row()}; }

}  // namespace

DeviceMemoryResult<DeviceMemory> load_device_memory(StorageLock& storage) {
    const DeviceMemoryError unreadable_store = device_memory_error::UnreadableStore{};
    storage::StorageResult<std::optional<std::string>> stored;
    {
        // The lock lives only in this block and is released before the text is parsed.
        auto db = storage.lock();
        if (!db) return std::unexpected(unreadable_store);
        stored = storage::read_setting(**db, kDeviceMemoryKey);
    }
    if (!stored) return std::unexpected(unreadable_store);
    // No stored value means that nothing was ever remembered, which is an empty map and not an
    // error.
    if (!*stored) return DeviceMemory{};
    auto memory = core::json::read_json_document_as<DeviceMemory>(**stored);
    // Unreadable text is reported, not treated as empty; otherwise the next save would overwrite
    // it.
    if (!memory) return std::unexpected(DeviceMemoryError(device_memory_error::UnreadableMemory{}));
    return std::move(*memory);
}

MemoryResult save_device_memory(StorageLock& storage, const DeviceMemory& memory) {
    const std::string json = core::json::write_json_document_as(memory);
    auto db = storage.lock();
    if (!db) return fail(text::kNotStored);
    if (!storage::write_setting(**db, kDeviceMemoryKey, json)) return fail(text::kNotStored);
    return {};
}

MemoryResult forget_remembered_settings(StorageLock& storage, std::string_view name) {
    OSTREL_TRY_MAP(memory, unreadable, load_device_memory(storage));
    // An unknown name is no error: the map is saved unchanged.
    if (auto it = memory.find(std::string(name)); it != memory.end()) memory.erase(it);
    return save_device_memory(storage, memory);
}

DeviceMemoryResult<std::vector<std::string>> list_remembered_names(StorageLock& storage) {
    OSTREL_TRY(memory, load_device_memory(storage));
    std::vector<std::string> names;
    names.reserve(memory.size());
    for (const auto& [name, bundle] : memory) names.push_back(name);
    return names;
}

MemoryResult reapply_remembered_settings(StorageLock& storage, const engine::PlatformOps& platform,
                                         std::string_view name) {
    OSTREL_TRY_MAP(memory, unreadable, load_device_memory(storage));
    const auto found = memory.find(std::string(name));
    if (found == memory.end()) return fail(text::kNoSuchBundle);

    std::vector<Remembered> kept;
    me::Unrestored unrestored;
    // With original 10 and last 30, a device at 10 is done, one at 30 is set back to 10, and one
    // at 20 was changed by someone else and is left alone.
    for (const Remembered& entry : found->second) {
        auto current = platform.read_device_settings(entry.setting);
        if (!current) {
            unrestored.settings.emplace_back(std::move(current.error()));
        } else if (*current == entry.original) {
            continue;  // already back
        } else if (*current == entry.last) {
            auto written = platform.apply_device_settings({entry.setting, entry.original});
            if (written) continue;
            unrestored.settings.emplace_back(std::move(written.error()));
        } else {
            unrestored.settings.emplace_back(text_row(text::kTextRows, text::kLeftAsChanged));
        }
        // Only entries that could not be restored get here, whether the read failed, the write
        // failed or the value was foreign. Keeping them lets a later call try again.
        kept.push_back(entry);
    }
    if (kept.empty())
        memory.erase(found);
    else
        found->second = std::move(kept);

    // The save comes before the report because some settings may already be back on the device. If
    // the save fails, its error is returned in place of the list of unrestored settings.
    OSTREL_TRY_VOID(save_device_memory(storage, memory));
    if (!unrestored.settings.empty()) return std::unexpected(std::move(unrestored));
    return {};
}

MemoryResult StoredSettingsMemory::remember_settings(std::string_view name,
                                                     std::span<const core::DeviceSetting> settings) {
    OSTREL_TRY_MAP(memory, unreadable, load_device_memory(storage_));
    if (memory.contains(std::string(name))) return fail(text::kNameTaken);
    if (memory.size() >= kMaxBundles) return fail(text::kTooManyBundles);
    // A setting may be held by one bundle only; a second one would take an already changed value
    // for the original.
    for (const auto& [bundle_name, bundle] : memory)
        for (const Remembered& entry : bundle)
            if (std::ranges::find(settings, entry.setting) != settings.end())
                return fail(text::kHeldElsewhere);

    // Every setting is read before anything is stored; the list is taken as it comes, repeats included.
    std::vector<Remembered> bundle;
    bundle.reserve(settings.size());
    for (const core::DeviceSetting& setting : settings) {
        // A failed read ends the call here, with the stored map untouched.
        OSTREL_TRY(value, platform_.read_device_settings(setting));
        // Nothing has been changed yet, so original and last start out equal.
        bundle.push_back({setting, value, value});
    }
    memory.emplace(std::string(name), std::move(bundle));
    return save_device_memory(storage_, memory);
}

MemoryResult StoredSettingsMemory::reapply_remembered_settings(std::string_view name) {
    // The qualifier is needed: the bare name would find this member, not the free function.
    return devices::reapply_remembered_settings(storage_, platform_, name);
}

// Runs `update` on every entry of the setting, in map and bundle order, and stores the map when at least
// one entry was there; the first refusal of `update` ends it with nothing stored.
template <class Update>
MemoryResult update_entries_of(StorageLock& storage, const core::DeviceSetting& setting, Update update) {
    OSTREL_TRY_MAP(memory, unreadable, load_device_memory(storage));
    bool updated = false;
    for (auto& [name, bundle] : memory) {
        for (Remembered& entry : bundle) {
            if (entry.setting != setting) continue;
            // Entries updated before a refusal were changed only in the local copy, which is
            // dropped.
            OSTREL_TRY_VOID(update(entry));
            updated = true;
        }
    }
    // A setting that no bundle holds costs no write.
    if (!updated) return {};
    return save_device_memory(storage, memory);
}

MemoryResult StoredSettingsMemory::check_remembered_settings(const core::SetDevice& change) {
    return update_entries_of(storage_, change.setting, [&](Remembered& entry) -> MemoryResult {
        // One read for each entry of the setting.
        OSTREL_TRY(current, platform_.read_device_settings(entry.setting));
        // A value other than the last known one means that something else changed the device, so
        // the change is refused.
        if (current != entry.last) return fail(text::kChangedSinceRemembered);
        // Stored before the device is written. Should the program stop in between, the new value
        // still counts as its own.
        entry.last = change.value;
        return {};
    });
}

MemoryResult StoredSettingsMemory::record_setting_change(const core::SetDevice& change, bool took_effect) {
    // A full write already moved `last` in the check before it.
    if (took_effect) return {};
    // The change did not fully take effect, so the device is asked for its real value. If 30 was
    // wanted and 20 resulted, last becomes 20, and a later reapply still recognises it and
    // restores the original.
    OSTREL_TRY(current, platform_.read_device_settings(change.setting));
    return update_entries_of(storage_, change.setting, [&](Remembered& entry) -> MemoryResult {
        entry.last = current;
        return {};
    });
}

}  // namespace ostrel::desktop::devices
