/*
 * Looks up a stored set's addresses and files one web link into storage. stash_link checks and
 * cleans its input first, then either adds to a loaded set and stores the whole list back, or
 * creates a set under a new id. It works on the database its caller passes in, while the lookup
 * takes the storage lock itself.
 */
#include "browser/tab_sets.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "browser/texts.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-core/text/web_address.hpp"
#include "ostrel-storage/tab_sets.hpp"

namespace ostrel::desktop::browser {
namespace {

constexpr std::string_view kWwwPrefix = "www.";

}  // namespace

std::optional<std::vector<std::string>> StoredTabSetLookup::find_tab_set(std::string_view tab_set_id) {
    auto db = storage_.lock();
    if (!db) return std::nullopt;
    auto addresses = storage::tab_set_exists(**db, tab_set_id);
    if (!addresses) return std::nullopt;
    return std::move(*addresses);
}

std::string_view link_host_name(std::string_view address) {
    const auto scheme_end = address.find("://");
    std::string_view host =
        scheme_end == std::string_view::npos ? std::string_view{} : address.substr(scheme_end + 3);
    host = host.substr(0, std::min(host.find_first_of("/?#"), host.size()));
    if (host.starts_with(kWwwPrefix)) host.remove_prefix(kWwwPrefix.size());
    return host;
}

std::expected<StashedLink, UiError> stash_link(storage::Database& db, const LinkToStash& link, LogSink& log) {
    const std::string_view address = core::trim_white_space(link.url);
    if (!core::is_supported_web_address(address))
        return refuse(row_of(texts::kTextRows, texts::kOnlyWebAddresses));
    std::optional<std::string> title;
    if (link.title) {
        // A title that cleans to nothing counts as no title, so a new set is then named after the
        // host.
        if (std::string cleaned = core::clean_text(*link.title, kMaxLinkTitleChars); !cleaned.empty())
            title = std::move(cleaned);
    }
    storage::TabSetUrl new_link{std::string(address), title};

    if (link.into) {
        OSTREL_TRY_MAP(set, from_storage(log), storage::load_tab_set(db, *link.into));
        if (!set) return refuse(row_of(texts::kTextRows, texts::kLinkBundleNotFound));
        auto& urls = set->urls;
        // Compared byte for byte: a trailing slash or another case is another link.
        if (std::ranges::any_of(urls, [&](const storage::TabSetUrl& url) { return url.url == address; }))
            return StashedLink{set->id, set->display_name, urls.size(), false};
        // Tested after the duplicate search, so a full set still answers for a link it already
        // holds.
        if (urls.size() >= kMaxLinksPerSet)
            return refuse(fill_text(text_row(texts::kTextRows, texts::kLinkBundleFull),
                                    {text_arg("limit", std::to_string(kMaxLinksPerSet))}));
        urls.push_back(std::move(new_link));
        OSTREL_TRY_MAP_VOID(from_storage(log), storage::store_tab_set(db, set->id, set->display_name, urls));
        // Only the id and name are moved out; `urls` still refers to the set's list, so the count
        // includes the new link.
        return StashedLink{std::move(set->id), std::move(set->display_name), urls.size(), true};
    }

    // The name may come out empty (an address with no host and no title); nothing more is asked of it.
    std::string name =
        core::clean_text(title ? std::string_view(*title) : link_host_name(address), kMaxLinkSetNameChars);
    std::string id = core::to_string(db.uuids().new_v4());
    const storage::TabSetUrl urls[] = {std::move(new_link)};
    OSTREL_TRY_MAP_VOID(from_storage(log), storage::store_tab_set(db, id, name, urls));
    return StashedLink{std::move(id), std::move(name), 1, true};
}

}  // namespace ostrel::desktop::browser
