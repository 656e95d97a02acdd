#include "app/whats_new.hpp"

#include "ostrel-core/support/try.hpp"
#include "ostrel-storage/settings.hpp"
#include "process/ui_locale.hpp"

namespace ostrel::desktop {

storage::StorageResult<void> init_whats_new(storage::Database& db) {
    OSTREL_TRY(seen, storage::read_setting(db, kLastSeenVersionKey));
    // An existing library without the key is an update from a version that never stored it: the
    // next home page announces the running version.
    if (seen || !db.was_created()) return {};
    for (std::string_view marker : {storage::kBrowserBasicsInitializedKey, kPadEntryInitializedKey}) {
        OSTREL_TRY(value, storage::read_setting(db, marker));
        if (value) return {};
    }
    return storage::write_setting(db, kLastSeenVersionKey, config::kVersion);
}

}  // namespace ostrel::desktop
