/*
 * Turns a web address into the PNG bytes of that site's icon. fetch_site_icon opens one HTTP
 * session and uses it for the page and then for the icons: fetch_url reads the page, the link tag
 * code turns its head into candidates, icon_addresses puts them in order, and each address goes
 * through fetch_url and decode_icon until one gives a PNG. Tags and attributes are read as views
 * into the page text, so that string has to outlive the scan; candidates and addresses own their
 * strings. A failed page request ends the operation, while a failed icon only moves it on.
 */
#include "ostrel-platform-windows/site_icon.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>

#include "ostrel-core/support/overloaded.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/ascii.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-platform-windows/apps.hpp"
#include "ostrel-platform-windows/png.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform {
namespace {

using namespace std::chrono_literals;
using core::ascii_lower;

// Set once on the session before the first request, so the page and the icons are all downloaded
// under the same limits.
constexpr win::HttpTimeouts kTimeouts{4000ms, 4000ms, 4000ms, 4000ms};
// The apple-touch fallback counts towards these four but "/favicon.ico" does not, so one call
// downloads at most five icons.
constexpr std::size_t kMostIconsFromPage = 4;
// Assumed when a link gives no usable `sizes`. At 180 an unsized apple-touch icon sorts ahead of a
// declared 32x32 icon, and at 16 an unsized plain one sorts behind it.
constexpr std::uint32_t kAppleDefaultSize = 180;
constexpr std::uint32_t kPlainDefaultSize = 16;
constexpr std::uint32_t kSmallestEdge = 16;
constexpr std::uint32_t kLargestEdge = 256;
// Bounds the work spent on an image file that holds a very large number of frames.
constexpr std::uint32_t kFramesExamined = 32;
constexpr std::uint32_t kLargestImageSide = 4096;
constexpr std::uint32_t kBytesPerPixel = 4;
// WINHTTP_OPTION_URL is read when its size, the NUL included, is 1 to 65536 bytes.
constexpr std::size_t kLongestFinalUrlBytes = 65536;

// ---- text ----

bool is_html_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// Where `needle` (lower-case ASCII, its first character one without case, such as "<") first occurs
// in `text` from `from` on, ASCII letter case ignored.
std::size_t find_ascii_ci(std::string_view text, std::string_view needle, std::size_t from) {
    // memchr compares this character exactly, which is why it must be one without case; only the
    // full comparison below ignores case.
    const char first = needle.front();
    // Holding this condition keeps the subtraction in the memchr length from wrapping. That length
    // is the number of places where the needle can still start: text of 10, needle of 5 and `from`
    // 2 leave 10 - 2 - 5 + 1 = 4.
    while (from + needle.size() <= text.size()) {
        const void* hit = std::memchr(text.data() + from, first, text.size() - from - needle.size() + 1);
        if (!hit) return std::string_view::npos;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        if (core::equals_ascii_ci(text.substr(at, needle.size()), needle)) return at;
        from = at + 1;
    }
    return std::string_view::npos;
}

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

// The parts are views into `text`, which must outlive them. Runs of spaces and spaces at either
// end give no empty parts.
std::vector<std::string_view> split_html_space(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_html_space(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !is_html_space(text[i])) ++i;
        if (i > start) parts.push_back(text.substr(start, i - start));
    }
    return parts;
}

std::string_view trim_html_space(std::string_view text) {
    while (!text.empty() && is_html_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_html_space(text.back())) text.remove_suffix(1);
    return text;
}

// Only the exact lower-case "&amp;" is decoded; other entities pass through as they are.
std::string replace_amp_entities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // The ampersand is already copied, so only "amp;" is skipped. What was decoded is not
        // looked at again: "&amp;amp;" becomes "&amp;", not "&".
        if (text.compare(i, 5, "&amp;") == 0) i += 4;
    }
    return out;
}

// The body as text: invalid UTF-8 becomes U+FFFD, one for each byte that does not fit.
std::string lossy_utf8(std::span<const std::uint8_t> bytes) {
    std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string out;
    out.reserve(rest.size());
    while (!rest.empty()) {
        const auto bad = core::find_invalid_utf8(rest);
        if (!bad) {
            out += rest;
            break;
        }
        out += rest.substr(0, *bad);
        core::append_utf8(out, 0xFFFD);
        // Dropping at least the one bad byte guarantees progress, and decoding resumes right after
        // it. A page cut in the middle of a character therefore ends in replacement characters
        // instead of failing.
        rest.remove_prefix(*bad + 1);
    }
    return out;
}

