#pragma once
// What the browser data stores share: the one form a UUID id takes as a key, the stored browser
// column, and the refusal of browser data as a ready early return.
#include <expected>
#include <string>
#include <string_view>

#include "ostrel-core/model/browser_records.hpp"
#include "ostrel-storage/database.hpp"
#include "ostrel-storage/error.hpp"

namespace ostrel::storage {

// A UUID id is written and compared as its canonical text (36 lower-case hyphenated characters),
// whichever of the four text forms came in; a text that is no UUID is taken as it is.
std::string uuid_key(std::string_view id);

inline std::unexpected<StorageError> invalid_browser_data() {
    return std::unexpected(StorageError::invalid_browser_data());
}

// The stored browser text: exactly "chrome" or "edge", else InvalidBrowserData.
[[nodiscard]] StorageResult<core::BrowserKind> browser_column(const Statement& stmt, int column);

}  // namespace ostrel::storage
