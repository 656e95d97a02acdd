#pragma once
// The desktop program's side of tab sets: the lookup the engine opens `open_tab_set` actions with, and
// link stashing, which keeps one dropped web link in a set (a link bundle).
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/command_runner.hpp"
#include "codecs/browser_records.hpp"
#include "codecs/log_sink.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-engine/run_context.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::desktop::browser {

// A set takes no new link once it holds this many.
inline constexpr std::size_t kMaxLinksPerSet = 200;
inline constexpr std::size_t kMaxLinkTitleChars = 300;
inline constexpr std::size_t kMaxLinkSetNameChars = 80;

// Answers a set's addresses in position order (possibly none), or absent. Every failure reads as
// absent, a broken storage lock included: the engine then names the set missing, and an action never
// ends the program over a lookup.
class StoredTabSetLookup final : public engine::TabSetLookup {
public:
    explicit StoredTabSetLookup(StorageLock& storage) : storage_(storage) {}
    std::optional<std::vector<std::string>> find_tab_set(std::string_view tab_set_id) override;

private:
    StorageLock& storage_;
};

struct LinkToStash {
    std::string_view url;
    std::optional<std::string_view> title;
    std::optional<std::string_view> into;  // the set to add to, taken as it comes; none: a new set
};

// Keeps the link, all in the caller's one hold of the storage. The address (trimmed) must be a web
// address. Into a set: an address it holds already, byte for byte, is answered `added` false and
// nothing is written; a set of 200 links takes no new one. Without a set: a new set named after the
// cleaned title, else the address's host without a leading "www.". Storage failures are logged.
std::expected<StashedLink, UiError> stash_link(storage::Database& db, const LinkToStash& link, LogSink& log);

// The host part of an address as a set's name comes from it: after the first "://", up to the first
// "/", "?" or "#"; a leading "www." (exactly so) dropped. User information and a port stay.
std::string_view link_host_name(std::string_view address);

}  // namespace ostrel::desktop::browser