// ---- link tags ----

struct Attribute {
    std::string name;  // lower case
    // Points into the tag's text, letter case kept; empty when the attribute has no value.
    std::string_view value;
};

// The attributes of one tag's content, left to right; a name may come more than once.
std::vector<Attribute> read_attributes(std::string_view content) {
    std::vector<Attribute> attributes;
    std::size_t i = 0;
    const auto skip_space = [&] {
        while (i < content.size() && is_html_space(content[i])) ++i;
    };
    while (true) {
        while (i < content.size() && (is_html_space(content[i]) || content[i] == '/')) ++i;
        if (i >= content.size()) break;
        const std::size_t name_start = i;
        // A stray "=" gives an empty name here, but it is consumed below, so the outer loop still
        // moves forward.
        while (i < content.size() && !is_html_space(content[i]) && content[i] != '/' && content[i] != '=')
            ++i;
        Attribute attribute{lower_ascii(content.substr(name_start, i - name_start)), {}};
        skip_space();
        // Spaces are allowed on both sides of the "=". Without one, the position already stands at
        // the next attribute's name and the value stays empty.
        if (i < content.size() && content[i] == '=') {
            ++i;
            skip_space();
            if (i < content.size() && (content[i] == '"' || content[i] == '\'')) {
                const char quote = content[i++];
                // A quote that is never closed makes the value run to the end of the tag's
                // content.
                const std::size_t close = std::min(content.find(quote, i), content.size());
                attribute.value = content.substr(i, close - i);
                i = close == content.size() ? close : close + 1;
            } else {
                // An unquoted value ends only at a space, so the slashes in href=/a.png belong to
                // it.
                const std::size_t start = i;
                while (i < content.size() && !is_html_space(content[i])) ++i;
                attribute.value = content.substr(start, i - start);
            }
        }
        attributes.push_back(std::move(attribute));
    }
    return attributes;
}

// When a name is repeated the first one counts. The pointer leads into `attributes` and is good
// only while that vector is unchanged.
const Attribute* first_named(const std::vector<Attribute>& attributes, std::string_view name) {
    auto it = std::ranges::find(attributes, name, &Attribute::name);
    return it == attributes.end() ? nullptr : &*it;
}

std::optional<IconCandidate> candidate_of(const std::vector<Attribute>& attributes, const Url& base) {
    IconCandidate candidate;
    const Attribute* rel = first_named(attributes, "rel");
    // `rels` holds views into this string, so it has to stay a named local.
    const std::string rel_text = rel ? lower_ascii(rel->value) : std::string();
    const auto rels = split_html_space(rel_text);
    // The prefix test also takes names such as "apple-touch-icon-precomposed". It comes before the
    // plain test so that a link carrying both kinds counts as an apple-touch icon.
    if (std::ranges::any_of(rels, [](std::string_view r) { return r.starts_with("apple-touch-icon"); })) {
        candidate.apple = true;
        candidate.size = kAppleDefaultSize;
    } else if (std::ranges::find(rels, std::string_view("icon")) != rels.end()) {
        // The whole word must match: "shortcut icon" qualifies, "mask-icon" and "icons" do not.
        candidate.size = kPlainDefaultSize;
    } else {
        return std::nullopt;
    }

    const Attribute* href = first_named(attributes, "href");
    if (!href) return std::nullopt;
    const std::string reference = replace_amp_entities(trim_html_space(href->value));
    if (const Attribute* type = first_named(attributes, "type");
        type && lower_ascii(type->value).find("svg") != std::string::npos)
        return std::nullopt;
    // The suffix is tested on the path without its query, so "/B.SVG?v=2" is refused too. The
    // scheme test drops links such as data: addresses, which cannot be downloaded here.
    auto joined = parse_url(reference, &base);
    if (!joined || !is_http_url(*joined) || lower_ascii(joined->path_text()).ends_with(".svg"))
        return std::nullopt;
    candidate.url = joined->href();

    if (const Attribute* sizes = first_named(attributes, "sizes")) {
        // Stays empty when no token parses, as with "any", and then the default size chosen above
        // is kept. "16x16 48x48" gives 48.
        std::optional<std::uint32_t> largest;
        for (auto token : split_html_space(sizes->value))
            if (auto size = parse_icon_size(token)) largest = std::max(largest.value_or(0), *size);
        if (largest) candidate.size = *largest;
    }
    return candidate;
}

