#pragma once
// The remembered device settings: bundles of settings a flow's remember step reads and its restore
// step puts back, kept in the setting `device_memory_v1` as one JSON object (codecs/device_records.hpp).
//
// Three rules hold them together: a restore touches a setting only while the device still shows the
// value the flow itself last left (`last`), so a change made elsewhere is never undone; a setting
// belongs to at most one bundle; an entry stays until it is back at its original value.
//
// Two settings are the same when their kinds are and, but for the output devices, their device ids are
// byte for byte: the variant's own equality. Values compare the same way, role lists element by element.
//
// Every operation stores a complete new map or nothing, and fails with the sentence the person reads.
// The storage lock is held for the one read or write of the setting, never across a device call;
// writers are kept apart by the exclusive-action slot, which every run and `restore_settings` hold.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/device_records.hpp"
#include "devices/device_memory_error.hpp"
#include "devices/texts.hpp"
#include "ostrel-core/support/named_lock.hpp"
#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-engine/run_context.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::desktop::devices {

using StorageLock = core::NamedLock<storage::Database>;
using engine::MemoryResult;

inline constexpr std::string_view kDeviceMemoryKey = "device_memory_v1";
inline constexpr std::size_t kMaxBundles = 20;

// The stored map; a missing row is an empty map.
DeviceMemoryResult<DeviceMemory> load_device_memory(StorageLock& storage);
MemoryResult save_device_memory(StorageLock& storage, const DeviceMemory& memory);
// Drops the bundle, if it is there, and stores the map either way.
MemoryResult forget_remembered_settings(StorageLock& storage, std::string_view name);
DeviceMemoryResult<std::vector<std::string>> list_remembered_names(StorageLock& storage);

// Puts the bundle's settings back where the device still shows what the flow left; keeps the entries
// that could not be put back, and answers their messages joined by " · ".
MemoryResult reapply_remembered_settings(StorageLock& storage, const engine::PlatformOps& platform,
                                         std::string_view name);

// The memory a flow run is given, over the state's storage lock and the run's platform object; both are
// borrowed and outlive the run.
class StoredSettingsMemory final : public engine::SettingsMemory {
public:
    StoredSettingsMemory(StorageLock& storage, const engine::PlatformOps& platform)
        : storage_(storage), platform_(platform) {}

    MemoryResult remember_settings(std::string_view name,
                                   std::span<const core::DeviceSetting> settings) override;
    MemoryResult reapply_remembered_settings(std::string_view name) override;
    // Refuses a write to a remembered setting that was changed elsewhere; otherwise moves `last` on.
    MemoryResult check_remembered_settings(const core::SetDevice& change) override;
    // After a write that did not fully take effect (`took_effect` false), `last` becomes what the
    // device shows now.
    MemoryResult record_setting_change(const core::SetDevice& change, bool took_effect) override;

private:
    StorageLock& storage_;
    const engine::PlatformOps& platform_;
};

}  // namespace ostrel::desktop::devices
