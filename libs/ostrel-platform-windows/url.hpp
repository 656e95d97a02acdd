#pragma once
// Web addresses parsed and joined as browsers do (the WHATWG URL rules): a relative reference is
// resolved against a base, special schemes (http, https, ws, wss, ftp, file) get their hosts
// normalised (lower case, international names in their ASCII form, IPv4 and IPv6 numbers written out)
// and their default port dropped, and what a URL may not hold literally is percent-encoded. Failures
// carry a short reason, written to logs.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::platform {

struct Url {
    std::string scheme;  // lower case, without the colon
    std::string username;
    std::string password;
    std::optional<std::string> host;         // as written out: a domain, a dotted IPv4 or a bracketed IPv6
    std::optional<std::uint16_t> port;       // none when absent or the scheme's default
    std::vector<std::string> path;           // the segments of a hierarchical path
    std::optional<std::string> opaque_path;  // the path of "mailto:a@b", "data:…" and the like
    std::optional<std::string> query;        // without the "?"
    std::optional<std::string> fragment;     // without the "#"

    bool special() const;
    // "/a/b" for a hierarchical path, the opaque path as it is.
    std::string path_text() const;
    std::string href() const;
};

// 80 for http and ws, 443 for https and wss, 21 for ftp.
std::optional<std::uint16_t> default_port(std::string_view scheme);

std::expected<Url, std::string> parse_url(std::string_view input, const Url* base = nullptr);

}  // namespace ostrel::platform