// Takes decimal digits with at most one leading "+"; empty text, any other character or a number
// above 4294967295 gives nothing.
std::optional<std::uint32_t> parse_u32(std::string_view digits) {
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    // The check after each digit keeps the value within 32 bits before the next step, so
    // multiplying by ten cannot overflow 64 bits however long the text is.
    std::uint64_t value = 0;
    for (char c : digits) {
        if (!core::is_ascii_digit(c)) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// ---- downloads ----

std::optional<std::uint16_t> port_of(const Url& url) {
    if (url.port) return url.port;
    if (url.scheme == "http") return 80;
    if (url.scheme == "https") return 443;
    return std::nullopt;
}

std::string final_url_of(const win::HttpRequest& request, const Url& url) {
    auto text = request.url();
    // The size in bytes counts two for each UTF-16 unit and the NUL, so 32767 units is the longest
    // that fits: (32767 + 1) * 2 = 65536. A longer or unreadable address falls back to the one
    // requested.
    if (text && (text->size() + 1) * 2 <= kLongestFinalUrlBytes) return from_utf16(*text);
    return url.href();
}

// ---- decoding ----

struct ChosenFrame {
    std::shared_ptr<const win::BitmapSource> frame;
    win::ImageSize size;
};

// The frame with the largest area among the first 32; the earlier one of equal areas.
std::optional<ChosenFrame> largest_frame(const win::BitmapDecoder& decoder) {
    auto count = decoder.frame_count();
    if (!count) return std::nullopt;
    std::optional<ChosenFrame> chosen;
    for (std::uint32_t i = 0; i < std::min(*count, kFramesExamined); ++i) {
        auto frame = decoder.frame(i);
        // A frame that cannot be read is passed over, so one damaged frame does not lose the
        // others.
        if (!frame) continue;
        auto size = (*frame)->size();
        if (!size) continue;
        // The product is taken in 64 bits; 65536 x 65536 would wrap to 0 in 32 bits and lose to
        // any small frame.
        const auto area = [](win::ImageSize s) { return std::uint64_t{s.width} * s.height; };
        if (!chosen || area(*size) > area(chosen->size)) chosen = ChosenFrame{std::move(*frame), *size};
    }
    return chosen;
}

// A thin image must not vanish: a side of 1 at factor 0.256 rounds to 0 and is raised to 1.
std::uint32_t scaled_side(std::uint32_t side, double factor) {
    return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(side * factor)));
}

}  // namespace

bool is_http_url(const Url& url) {
    return (url.scheme == "http" || url.scheme == "https") && url.host && !url.host->empty();
}

std::optional<std::uint32_t> parse_icon_size(std::string_view token) {
    const std::string lower = lower_ascii(token);
    const std::size_t x = lower.find('x');
    if (x == std::string::npos || x == 0) return std::nullopt;
    auto width = parse_u32(std::string_view(lower).substr(0, x));
    // Everything after the first "x" must be a number, which is what rejects "16x16x16": its rest,
    // "16x16", does not parse.
    auto height = parse_u32(std::string_view(lower).substr(x + 1));
    if (!width || !height) return std::nullopt;
    return std::max(*width, *height);
}

std::string_view head_of(std::string_view page) {
    const std::size_t end = find_ascii_ci(page, "</head", 0);
    return end == std::string_view::npos ? page : page.substr(0, end);
}

std::vector<IconCandidate> collect_icon_candidates(std::string_view head, const Url& base) {
    constexpr std::string_view kLinkTag = "<link";
    std::vector<IconCandidate> candidates;
    std::size_t from = 0;
    while (true) {
        const std::size_t tag = find_ascii_ci(head, kLinkTag, from);
        if (tag == std::string_view::npos) break;
        const std::size_t start = tag + kLinkTag.size();
        // Without a ">" the tag runs to the end of the text, so a tag cut off by the page limit is
        // still read as far as it goes.
        const std::size_t end = std::min(head.find('>', start), head.size());
        if (auto candidate = candidate_of(read_attributes(head.substr(start, end - start)), base))
            candidates.push_back(std::move(*candidate));
        from = end;
    }
    return candidates;
}

