#pragma once
// A setting the pages ask for often, kept in memory beside its stored row so that asking reads no
// statement: the first read takes the stored value (a failed read keeps nothing and is the answer),
// and each write keeps what it wrote. Safe from any thread.
//
//     KeptSetting theme{"theme"};
//     auto value = theme.get(*state.storage);           // the stored row's value, or none
//     {
//         auto db = take_lock(*state.storage);
//         if (storage::write_setting(*db, "theme", "dark")) theme.keep("dark", *db);
//     }
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel-core/support/named_lock.hpp"
#include "ostrel-storage/database.hpp"
#include "ostrel-storage/error.hpp"

namespace ostrel::desktop {

class KeptSetting {
public:
    explicit KeptSetting(std::string_view key) : key_(key) {}
    KeptSetting(const KeptSetting&) = delete;
    KeptSetting& operator=(const KeptSetting&) = delete;

    // The value of the row, none where there is none; read under "storage lock" only the first time.
    storage::StorageResult<std::optional<std::string>> get(core::NamedLock<storage::Database>& storage) const;
    // What a writer just stored (none: it deleted the row). `db` is the storage lock's database, still
    // held, so that a first read at the same moment cannot keep the value this one replaced.
    void keep(std::optional<std::string_view> value, const storage::Database& db);

private:
    const std::string key_;
    mutable std::mutex mutex_;
    mutable std::optional<std::optional<std::string>> known_;
};

}  // namespace ostrel::desktop
