#pragma once
// The library list kept between readings. Reading it means reading and judging every stored skill, and
// the pages ask for it several times around one change (a start asks for the list, the list again and
// its buttons' details), so the last reading is kept with the stamp of the file it came from and handed
// out again while the file is unchanged. A write by this program or a commit by the other changes the
// stamp, and the next asking reads afresh.
#include <expected>
#include <memory>
#include <optional>
#include <vector>

#include "app/app_state.hpp"
#include "codecs/log_sink.hpp"
#include "codecs/ui_error.hpp"
#include "library/visible.hpp"
#include "ostrel-storage/database.hpp"
#include "ostrel-storage/reader.hpp"

namespace ostrel::desktop::library {

// The program's reading connection beside the library's own connection (storage/reader.hpp), for the
// long reads that write nothing: opened at the first use, under "reader lock", which is taken before
// "storage lock" (the opening reads the library's file name) and before "kept library lock".
using ReaderLock = core::NamedLock<std::optional<storage::ReadConnection>>;

// Takes "reader lock" of the state's reading connection. `db` is it, open, or the error of opening it.
class Reader {
public:
    explicit Reader(AppState& state);
    storage::StorageResult<storage::Database*> db();

private:
    AppState& state_;
    std::shared_ptr<ReaderLock> lock_;
    ReaderLock::Guard guard_;
};

struct KeptLibrary {
    const void* connection = nullptr;  // the connection it was read on: stamps of two differ
    storage::ContentStamp stamp;
    std::vector<VisibleSkill> entries;
};

// The library list with each entry's skill, read on `db` (whose lock the caller holds) unless the kept
// one was read on it at the same stamp. Inside a transaction the list is read afresh and not kept: what
// the transaction wrote may still be rolled back.
std::expected<std::shared_ptr<const KeptLibrary>, UiError> kept_visible_skills(AppState& state,
                                                                               storage::Database& db,
                                                                               LogSink& log);

// The same on the program's reading connection, taking "reader lock" for the reading.
std::expected<std::shared_ptr<const KeptLibrary>, UiError> read_library_list(AppState& state, LogSink& log);

// The entries' summaries, in list order.
std::vector<storage::SkillSummary> listed_summaries(const KeptLibrary& library);

}  // namespace ostrel::desktop::library
