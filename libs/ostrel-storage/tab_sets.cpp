/*
 * Reads and writes tab sets in two tables: one row per set in tab_sets, and one row per link in
 * tab_set_urls, tied to its set by tab_set_id and ordered by position. Both lookups by id check
 * the set row before they read the links through list_tab_set_urls, so a missing set can be told
 * from an empty one. Storing runs in one transaction, and a failed step returns through OSTREL_TRY
 * before the commit is reached. The functions keep no state of their own between calls.
 */
#include "ostrel-storage/tab_sets.hpp"

#include "ostrel-core/support/try.hpp"

namespace ostrel::storage {

StorageResult<std::vector<TabSetUrl>> list_tab_set_urls(Database& db, std::string_view id) {
    OSTREL_TRY(stmt,
               db.prepare("SELECT url, title FROM tab_set_urls WHERE tab_set_id = ?1 ORDER BY position"));
    stmt.bind(1, id);
    std::vector<TabSetUrl> urls;
    for (;;) {
        OSTREL_TRY(row, stmt.step());
        if (!row) return urls;
        OSTREL_TRY(url, stmt.text_column(0));
        OSTREL_TRY(title, stmt.optional_text_column(1));
        urls.push_back({std::move(url), std::move(title)});
    }
}

StorageResult<std::optional<TabSetRecord>> load_tab_set(Database& db, std::string_view id) {
    OSTREL_TRY(stmt, db.prepare("SELECT display_name, created_at, updated_at FROM tab_sets WHERE id = ?1"));
    stmt.bind(1, id);
    OSTREL_TRY(found, stmt.step());
    if (!found) return std::nullopt;
    OSTREL_TRY(display_name, stmt.text_column(0));
    OSTREL_TRY(created_at, stmt.int64_column(1));
    OSTREL_TRY(updated_at, stmt.int64_column(2));
    OSTREL_TRY(urls, list_tab_set_urls(db, id));
    return TabSetRecord{std::string{id}, std::move(display_name), created_at, updated_at, std::move(urls)};
}

StorageResult<void> store_tab_set(Database& db, std::string_view id, std::string_view display_name,
                                  std::span<const TabSetUrl> urls) {
    // Read once, so a new set gets the same value for both of its times through the shared ?3.
    const std::int64_t now = db.now_unix_ms();
    OSTREL_TRY(tx, db.begin());

    // A stored id keeps its created_at; name, updated_at and the whole URL list are replaced.
    OSTREL_TRY(
        upsert,
        db.prepare("INSERT INTO tab_sets (id, display_name, created_at, updated_at) VALUES (?1, ?2, ?3, ?3) "
                   "ON CONFLICT(id) DO UPDATE SET display_name = excluded.display_name, "
                   "updated_at = excluded.updated_at"));
    OSTREL_TRY_VOID(upsert.bind(1, id).bind(2, display_name).bind(3, now).run());

    // The old links go first because the new list may be shorter: two links stored over three
    // would otherwise leave the old row at position 2 behind.
    OSTREL_TRY(clear, db.prepare("DELETE FROM tab_set_urls WHERE tab_set_id = ?1"));
    OSTREL_TRY_VOID(clear.bind(1, id).run());

    OSTREL_TRY(
        insert,
        db.prepare("INSERT INTO tab_set_urls (tab_set_id, position, url, title) VALUES (?1, ?2, ?3, ?4)"));
    for (std::size_t position = 0; position < urls.size(); ++position) {
        // SQLite refuses new bindings on a statement that has been stepped but not reset, so each
        // round resets before it binds.
        insert.reset();
        OSTREL_TRY_VOID(insert.bind(1, id)
                            .bind(2, position)
                            .bind(3, urls[position].url)
                            .bind(4, urls[position].title)
                            .run());
    }
    return tx.commit();
}

StorageResult<std::optional<std::vector<std::string>>> tab_set_exists(Database& db, std::string_view id) {
    OSTREL_TRY(stmt, db.prepare("SELECT 1 FROM tab_sets WHERE id = ?1"));
    stmt.bind(1, id);
    OSTREL_TRY(found, stmt.step());
    if (!found) return std::nullopt;
    OSTREL_TRY(urls, list_tab_set_urls(db, id));
    std::vector<std::string> addresses;
    addresses.reserve(urls.size());
    for (auto& url : urls) addresses.push_back(std::move(url.url));
    return addresses;
}

StorageResult<std::vector<TabSetSummary>> load_tab_set_summaries(Database& db) {
    // Counting in a subquery gives 0 for a set without links, where an inner join would drop the
    // set. Sets with equal updated_at come in no fixed order.
    OSTREL_TRY(stmt, db.prepare("SELECT t.id, t.display_name, t.updated_at, "
                                "(SELECT COUNT(*) FROM tab_set_urls u WHERE u.tab_set_id = t.id) "
                                "FROM tab_sets t ORDER BY t.updated_at DESC"));
    std::vector<TabSetSummary> summaries;
    for (;;) {
        OSTREL_TRY(row, stmt.step());
        if (!row) return summaries;
        OSTREL_TRY(id, stmt.text_column(0));
        OSTREL_TRY(display_name, stmt.text_column(1));
        OSTREL_TRY(updated_at, stmt.int64_column(2));
        // The query yields updated_at before the count, but TabSetSummary holds the count first,
        // so the initialiser below follows the members and not the columns.
        OSTREL_TRY(tab_count, stmt.integer_column<std::uint64_t>(3));
        summaries.push_back({std::move(id), std::move(display_name), tab_count, updated_at});
    }
}

StorageResult<bool> delete_tab_set_row(Database& db, std::string_view id) {
    OSTREL_TRY(stmt, db.prepare("DELETE FROM tab_sets WHERE id = ?1"));
    OSTREL_TRY_VOID(stmt.bind(1, id).run());
    // Read straight after the delete, before another statement can change the count; an unknown id
    // deletes nothing and gives false.
    return db.changes() > 0;
}

}  // namespace ostrel::storage