std::vector<std::string> icon_addresses(std::vector<IconCandidate> candidates, const Url& base) {
    // Added before sorting, so the fallback takes its place by its size of 180: behind a declared
    // 192-pixel icon, ahead of a 64-pixel one.
    if (std::ranges::none_of(candidates, &IconCandidate::apple))
        if (auto fallback = parse_url("/apple-touch-icon.png", &base))
            candidates.push_back({kAppleDefaultSize, true, fallback->href()});
    // The stable sort leaves candidates of equal size and kind in document order.
    std::ranges::stable_sort(candidates, [](const IconCandidate& a, const IconCandidate& b) {
        if (a.size != b.size) return a.size > b.size;
        return a.apple && !b.apple;
    });
    std::vector<std::string> addresses;
    for (const auto& candidate : candidates) {
        // The limit counts distinct addresses rather than candidates, so repeated links do not use
        // up places.
        if (addresses.size() == kMostIconsFromPage) break;
        if (std::ranges::find(addresses, candidate.url) == addresses.end())
            addresses.push_back(candidate.url);
    }
    // The leading slash makes this the favicon at the root of the host, whatever the path of the
    // page.
    if (auto favicon = parse_url("/favicon.ico", &base))
        if (std::ranges::find(addresses, favicon->href()) == addresses.end())
            addresses.push_back(favicon->href());
    return addresses;
}

FetchResult fetch_url(win::HttpSession& session, const Url& url, std::size_t limit, bool cut) {
    using fetch_result::Failed;
    using site_icon_error::Http;
    if (!url.host) return Failed{site_icon_error::NoHost{}};
    const auto port = port_of(url);
    if (!port) return Failed{site_icon_error::NoPort{}};
    std::string object = url.path_text();
    if (url.query) object += "?" + *url.query;

    auto connection = session.connect(to_utf16(*url.host), *port);
    if (!connection) return Failed{Http{connection.error()}};
    auto request = (*connection)->open_request(u"GET", to_utf16(object), url.scheme == "https");
    if (!request) return Failed{Http{request.error()}};
    // The calls below have to keep this order: the status can be read only after the response has
    // arrived, and the response only after sending.
    win::HttpRequest& r = **request;
    if (auto sent = r.send(); !sent) return Failed{Http{sent.error()}};
    if (auto received = r.receive_response(); !received) return Failed{Http{received.error()}};
    auto status = r.status_code();
    if (!status) return Failed{Http{status.error()}};
    constexpr std::uint32_t kOk = 200;
    if (*status != kOk) return fetch_result::Rejected{};

    // The limit holds while reading: the body never grows past it by more than one chunk.
    std::vector<std::uint8_t> body;
    while (true) {
        const std::size_t had = body.size();
        // Each round grows the body by one chunk, reads into the new tail and then shrinks it to
        // what arrived.
        body.resize(had + kReadChunk);
        auto read = r.read_data(std::span(body).subspan(had));
        if (!read) return Failed{Http{read.error()}};
        body.resize(had + std::min(*read, kReadChunk));
        if (*read == 0) break;
        // A body of exactly `limit` bytes passes. With the icon limit of 1048576, 64 full chunks
        // are still accepted and one more byte is not.
        if (body.size() > limit) {
            if (!cut) return fetch_result::Rejected{};
            body.resize(limit);
            break;
        }
    }
    // The final address is asked for while the request is still open and after the response, when
    // any redirects have been followed.
    return fetch_result::Fetched{std::move(body), final_url_of(r, url)};
}

