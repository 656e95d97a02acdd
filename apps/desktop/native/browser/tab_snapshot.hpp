#pragma once
// The tabs open in the extension's normal windows, asked through the command queue with a wait of its
// own beside the runner's: it queues for the browser the page asked for, watches the client's
// liveness while it waits, answers a missing client and a missing answer as states of its reply, and
// cannot be cancelled.
#include <expected>
#include <optional>

#include "browser/command_runner.hpp"
#include "codecs/browser_records.hpp"
#include "ostrel-storage/error.hpp"

namespace ostrel::desktop::browser {

// Blocks for up to about 30 s. Storage failures are the only errors; the storage lock is held around
// each single storage call. A client that goes while the snapshot waits leaves its row for expiry.
std::expected<BrowserTabSnapshot, storage::StorageError> snapshot_browser_tabs(
    StorageLock& storage, std::optional<core::BrowserKind> browser, BrowserWait wait = {});

}  // namespace ostrel::desktop::browser
