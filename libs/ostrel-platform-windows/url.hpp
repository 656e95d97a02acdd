#pragma once
// Web addresses parsed and joined as browsers do (the WHATWG URL rules): a relative reference is
// resolved against a base, special schemes (http, https, ws, wss, ftp, file) get their hosts
// normalised (lower case, international names in their ASCII form, IPv4 and IPv6 numbers written out)
// and their default port dropped, and what a URL may not hold literally is percent-encoded. A failure
// is one of the cases of UrlError, each with a short English reason written to logs.
#include <cstdint>
#include <expected>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ostrel-core/support/error_variant.hpp"

namespace ostrel::platform {

enum class UrlErrorKind : std::uint8_t {
    RelativeWithoutBase,
    CredentialsWithoutHost,
    MissingHost,
    PortOutOfRange,
    InvalidPort,
    UnclosedIpv6,
    InvalidIpv6,
    TooManyIpv4Parts,
    InvalidIpv4,
    Ipv4PartOutOfRange,
    Ipv4OutOfRange,
    ForbiddenHostCodePoint,
    ForbiddenDomainCodePoint,
    EmptyHost,
    InvalidInternationalDomain,       // the domain does not map to ASCII
    InternationalDomainsUnavailable,  // the system could not set up the mapping at all
};

namespace url_error {
struct RelativeWithoutBase {
    bool operator==(const RelativeWithoutBase&) const = default;
};
struct CredentialsWithoutHost {
    bool operator==(const CredentialsWithoutHost&) const = default;
};
struct MissingHost {
    bool operator==(const MissingHost&) const = default;
};
struct PortOutOfRange {
    bool operator==(const PortOutOfRange&) const = default;
};
struct InvalidPort {
    bool operator==(const InvalidPort&) const = default;
};
struct UnclosedIpv6 {
    bool operator==(const UnclosedIpv6&) const = default;
};
struct InvalidIpv6 {
    bool operator==(const InvalidIpv6&) const = default;
};
struct TooManyIpv4Parts {
    bool operator==(const TooManyIpv4Parts&) const = default;
};
struct InvalidIpv4 {
    bool operator==(const InvalidIpv4&) const = default;
};
struct Ipv4PartOutOfRange {
    bool operator==(const Ipv4PartOutOfRange&) const = default;
};
struct Ipv4OutOfRange {
    bool operator==(const Ipv4OutOfRange&) const = default;
};
struct ForbiddenHostCodePoint {
    bool operator==(const ForbiddenHostCodePoint&) const = default;
};
struct ForbiddenDomainCodePoint {
    bool operator==(const ForbiddenDomainCodePoint&) const = default;
};
struct EmptyHost {
    bool operator==(const EmptyHost&) const = default;
};
struct InvalidInternationalDomain {
    bool operator==(const InvalidInternationalDomain&) const = default;
};
struct InternationalDomainsUnavailable {
    bool operator==(const InternationalDomainsUnavailable&) const = default;
};
}  // namespace url_error

// Why an address did not parse: a variant of the cases whose kind is the variant index. No case is
// shown to the person; the reason goes to logs.
struct UrlError
    : core::ErrorVariant<UrlErrorKind, url_error::RelativeWithoutBase, url_error::CredentialsWithoutHost,
                         url_error::MissingHost, url_error::PortOutOfRange, url_error::InvalidPort,
                         url_error::UnclosedIpv6, url_error::InvalidIpv6, url_error::TooManyIpv4Parts,
                         url_error::InvalidIpv4, url_error::Ipv4PartOutOfRange, url_error::Ipv4OutOfRange,
                         url_error::ForbiddenHostCodePoint, url_error::ForbiddenDomainCodePoint,
                         url_error::EmptyHost, url_error::InvalidInternationalDomain,
                         url_error::InternationalDomainsUnavailable> {
    using ErrorVariant::ErrorVariant;

    // "relative address without a base": the case's reason, for logs.
    std::string_view reason() const;

    bool operator==(const UrlError&) const = default;
};

// "RelativeWithoutBase(relative address without a base)": for test output.
void PrintTo(const UrlError& error, std::ostream* os);

template <class T>
using UrlResult = std::expected<T, UrlError>;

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

UrlResult<Url> parse_url(std::string_view input, const Url* base = nullptr);

}  // namespace ostrel::platform