std::optional<engine::PngBytes> decode_icon(const SiteIconSystems& systems,
                                            std::span<const std::uint8_t> bytes, std::uint32_t edge) {
    // Comes before the first imaging call because Windows' imaging components are COM objects.
    com_init_once(systems.com);
    const win::ImagingSystem& imaging = systems.imaging;
    auto decoder = imaging.create_decoder(bytes);
    if (!decoder) return std::nullopt;
    auto chosen = largest_frame(**decoder);
    if (!chosen) return std::nullopt;
    const auto [width, height] = chosen->size;
    // Rejecting empty sides here also keeps the division below from dividing by zero.
    if (width < 1 || height < 1 || width > kLargestImageSide || height > kLargestImageSide)
        return std::nullopt;

    // Icons are only ever made smaller.
    const double factor = std::min(1.0, static_cast<double>(edge) / std::max(width, height));
    const win::ImageSize target{scaled_side(width, factor), scaled_side(height, factor)};
    std::shared_ptr<const win::BitmapSource> source = chosen->frame;
    if (target != chosen->size) {
        auto scaled = imaging.create_scaler(source, target, win::Interpolation::Fant);
        if (!scaled) return std::nullopt;
        source = std::move(*scaled);
    }
    auto rgba = imaging.convert_to_rgba(source);
    if (!rgba) return std::nullopt;
    // Rows are packed without padding, which the encoder relies on since it is given no stride. A
    // 256-pixel row takes 1024 bytes.
    const std::uint32_t stride = target.width * kBytesPerPixel;
    std::vector<std::uint8_t> pixels(std::size_t{stride} * target.height);
    if (!(*rgba)->copy_pixels(stride, pixels)) return std::nullopt;
    return encode_png_rgba(target.width, target.height, pixels);
}

std::string SiteIconError::cause() const {
    // The visitor names each case, so a new one in the variant does not compile until it has its
    // text here.
    return std::visit(
        core::Overloaded{
            [](const site_icon_error::InvalidAddress& e) { return std::string(e.error.reason()); },
            [](const site_icon_error::NoHost&) { return std::string("no host"); },
            [](const site_icon_error::NoPort&) { return std::string("no port"); },
            [](const site_icon_error::Http& e) { return e.cause; },
        },
        value);
}

void PrintTo(const SiteIconError& error, std::ostream* os) {
    // Indexed by the variant's index, so the names must stand in the order of its cases. A name
    // left out would still compile and print as empty.
    constexpr std::array<std::string_view, std::variant_size_v<SiteIconError::Variant>> kNames{
        "InvalidAddress", "NoHost", "NoPort", "Http"};
    *os << kNames[error.value.index()] << "(" << error.cause() << ")";
}

SiteIconResult<std::optional<engine::PngBytes>> fetch_site_icon(const SiteIconSystems& systems,
                                                                std::string_view address,
                                                                std::uint32_t edge) {
    const auto invalid = [](UrlError e) {
        return SiteIconError(site_icon_error::InvalidAddress{std::move(e)});
    };
    const auto http = [](win::HttpError cause) {
        return SiteIconError(site_icon_error::Http{std::move(cause)});
    };
    OSTREL_TRY_MAP(url, invalid, parse_url(address));
    // A well-formed address of another scheme, such as ftp, is no error: it simply has no icon to
    // fetch.
    if (!is_http_url(url)) return std::nullopt;

    OSTREL_TRY_MAP(session, http, systems.http.open(to_utf16(kSiteIconUserAgent), win::HttpProxy::Automatic));
    OSTREL_TRY_MAP_VOID(http, session->set_timeouts(kTimeouts));

    std::string page;
    Url base = url;
    // The page is cut instead of refused because its head comes first. When the answer is
    // Rejected, `page` stays empty and `base` stays the requested address, so only the two
    // well-known addresses are tried.
    FetchResult page_result = fetch_url(*session, url, kPageReadLimit, true);
    if (auto* failed = std::get_if<fetch_result::Failed>(&page_result))
        return std::unexpected(std::move(failed->error));
    if (auto* fetched = std::get_if<fetch_result::Fetched>(&page_result)) {
        page = lossy_utf8(fetched->body);
        // Relative links belong to the address the page was finally served from; if that does not
        // parse, the requested address remains the base.
        if (auto final_url = parse_url(fetched->final_url)) base = std::move(*final_url);
    }

    const std::uint32_t target = std::clamp(edge, kSmallestEdge, kLargestEdge);
    for (const auto& address_text : icon_addresses(collect_icon_candidates(head_of(page), base), base)) {
        auto icon_url = parse_url(address_text);
        if (!icon_url) continue;
        // An icon is refused instead of cut, since part of an image is of no use.
        auto icon = fetch_url(*session, *icon_url, kIconReadLimit, false);
        auto* fetched = std::get_if<fetch_result::Fetched>(&icon);
        if (!fetched) continue;
        // Returning at the first success means the addresses after it are never requested.
        if (auto png = decode_icon(systems, fetched->body, target)) return png;
    }
    return std::nullopt;
}

}  // namespace ostrel::platform
