#include "app/kept_setting.hpp"

#include "ostrel-core/support/try.hpp"
#include "ostrel-storage/settings.hpp"
#include "process/locks.hpp"

namespace ostrel::desktop {

storage::StorageResult<std::optional<std::string>> KeptSetting::get(
    core::NamedLock<storage::Database>& storage) const {
    {
        std::lock_guard lock(mutex_);
        if (known_) return *known_;
    }
    // Read and kept under the storage lock, which a writer holds while it keeps its value: neither
    // undoes the other.
    auto db = take_lock(storage);
    OSTREL_TRY(stored, storage::read_setting(*db, key_));
    std::lock_guard lock(mutex_);
    known_.emplace(stored);
    return stored;
}

void KeptSetting::keep(std::optional<std::string_view> value, const storage::Database&) {
    std::lock_guard lock(mutex_);
    known_.emplace(value ? std::optional<std::string>(*value) : std::nullopt);
}

}  // namespace ostrel::desktop
