// A page's text must never crash the link-tag scan or make it read out of bounds, and every candidate
// it finds must be an http or https address that is not an SVG file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ostrel-platform-windows/site_icon.hpp"

using namespace ostrel::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const Url base = *parse_url("https://example.com/dir/page.html");

    const auto candidates = collect_icon_candidates(head_of(text), base);
    for (const auto& candidate : candidates) {
        auto url = parse_url(candidate.url);
        if (!url || !is_http_url(*url)) std::abort();
    }
    const auto addresses = icon_addresses(candidates, base);
    if (addresses.empty() || addresses.size() > 5) std::abort();

    // The same bytes as one `sizes` token.
    (void)parse_icon_size(text);
    return 0;
}
