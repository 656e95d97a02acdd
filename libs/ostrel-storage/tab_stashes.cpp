#include "ostrel-storage/tab_stashes.hpp"

#include <sqlite3.h>

#include "ostrel-core/support/uuid.hpp"
#include "ostrel-storage/browser_records_json.hpp"

namespace ostrel::storage {
namespace {

template <class T>
std::unexpected<StorageError> fail(StorageResult<T>&& result) {
    return std::unexpected(std::move(result).error());
}

}  // namespace

std::string stash_key(std::string_view id) {
    if (auto uuid = core::parse_uuid(id)) return core::to_string(*uuid);
    return std::string(id);
}

StorageResult<std::optional<TabStash>> load_tab_stash(Database& db, std::string_view id) {
    auto select = db.prepare(
        "SELECT browser, window_id, tabs_json, created_at, last_restored_at, name FROM tab_stashes WHERE id = ?1");
    if (!select) return fail(std::move(select));
    select->bind(1, stash_key(id));
    auto row = select->step();
    if (!row) return fail(std::move(row));
    if (!*row) return std::optional<TabStash>{};

    auto browser_text = select->text_column(0);
    if (!browser_text) return fail(std::move(browser_text));
    std::optional<std::int32_t> window_id;
    if (select->column_type(1) != SQLITE_NULL) {
        auto window = select->integer_column<std::int32_t>(1);
        if (!window) return fail(std::move(window));
        window_id = *window;
    }
    auto tabs_json = select->text_column(2);
    if (!tabs_json) return fail(std::move(tabs_json));
    auto created_at = select->int64_column(3);
    if (!created_at) return fail(std::move(created_at));
    auto last_restored_at = select->optional_int64_column(4);
    if (!last_restored_at) return fail(std::move(last_restored_at));
    auto name = select->text_column(5);
    if (!name) return fail(std::move(name));

    // The stored-stash rules, in their order.
    auto browser = browser_from_text(*browser_text);
    if (!browser) return std::unexpected(StorageError::invalid_browser_data());
    auto tabs = read_saved_tabs_json(*tabs_json);
    if (!tabs) return std::unexpected(StorageError::corrupt(std::move(tabs).error()));
    if (!check_stash_tabs(*tabs)) return std::unexpected(StorageError::invalid_browser_data());

    return std::optional<TabStash>{TabStash{std::string(id), std::move(*name), *browser, window_id, std::move(*tabs),
                                            *created_at, *last_restored_at}};
}

}  // namespace ostrel::storage
