#include "library/kept.hpp"

#include <map>
#include <mutex>
#include <utility>

#include "ostrel-core/support/try.hpp"

namespace ostrel::desktop::library {
namespace {

using StorageLock = core::NamedLock<storage::Database>;
using KeptLock = core::NamedLock<std::shared_ptr<const KeptLibrary>>;

// What the reading side keeps for one program state, found by the state's storage and living as long
// as it: an entry whose storage is gone is dropped when the next one is made. (The state itself is
// the frame's; what only the library's reads need stays here.)
struct StateReading {
    std::weak_ptr<StorageLock> storage;
    std::shared_ptr<ReaderLock> reader;
    std::shared_ptr<KeptLock> kept;
};

StateReading reading_of(AppState& state) {
    static std::mutex mutex;
    static std::map<const StorageLock*, StateReading> by_storage;
    std::lock_guard lock(mutex);
    auto found = by_storage.find(state.storage.get());
    if (found != by_storage.end() && !found->second.storage.expired()) return found->second;
    std::erase_if(by_storage, [](const auto& entry) { return entry.second.storage.expired(); });
    StateReading made{state.storage, std::make_shared<ReaderLock>("reader lock"),
                      std::make_shared<KeptLock>("kept library lock")};
    by_storage.insert_or_assign(state.storage.get(), made);
    return made;
}

}  // namespace

Reader::Reader(AppState& state) : state_(state), lock_(reading_of(state).reader), guard_(take_lock(*lock_)) {}

storage::StorageResult<storage::Database*> Reader::db() {
    if (!*guard_) guard_->emplace(*take_lock(*state_.storage));
    return (*guard_)->get();
}

std::expected<std::shared_ptr<const KeptLibrary>, UiError> kept_visible_skills(AppState& state,
                                                                               storage::Database& db,
                                                                               LogSink& log) {
    const bool keep = !db.in_transaction();
    std::optional<storage::ContentStamp> stamp;
    std::shared_ptr<KeptLock> slot;
    if (keep) {
        OSTREL_TRY_MAP(taken, from_storage(log), storage::content_stamp(db));
        stamp = taken;
        slot = reading_of(state).kept;
        std::shared_ptr<const KeptLibrary> kept = *take_lock(*slot);
        if (kept && kept->connection == db.connection() && kept->stamp == *stamp) return kept;
    }
    OSTREL_TRY(listed, list_visible_skills_whole(db, log));
    // A commit by the other program after the stamp was taken is in the list but not in the stamp, so the
    // next asking reads again: a kept list is never older than its stamp.
    auto read = std::make_shared<const KeptLibrary>(
        KeptLibrary{db.connection(), stamp.value_or(storage::ContentStamp{}), std::move(listed)});
    if (keep) *take_lock(*slot) = read;
    return read;
}

std::expected<std::shared_ptr<const KeptLibrary>, UiError> read_library_list(AppState& state, LogSink& log) {
    Reader reader(state);
    OSTREL_TRY_MAP(db, from_storage(log), reader.db());
    return kept_visible_skills(state, *db, log);
}

std::vector<storage::SkillSummary> listed_summaries(const KeptLibrary& library) {
    std::vector<storage::SkillSummary> summaries;
    summaries.reserve(library.entries.size());
    for (const VisibleSkill& entry : library.entries) summaries.push_back(entry.summary);
    return summaries;
}

}  // namespace ostrel::desktop::library
