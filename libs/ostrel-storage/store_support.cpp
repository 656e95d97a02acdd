/*
 * Turns ids and stored browser names into the forms the stores work with: an id that does not
 * parse passes through unchanged, while an unknown browser name is refused.
 */
#include "ostrel-storage/store_support.hpp"

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/uuid.hpp"

namespace ostrel::storage {

std::string uuid_key(std::string_view id) {
    if (auto uuid = core::parse_uuid(id)) return core::to_string(*uuid);
    return std::string(id);
}

StorageResult<core::BrowserKind> browser_column(const Statement& stmt, int column) {
    OSTREL_TRY(text, stmt.text_column(column));
    if (auto kind = core::enum_from_name<core::BrowserKind>(text)) return *kind;
    return invalid_browser_data();
}

}  // namespace ostrel::storage
