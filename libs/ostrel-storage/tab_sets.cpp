#include "ostrel-storage/tab_sets.hpp"

#include <utility>

namespace ostrel::storage {
namespace {

template <class T>
std::unexpected<StorageError> fail(StorageResult<T>&& result) {
    return std::unexpected(std::move(result).error());
}

// Whether a set row has the id.
StorageResult<bool> has_tab_set(Database& db, std::string_view id) {
    auto select = db.prepare("SELECT 1 FROM tab_sets WHERE id = ?1");
    if (!select) return fail(std::move(select));
    select->bind(1, id);
    return select->step();
}

}  // namespace

StorageResult<std::vector<TabSetUrl>> list_tab_set_urls(Database& db, std::string_view id) {
    auto select = db.prepare("SELECT url, title FROM tab_set_urls WHERE tab_set_id = ?1 ORDER BY position");
    if (!select) return fail(std::move(select));
    select->bind(1, id);
    std::vector<TabSetUrl> urls;
    while (true) {
        auto row = select->step();
        if (!row) return fail(std::move(row));
        if (!*row) return urls;
        auto url = select->text_column(0);
        if (!url) return fail(std::move(url));
        auto title = select->optional_text_column(1);
        if (!title) return fail(std::move(title));
        urls.push_back(TabSetUrl{std::move(*url), std::move(*title)});
    }
}

StorageResult<std::optional<TabSetRecord>> load_tab_set(Database& db, std::string_view id) {
    TabSetRecord record;
    {
        auto select = db.prepare("SELECT display_name, created_at, updated_at FROM tab_sets WHERE id = ?1");
        if (!select) return fail(std::move(select));
        select->bind(1, id);
        auto row = select->step();
        if (!row) return fail(std::move(row));
        if (!*row) return std::optional<TabSetRecord>{};
        auto name = select->text_column(0);
        if (!name) return fail(std::move(name));
        auto created_at = select->int64_column(1);
        if (!created_at) return fail(std::move(created_at));
        auto updated_at = select->int64_column(2);
        if (!updated_at) return fail(std::move(updated_at));
        record.display_name = std::move(*name);
        record.created_at = *created_at;
        record.updated_at = *updated_at;
    }
    auto urls = list_tab_set_urls(db, id);
    if (!urls) return fail(std::move(urls));
    record.id = std::string(id);
    record.urls = std::move(*urls);
    return std::optional<TabSetRecord>{std::move(record)};
}

StorageResult<void> store_tab_set(Database& db, std::string_view id, std::string_view display_name,
                                  std::span<const TabSetUrl> urls) {
    const std::int64_t now = db.now_unix_ms();
    auto tx = db.begin(TransactionMode::Deferred);
    if (!tx) return fail(std::move(tx));
    {
        auto upsert = db.prepare(
            "INSERT INTO tab_sets (id, display_name, created_at, updated_at) VALUES (?1, ?2, ?3, ?3) "
            "ON CONFLICT(id) DO UPDATE SET display_name = excluded.display_name, updated_at = excluded.updated_at");
        if (!upsert) return fail(std::move(upsert));
        upsert->bind(1, id).bind(2, display_name).bind(3, now);
        if (auto done = upsert->run(); !done) return done;
    }
    {
        auto clear = db.prepare("DELETE FROM tab_set_urls WHERE tab_set_id = ?1");
        if (!clear) return fail(std::move(clear));
        clear->bind(1, id);
        if (auto done = clear->run(); !done) return done;
    }
    {
        auto insert =
            db.prepare("INSERT INTO tab_set_urls (tab_set_id, position, url, title) VALUES (?1, ?2, ?3, ?4)");
        if (!insert) return fail(std::move(insert));
        for (std::size_t position = 0; position < urls.size(); ++position) {
            insert->reset();
            insert->bind(1, id).bind(2, position).bind(3, urls[position].url).bind(4, urls[position].title);
            if (auto done = insert->run(); !done) return done;
        }
    }
    return tx->commit();
}

StorageResult<std::optional<std::vector<std::string>>> tab_set_exists(Database& db, std::string_view id) {
    auto found = has_tab_set(db, id);
    if (!found) return fail(std::move(found));
    if (!*found) return std::optional<std::vector<std::string>>{};
    auto urls = list_tab_set_urls(db, id);
    if (!urls) return fail(std::move(urls));
    std::vector<std::string> addresses;
    addresses.reserve(urls->size());
    for (auto& url : *urls) addresses.push_back(std::move(url.url));
    return std::optional<std::vector<std::string>>{std::move(addresses)};
}

StorageResult<std::vector<StoredTabSetSummary>> load_tab_set_summaries(Database& db) {
    auto select = db.prepare(
        "SELECT t.id, t.display_name, t.updated_at, "
        "(SELECT COUNT(*) FROM tab_set_urls u WHERE u.tab_set_id = t.id) "
        "FROM tab_sets t ORDER BY t.updated_at DESC");
    if (!select) return fail(std::move(select));
    std::vector<StoredTabSetSummary> summaries;
    while (true) {
        auto row = select->step();
        if (!row) return fail(std::move(row));
        if (!*row) return summaries;
        auto id = select->text_column(0);
        if (!id) return fail(std::move(id));
        auto name = select->text_column(1);
        if (!name) return fail(std::move(name));
        auto updated_at = select->int64_column(2);
        if (!updated_at) return fail(std::move(updated_at));
        auto count = select->int64_column(3);
        if (!count) return fail(std::move(count));
        summaries.push_back(StoredTabSetSummary{std::move(*id), std::move(*name), *updated_at, *count});
    }
}

StorageResult<bool> delete_tab_set_row(Database& db, std::string_view id) {
    auto remove = db.prepare("DELETE FROM tab_sets WHERE id = ?1");
    if (!remove) return fail(std::move(remove));
    remove->bind(1, id);
    if (auto done = remove->run(); !done) return std::unexpected(std::move(done).error());
    return db.changes() > 0;
}

}  // namespace ostrel::storage
