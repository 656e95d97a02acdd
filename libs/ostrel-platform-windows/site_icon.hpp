#pragma once
// A web site's own icon for an open-website button: the site's page is read (at most 512 KiB, only
// its head scanned), the icons its link tags declare are tried largest first with apple-touch icons
// ahead at equal sizes, then "/favicon.ico"; the first that decodes is scaled down to the edge asked
// for and written as PNG. Only the page request itself can fail the whole operation; every icon that
// cannot be had just moves on to the next, and none at all answers nothing.
#include <cstdint>
#include <expected>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ostrel-core/support/error_variant.hpp"
#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/url.hpp"
#include "ostrel-platform-windows/win/com_runtime.hpp"
#include "ostrel-platform-windows/win/http_system.hpp"
#include "ostrel-platform-windows/win/imaging_system.hpp"

namespace ostrel::platform {

inline constexpr std::string_view kSiteIconUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) KESTOVAN/1.3.2";
inline constexpr std::size_t kPageReadLimit = 524288;   // a longer page is cut here
inline constexpr std::size_t kIconReadLimit = 1048576;  // a longer icon is refused
inline constexpr std::size_t kReadChunk = 16384;

struct IconCandidate {
    std::uint32_t size = 0;  // pixels
    bool apple = false;      // an apple-touch icon
    std::string url;         // absolute
    bool operator==(const IconCandidate&) const = default;
};

enum class SiteIconErrorKind : std::uint8_t {
    InvalidAddress,  // the address does not parse
    NoHost,          // the address names no host to connect to
    NoPort,          // the address's port is neither given nor its scheme's default
    Http,            // HTTP could not be set up, or the request failed
};

namespace site_icon_error {
struct InvalidAddress {
    UrlError error;
    bool operator==(const InvalidAddress&) const = default;
};
struct NoHost {
    bool operator==(const NoHost&) const = default;
};
struct NoPort {
    bool operator==(const NoPort&) const = default;
};
struct Http {
    win::HttpError cause;  // the HTTP system's own text
    bool operator==(const Http&) const = default;
};
}  // namespace site_icon_error

// Why a download, or the whole fetch, failed: a variant of the cases whose kind is the variant index.
// The person never reads it; the platform reports the fetch as an unexpected failure with this cause.
struct SiteIconError
    : core::ErrorVariant<SiteIconErrorKind, site_icon_error::InvalidAddress, site_icon_error::NoHost,
                         site_icon_error::NoPort, site_icon_error::Http> {
    using ErrorVariant::ErrorVariant;

    // "relative address without a base", "no host", the HTTP system's text: for logs.
    std::string cause() const;

    bool operator==(const SiteIconError&) const = default;
};

// "Http(A connection with the server could not be established)": for test output.
void PrintTo(const SiteIconError& error, std::ostream* os);

template <class T>
using SiteIconResult = std::expected<T, SiteIconError>;

// The outcome of one download.
namespace fetch_result {
struct Fetched {
    std::vector<std::uint8_t> body;
    std::string final_url;  // the address after redirects
};
// A status other than 200, or a body over the limit when it was not to be cut.
struct Rejected {};
struct Failed {
    SiteIconError error;
};
}  // namespace fetch_result
using FetchResult = std::variant<fetch_result::Fetched, fetch_result::Rejected, fetch_result::Failed>;

// PNG bytes of at most `edge` (raised to 16, capped at 256) pixels a side, or nothing; fails with the
// cause when the address does not parse, HTTP cannot be set up, or the page cannot be requested.
struct SiteIconSystems {
    const win::HttpSystem& http;
    const win::ImagingSystem& imaging;
    const win::ComRuntime& com;
};

SiteIconResult<std::optional<engine::PngBytes>> fetch_site_icon(const SiteIconSystems& systems,
                                                                std::string_view address, std::uint32_t edge);

// One GET of `url`, reading at most `limit` bytes of body: past it the body is cut there when `cut`
// is set, and the download rejected otherwise.
FetchResult fetch_url(win::HttpSession& session, const Url& url, std::size_t limit, bool cut);

// An http or https address with a host that is not empty.
bool is_http_url(const Url& url);

// One token of a `sizes` attribute ("32x32", "16X48"): the larger number; nothing for "any",
// "16x16x16", "x32" and the like.
std::optional<std::uint32_t> parse_icon_size(std::string_view token);

// The text before the first "</head", any letter case; all of it when there is none.
std::string_view head_of(std::string_view page);

// The icons the link tags of `head` declare, in document order, their addresses joined to `base`.
std::vector<IconCandidate> collect_icon_candidates(std::string_view head, const Url& base);

// The addresses to download, in order: the "/apple-touch-icon.png" fallback joined in when no
// candidate is an apple-touch icon, larger icons first and apple-touch icons ahead at equal sizes,
// each address once, at most 4, then "/favicon.ico" unless it is among them.
std::vector<std::string> icon_addresses(std::vector<IconCandidate> candidates, const Url& base);

// The largest of the first 32 frames of an image, scaled down to fit `edge` and written as RGBA PNG;
// nothing when it does not decode or is over 4096 pixels on a side.
std::optional<engine::PngBytes> decode_icon(const SiteIconSystems& systems,
                                            std::span<const std::uint8_t> bytes, std::uint32_t edge);

}  // namespace ostrel::platform
