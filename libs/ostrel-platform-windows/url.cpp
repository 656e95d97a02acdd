/*
 * Parses an address into a `Url` with the state machine of the WHATWG URL Standard, and writes a
 * `Url` back as text. `parse_url` cleans the input and runs a `Parser` once; its states fill in
 * scheme, authority, path, query and fragment in that order, and a relative address takes what it
 * lacks from the base. Hosts go through `parse_host`, which brings names, IPv4 and IPv6 addresses
 * into one written form. The parser stores its parts already encoded, so `href` just joins them.
 * The first failure ends the parse with a `UrlError`, whose texts are looked up by variant index.
 */
#include "ostrel-platform-windows/url.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <ostream>

#include "internal/national_text.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/ascii.hpp"

namespace ostrel::platform {
namespace {

using core::ascii_lower;
using core::is_ascii_digit;
using core::is_ascii_letter;

// ---- percent-encoding ----

enum class EncodeSet { C0Control, Fragment, Query, SpecialQuery, Path, Userinfo };

// Whether a byte has to be written as %XX. Path contains Query and Userinfo contains Path, so each
// test adds just what the narrower set lacks; Fragment stands apart, as it encodes the backtick
// but not "#". "%" is in none of the sets, so an escape already in the input, such as "%20", is
// not encoded a second time.
bool in_set(unsigned char c, EncodeSet set) {
    if (c < 0x20 || c > 0x7E) return true;
    if (set == EncodeSet::C0Control) return false;
    const auto any = [c](std::string_view chars) {
        return chars.find(static_cast<char>(c)) != std::string_view::npos;
    };
    if (set == EncodeSet::Fragment) return any(" \"<>`");
    if (any(" \"#<>")) return true;
    if (set == EncodeSet::Query) return false;
    if (set == EncodeSet::SpecialQuery) return c == '\'';
    if (any("?^`{}")) return true;
    if (set == EncodeSet::Path) return false;
    return any("/:;=@[\\]|");
}

void append_encoded(std::string& out, unsigned char c, EncodeSet set) {
    if (!in_set(c, set)) {
        out += static_cast<char>(c);
        return;
    }
    // Works on bytes, so a character beyond ASCII gives one escape for each byte of its UTF-8
    // form: "é" becomes "%C3%A9".
    out += fmt::format("%{:02X}", c);
}

// The value of a hexadecimal digit in either case, or -1. The IPv4 code uses it for every radix
// and compares the result with the radix itself.
int hex_value(char c) {
    if (is_ascii_digit(c)) return c - '0';
    const char l = ascii_lower(c);
    if (l >= 'a' && l <= 'f') return l - 'a' + 10;
    return -1;
}

std::string percent_decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%" without two hexadecimal digits after it, as in "%4" or "%zz", stays as it is.
        // Decoding is a single pass: "%2541" becomes "%41", not "A".
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
            hex_value(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// ---- hosts ----

bool forbidden_host_code_point(unsigned char c) {
    return c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '#' || c == '/' || c == ':' ||
           c == '<' || c == '>' || c == '?' || c == '@' || c == '[' || c == '\\' || c == ']' || c == '^' ||
           c == '|';
}

// Applied after percent-decoding, so a "%" still present here is part of the name itself and is
// refused, as are the control characters.
bool forbidden_domain_code_point(unsigned char c) {
    return forbidden_host_code_point(c) || c < 0x20 || c == '%' || c == 0x7F;
}

// An IPv4 part: decimal, octal after a leading 0, hexadecimal after 0x.
std::optional<std::uint64_t> ipv4_number(std::string_view part) {
    // An empty part is an error and not a zero, so "1..2" is refused.
    if (part.empty()) return std::nullopt;
    int radix = 10;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        part.remove_prefix(2);
        radix = 16;
    } else if (part.size() >= 2 && part[0] == '0') {
        part.remove_prefix(1);
        radix = 8;
    }
    // A bare "0x" is what arrives here empty, and it counts as zero; a lone "0" was read as
    // decimal above.
    if (part.empty()) return 0;
    std::uint64_t value = 0;
    for (char c : part) {
        const int digit = hex_value(c);
        if (digit < 0 || digit >= radix) return std::nullopt;
        value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
        // The cap also keeps the next round from overflowing, since a 40-bit value times 16 fits
        // easily in 64 bits.
        if (value > 0xFFFFFFFFFFull) value = 0xFFFFFFFFFFull;  // far past any valid address; stays too large
    }
    return value;
}

// Gives at least one part, which lets callers use `parts.back()` unchecked: an empty text yields
// one empty part, and a trailing dot yields an empty last part. The parts are views into `text`,
// so it must outlive them.
std::vector<std::string_view> split_dots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '.') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

// Decides whether a host must be an IPv4 address, by its last label alone; one trailing dot is
// ignored.
bool ends_in_a_number(std::string_view domain) {
    auto parts = split_dots(domain);
    if (parts.back().empty()) {
        if (parts.size() == 1) return false;
        parts.pop_back();
    }
    const std::string_view last = parts.back();
    if (!last.empty() && std::all_of(last.begin(), last.end(), is_ascii_digit)) return true;
    return ipv4_number(last).has_value();
}

UrlResult<std::string> parse_ipv4(std::string_view domain) {
    auto parts = split_dots(domain);
    if (parts.back().empty() && parts.size() > 1) parts.pop_back();
    if (parts.size() > 4) return std::unexpected(UrlError(url_error::TooManyIpv4Parts{}));
    std::vector<std::uint64_t> numbers;
    for (auto part : parts) {
        auto n = ipv4_number(part);
        if (!n) return std::unexpected(UrlError(url_error::InvalidIpv4{}));
        numbers.push_back(*n);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        if (numbers[i] > 255) return std::unexpected(UrlError(url_error::Ipv4PartOutOfRange{}));
    // The last number fills all the bytes the earlier ones leave over, so with n numbers it must
    // be below 256^(5 - n). There are one to four numbers here, which keeps the shift between 8
    // and 32 bits.
    const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
    if (numbers.back() >= limit) return std::unexpected(UrlError(url_error::Ipv4OutOfRange{}));
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
    return fmt::format("{}.{}.{}.{}", (address >> 24) & 0xFF, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                       address & 0xFF);
}

// Takes the text between the brackets and returns the address in its shortest form with the
// brackets put back. The first half fills eight 16-bit pieces, the second writes them out.
UrlResult<std::string> parse_ipv6(std::string_view input) {
    const auto fail = [] { return std::unexpected(UrlError(url_error::InvalidIpv6{})); };
    std::array<std::uint16_t, 8> pieces{};
    std::size_t piece = 0;
    // The index of the first piece after "::", once one has been seen; a second "::" is an error.
    std::optional<std::size_t> compress;
    std::size_t i = 0;
    // Reads as a zero character past the end, so the look-ahead below needs no bounds checks.
    const auto at = [&](std::size_t k) { return k < input.size() ? input[k] : '\0'; };
    if (at(0) == ':') {
        if (at(1) != ':') return fail();
        i = 2;
        // "::" stands for at least one zero piece, so one piece is counted for it and the next one
        // is where the part after it begins.
        compress = ++piece;
    }
    while (i < input.size()) {
        if (piece == 8) return fail();
        // The colon that ends a piece is consumed together with that piece, so a colon found here
        // is the second one of a "::".
        if (input[i] == ':') {
            if (compress) return fail();
            ++i;
            compress = ++piece;
            continue;
        }
        std::uint32_t value = 0;
        std::size_t length = 0;
        while (length < 4 && i < input.size() && hex_value(input[i]) >= 0) {
            value = value * 16 + static_cast<std::uint32_t>(hex_value(input[i]));
            ++i;
            ++length;
        }
        if (at(i) == '.') {
            if (length == 0) return fail();
            // The digits before the dot were read as hexadecimal, so they are read again as
            // decimal. The dotted tail fills two pieces, which is why it may start at piece 6 at
            // the latest.
            i -= length;
            if (piece > 6) return fail();
            std::size_t seen = 0;
            while (i < input.size()) {
                std::optional<std::uint32_t> part;
                if (seen > 0) {
                    if (input[i] == '.' && seen < 4)
                        ++i;
                    else
                        return fail();
                }
                if (!is_ascii_digit(at(i))) return fail();
                while (is_ascii_digit(at(i))) {
                    const std::uint32_t digit = static_cast<std::uint32_t>(input[i] - '0');
                    if (!part)
                        part = digit;
                    else if (*part == 0)
                        return fail();
                    else
                        part = *part * 10 + digit;
                    if (*part > 255) return fail();
                    ++i;
                }
                // Two decimal parts share one piece: 192 and 168 give 192 * 0x100 + 168 = 0xC0A8.
                // The index moves on after the second and the fourth part.
                pieces[piece] = static_cast<std::uint16_t>(pieces[piece] * 0x100 + *part);
                ++seen;
                if (seen == 2 || seen == 4) ++piece;
            }
            if (seen != 4) return fail();
            break;
        }
        if (at(i) == ':') {
            ++i;
            // A single colon may not end the address. "1::" gets past this, as its second colon is
            // still to come.
            if (i == input.size()) return fail();
        } else if (i < input.size()) {
            return fail();
        }
        pieces[piece++] = static_cast<std::uint16_t>(value);
    }
    if (compress) {
        // Moves the pieces after "::" to the end and leaves the zeros in between. For "1::2" the
        // pieces are 1, 0, 2 with `compress` at 2, so one swap exchanges pieces 2 and 7.
        std::size_t swaps = piece - *compress;
        piece = 7;
        while (piece != 0 && swaps > 0) {
            std::swap(pieces[piece], pieces[*compress + swaps - 1]);
            --piece;
            --swaps;
        }
    } else if (piece != 8) {
        return fail();
    }

    // The longest run of two or more zero pieces (the first of equals) is written as "::".
    std::optional<std::size_t> run_start;
    // Starting at one leaves out a lone zero, and the strict comparison below keeps the first of
    // two equal runs.
    std::size_t run_length = 1;
    for (std::size_t k = 0; k < 8;) {
        std::size_t end = k;
        while (end < 8 && pieces[end] == 0) ++end;
        if (end - k > run_length) {
            run_start = k;
            run_length = end - k;
        }
        // Goes on behind the run, or one piece further when there was none, so the loop always
        // advances.
        k = end == k ? k + 1 : end;
    }
    std::string out = "[";
    bool ignore_zero = false;
    for (std::size_t k = 0; k < 8; ++k) {
        if (ignore_zero && pieces[k] == 0) continue;
        ignore_zero = false;
        if (run_start == k) {
            // The piece before the run has already written its own colon, so one more completes
            // the "::"; at the start of the address both are needed.
            out += k == 0 ? "::" : ":";
            ignore_zero = true;
            continue;
        }
        out += fmt::format("{:x}", pieces[k]);
        if (k != 7) out += ':';
    }
    return out + "]";
}

// UTS 46 processing as browsers apply it: non-transitional, no STD3 rules, no length or hyphen checks.
UrlResult<std::string> domain_to_ascii(const std::string& domain) {
    const bool plain = std::all_of(domain.begin(), domain.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (plain) {
        std::string lower;
        for (char c : domain) lower += ascii_lower(c);
        bool punycode = false;
        // A label that is already punycode has to go through the full conversion even though it is
        // ASCII. The check runs on the lower-cased text, so "XN--" is found too.
        for (auto label : split_dots(lower)) punycode |= label.starts_with("xn--");
        if (!punycode) return lower;
    }
    return international_domain_to_ascii(domain);
}

// Chooses among three kinds of host: brackets hold an IPv6 address, a scheme that is not special
// keeps its host nearly as written, and a special one has a domain name or an IPv4 address.
UrlResult<std::string> parse_host(std::string_view input, bool special) {
    if (input.starts_with('[')) {
        if (!input.ends_with(']') || input.size() < 2)
            return std::unexpected(UrlError(url_error::UnclosedIpv6{}));
        return parse_ipv6(input.substr(1, input.size() - 2));
    }
    if (!special) {
        std::string out;
        for (char c : input) {
            if (c != '%' && forbidden_host_code_point(static_cast<unsigned char>(c)))
                return std::unexpected(UrlError(url_error::ForbiddenHostCodePoint{}));
            // Neither lower-cased nor decoded: "Foo%41" stays as it is, and just control
            // characters and bytes beyond ASCII are escaped.
            append_encoded(out, static_cast<unsigned char>(c), EncodeSet::C0Control);
        }
        return out;
    }
    // Decoding comes before the checks because it can bring in characters a host may not contain:
    // "a%2Fb" becomes "a/b" and is refused below.
    OSTREL_TRY(ascii, domain_to_ascii(percent_decode(input)));
    if (ascii.empty()) return std::unexpected(UrlError(url_error::EmptyHost{}));
    for (char c : ascii)
        if (forbidden_domain_code_point(static_cast<unsigned char>(c)))
            return std::unexpected(UrlError(url_error::ForbiddenDomainCodePoint{}));
    // Once the last label is a number there is no way back to a name, so "foo.1" is an invalid
    // IPv4 address.
    if (ends_in_a_number(ascii)) return parse_ipv4(ascii);
    return ascii;
}

// ---- the parser ----

bool is_special_scheme(std::string_view scheme) {
    // Compared exactly, because the parser lower-cases a scheme while reading it. In these schemes
    // a backslash counts as a slash in the authority and the path, and all but "file" need a host
    // that is not empty.
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
           scheme == "file";
}

// The escaped spelling counts as a dot as well; otherwise "%2e%2e" would stay in the path as an
// ordinary segment.
bool is_single_dot(std::string_view s) { return s == "." || core::equals_ascii_ci(s, "%2e"); }
bool is_double_dot(std::string_view s) {
    return s == ".." || core::equals_ascii_ci(s, ".%2e") || core::equals_ascii_ci(s, "%2e.") ||
           core::equals_ascii_ci(s, "%2e%2e");
}

// Accepts "C|" as well as "C:"; `end_segment` turns the bar into a colon.
bool is_windows_drive_letter(std::string_view s) {
    return s.size() == 2 && is_ascii_letter(s[0]) && (s[1] == ':' || s[1] == '|');
}

// What the parser expects at the current position. A state either uses the byte there or steps
// back, so that the state it hands over to sees the same byte.
enum class State {
    SchemeStart,
    Scheme,
    NoScheme,
    SpecialRelativeOrAuthority,
    PathOrAuthority,
    Relative,
    RelativeSlash,
    SpecialAuthoritySlashes,
    SpecialAuthorityIgnoreSlashes,
    Authority,
    Host,
    Port,
    File,
    FileSlash,
    FileHost,
    PathStart,
    Path,
    OpaquePath,
    Query,
    Fragment,
};

// Holds one parse and is good for one `run`, which moves the result out. `base_` may be null and
// is not copied, so the base has to outlive the parser.
class Parser {
public:
    Parser(std::string input, const Url* base) : input_(std::move(input)), base_(base) {}

    UrlResult<Url> run() {
        // The end of the input is a position of its own, which a state may hand on to the next one.
        const auto end = static_cast<std::ptrdiff_t>(input_.size());
        // The pointer is signed because states move it back to reach a position again, down to -1
        // for the very start; the increment here then lands on the position wanted. The loop ends
        // when a state takes the end of the input without stepping back.
        for (pointer_ = 0; pointer_ <= end; ++pointer_) {
            const bool eof = pointer_ == end;
            const char c = eof ? '\0' : input_[static_cast<std::size_t>(pointer_)];
            if (auto failed = step(c, eof)) return std::unexpected(std::move(*failed));
        }
        return std::move(url_);
    }

private:
    // The input after the current byte. At the end position `next` is one past the size, hence the
    // check before `substr`.
    std::string_view remaining() const {
        const auto next = static_cast<std::size_t>(pointer_ + 1);
        return next <= input_.size() ? std::string_view(input_).substr(next) : std::string_view();
    }
    bool special() const { return is_special_scheme(url_.scheme); }
    void shorten_path() {
        if (url_.scheme == "file" && url_.path.size() == 1 && is_windows_drive_letter(url_.path[0]) &&
            url_.path[0][1] == ':')
            return;
        if (!url_.path.empty()) url_.path.pop_back();
    }
    // Ends a segment at `c` (a slash, a backslash of a special URL, "?", "#" or the end).
    void end_segment(char c, bool eof) {
        const bool slash = !eof && (c == '/' || (special() && c == '\\'));
        if (is_double_dot(buffer_)) {
            shorten_path();
            // A dot segment at the end of the path leaves an empty segment, which keeps the final
            // slash: "/a/b/.." becomes "/a/". When a slash follows, the next segment supplies it
            // and nothing is added.
            if (!slash) url_.path.emplace_back();
        } else if (is_single_dot(buffer_) && !slash) {
            url_.path.emplace_back();
        } else if (!is_single_dot(buffer_)) {
            if (url_.scheme == "file" && url_.path.empty() && is_windows_drive_letter(buffer_))
                buffer_[1] = ':';
            url_.path.push_back(buffer_);
        }
        buffer_.clear();
    }

    // Handles one byte, or the end of the input when `eof` is set, and returns an error or
    // nothing. `c` is zero at the end, but a zero byte can also occur in the input, so states test
    // `eof` and not `c`.
    std::optional<UrlError> step(char c, bool eof) {
        // Cancels the loop's next increment, so the new state starts on this same position.
        const auto again = [this] { --pointer_; };
        switch (state_) {
            case State::SchemeStart:
                if (!eof && is_ascii_letter(c)) {
                    buffer_ += ascii_lower(c);
                    state_ = State::Scheme;
                } else {
                    state_ = State::NoScheme;
                    again();
                }
                return std::nullopt;
            case State::Scheme:
                if (!eof && (is_ascii_letter(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.')) {
                    buffer_ += ascii_lower(c);
                } else if (!eof && c == ':') {
                    url_.scheme = std::move(buffer_);
                    buffer_.clear();
                    if (url_.scheme == "file") {
                        state_ = State::File;
                    } else if (special() && base_ && base_->scheme == url_.scheme) {
                        state_ = State::SpecialRelativeOrAuthority;
                    } else if (special()) {
                        state_ = State::SpecialAuthoritySlashes;
                    } else if (remaining().starts_with('/')) {
                        state_ = State::PathOrAuthority;
                        // Skips the slash that `remaining` has just seen, so the next state looks
                        // at the byte after it.
                        ++pointer_;
                    } else {
                        // Without a slash after the colon, as in "mailto:a", the rest is one
                        // opaque text and not a list of segments.
                        url_.opaque_path = std::string();
                        state_ = State::OpaquePath;
                    }
                } else {
                    buffer_.clear();
                    state_ = State::NoScheme;
                    // What looked like a scheme was none, as in "a/b", so reading starts over at
                    // the first byte; the loop raises -1 to 0.
                    pointer_ = -1;
                }
                return std::nullopt;
            case State::NoScheme:
                // A base with an opaque path has no segments to resolve against, so the one thing
                // that can be added to it is a fragment.
                if (!base_ || (base_->opaque_path && (eof || c != '#')))
                    return url_error::RelativeWithoutBase{};
                if (base_->opaque_path) {
                    url_.scheme = base_->scheme;
                    url_.opaque_path = base_->opaque_path;
                    url_.query = base_->query;
                    start_fragment();
                } else {
                    state_ = base_->scheme == "file" ? State::File : State::Relative;
                    again();
                }
                return std::nullopt;
            case State::SpecialRelativeOrAuthority:
                if (!eof && c == '/' && remaining().starts_with('/')) {
                    state_ = State::SpecialAuthorityIgnoreSlashes;
                    ++pointer_;
                } else {
                    state_ = State::Relative;
                    again();
                }
                return std::nullopt;
            case State::PathOrAuthority:
                if (!eof && c == '/') {
                    state_ = State::Authority;
                } else {
                    state_ = State::Path;
                    again();
                }
                return std::nullopt;
            case State::Relative:
                // Set before anything else, because `special()` in the next test reads it.
                url_.scheme = base_->scheme;
                if (!eof && (c == '/' || (special() && c == '\\'))) {
                    state_ = State::RelativeSlash;
                    return std::nullopt;
                }
                copy_authority_from_base();
                continue_from_base_path(c, eof);
                return std::nullopt;
            case State::RelativeSlash:
                if (special() && !eof && (c == '/' || c == '\\')) {
                    state_ = State::SpecialAuthorityIgnoreSlashes;
                } else if (!eof && c == '/') {
                    state_ = State::Authority;
                } else {
                    // A single slash keeps the base's user, host and port but drops its path: "/x"
                    // replaces the path completely.
                    copy_authority_from_base();
                    state_ = State::Path;
                    again();
                }
                return std::nullopt;
            case State::SpecialAuthoritySlashes:
                if (!eof && c == '/' && remaining().starts_with('/'))
                    ++pointer_;
                else
                    again();
                state_ = State::SpecialAuthorityIgnoreSlashes;
                return std::nullopt;
            case State::SpecialAuthorityIgnoreSlashes:
                if (eof || (c != '/' && c != '\\')) {
                    state_ = State::Authority;
                    again();
                }
                return std::nullopt;
            case State::Authority:
                if (!eof && c == '@') {
                    // An earlier "@" turns out to belong to the credentials and is put back in
                    // escaped form. "a@b@c" first adds "a" to the username, then "%40b", and
                    // leaves "c" as the host.
                    if (at_sign_seen_) buffer_.insert(0, "%40");
                    at_sign_seen_ = true;
                    for (char b : buffer_) {
                        // The first colon parts username from password. The flag outlives this
                        // loop, so after a later "@" the text is still added to the password, and
                        // further colons are encoded.
                        if (b == ':' && !password_seen_) {
                            password_seen_ = true;
                            continue;
                        }
                        append_encoded(password_seen_ ? url_.password : url_.username,
                                       static_cast<unsigned char>(b), EncodeSet::Userinfo);
                    }
                    buffer_.clear();
                } else if (eof || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
                    if (at_sign_seen_ && buffer_.empty()) return url_error::CredentialsWithoutHost{};
                    // Goes back over the bytes since the last "@", so that Host reads them again.
                    // The extra one makes up for the loop's increment: in "host/" the slash is at
                    // 4 and 4 - 5 = -1, which becomes 0.
                    pointer_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
                    buffer_.clear();
                    state_ = State::Host;
                } else {
                    buffer_ += c;
                }
                return std::nullopt;
            case State::Host:
                // A colon inside brackets is part of an IPv6 address and does not start the port.
                if (!eof && c == ':' && !inside_brackets_) {
                    if (buffer_.empty()) return url_error::MissingHost{};
                    return take_host(State::Port);
                }
                if (eof || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
                    again();
                    if (special() && buffer_.empty()) return url_error::MissingHost{};
                    return take_host(State::PathStart);
                }
                if (c == '[') inside_brackets_ = true;
                if (c == ']') inside_brackets_ = false;
                buffer_ += c;
                return std::nullopt;
            case State::Port:
                if (!eof && is_ascii_digit(c)) {
                    buffer_ += c;
                } else if (eof || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
                    // A colon with no digits after it is accepted and leaves the port unset.
                    if (!buffer_.empty()) {
                        std::uint32_t port = 0;
                        // Stopping at 65536 lets a long row of digits neither overflow nor wrap
                        // around into the valid range.
                        constexpr std::uint32_t kTooLarge = 65536;
                        for (char d : buffer_)
                            port = std::min(port * 10 + static_cast<std::uint32_t>(d - '0'), kTooLarge);
                        if (port > 65535) return url_error::PortOutOfRange{};
                        if (default_port(url_.scheme) == port)
                            url_.port.reset();
                        else
                            url_.port = static_cast<std::uint16_t>(port);
                        buffer_.clear();
                    }
                    state_ = State::PathStart;
                    again();
                } else {
                    return url_error::InvalidPort{};
                }
                return std::nullopt;
            case State::File:
                url_.scheme = "file";
                url_.host = std::string();
                if (!eof && (c == '/' || c == '\\')) {
                    state_ = State::FileSlash;
                } else if (base_ && base_->scheme == "file") {
                    url_.host = base_->host;
                    continue_from_base_path(c, eof);
                } else {
                    state_ = State::Path;
                    again();
                }
                return std::nullopt;
            case State::FileSlash:
                if (!eof && (c == '/' || c == '\\')) {
                    state_ = State::FileHost;
                } else {
                    // One slash names a path on the base's host; a second slash would start a host
                    // of its own.
                    if (base_ && base_->scheme == "file") url_.host = base_->host;
                    state_ = State::Path;
                    again();
                }
                return std::nullopt;
            case State::FileHost:
                if (eof || c == '/' || c == '\\' || c == '?' || c == '#') {
                    again();
                    if (is_windows_drive_letter(buffer_)) {
                        state_ = State::Path;  // the drive letter is a path segment, not a host
                    } else if (buffer_.empty()) {
                        url_.host = std::string();
                        state_ = State::PathStart;
                    } else {
                        auto host = parse_host(buffer_, true);
                        if (!host) return host.error();
                        // "localhost" and no host mean the same in a file address, so both are
                        // stored as empty.
                        url_.host = *host == "localhost" ? std::string() : std::move(*host);
                        buffer_.clear();
                        state_ = State::PathStart;
                    }
                } else {
                    buffer_ += c;
                }
                return std::nullopt;
            case State::PathStart:
                if (special()) {
                    state_ = State::Path;
                    if (eof || (c != '/' && c != '\\')) again();
                } else if (!start_query_or_fragment(c, eof) && !eof) {
                    state_ = State::Path;
                    if (c != '/') again();
                }
                return std::nullopt;
            case State::Path:
                if (eof || c == '/' || (special() && c == '\\') || c == '?' || c == '#') {
                    end_segment(c, eof);
                    // After a slash this does nothing and Path goes on with the next segment; at a
                    // "?" or "#" it changes the state.
                    start_query_or_fragment(c, eof);
                } else {
                    append_encoded(buffer_, static_cast<unsigned char>(c), EncodeSet::Path);
                }
                return std::nullopt;
            case State::OpaquePath:
                if (!start_query_or_fragment(c, eof) && !eof)
                    append_encoded(*url_.opaque_path, static_cast<unsigned char>(c), EncodeSet::C0Control);
                return std::nullopt;
            case State::Query:
                if (eof || c == '#') {
                    // Encoded in one go when the query is complete. The two sets differ in the
                    // apostrophe, which a special scheme escapes.
                    for (char b : buffer_)
                        append_encoded(*url_.query, static_cast<unsigned char>(b),
                                       special() ? EncodeSet::SpecialQuery : EncodeSet::Query);
                    buffer_.clear();
                    if (!eof) start_fragment();
                } else {
                    buffer_ += c;
                }
                return std::nullopt;
            case State::Fragment:
                if (!eof) append_encoded(*url_.fragment, static_cast<unsigned char>(c), EncodeSet::Fragment);
                return std::nullopt;
        }
        return std::nullopt;
    }

    void start_fragment() {
        // Present though empty, so that a final "#" survives in `href`; an empty query is kept in
        // the same way.
        url_.fragment = std::string();
        state_ = State::Fragment;
    }
    // A "?" starts the query, a "#" the fragment; false for anything else.
    bool start_query_or_fragment(char c, bool eof) {
        if (eof || (c != '?' && c != '#')) return false;
        if (c == '#') {
            start_fragment();
            return true;
        }
        url_.query = std::string();
        state_ = State::Query;
        return true;
    }
    // A relative address takes the base's path and query; a "?" or "#" then starts its own, anything
    // else replaces the base's last segment.
    void continue_from_base_path(char c, bool eof) {
        url_.path = base_->path;
        url_.query = base_->query;
        // For "?" or "#", or an empty address, the base's path stays whole. With "#" or nothing
        // its query stays as well, while "?" has just replaced it.
        if (start_query_or_fragment(c, eof) || eof) return;
        url_.query.reset();
        // Against the base path "/a/b", "c" removes "b" and steps back, so Path reads "c" and the
        // result is "/a/c".
        shorten_path();
        state_ = State::Path;
        --pointer_;
    }
    // The host gathered so far, parsed, and the state after it.
    std::optional<UrlError> take_host(State next) {
        // `special()` selects the kind of host, so the scheme must be settled by now. On failure
        // the buffer is left alone, as the parse ends there.
        auto host = parse_host(buffer_, special());
        if (!host) return host.error();
        url_.host = std::move(*host);
        buffer_.clear();
        state_ = next;
        return std::nullopt;
    }

    void copy_authority_from_base() {
        url_.username = base_->username;
        url_.password = base_->password;
        url_.host = base_->host;
        url_.port = base_->port;
    }

    std::string input_;
    const Url* base_;
    Url url_;
    State state_ = State::SchemeStart;
    // The part being read, whatever the current state collects: scheme, credentials, host, port,
    // segment or query. A state that hands over normally empties it first; the drive letter in
    // FileHost is the exception.
    std::string buffer_;
    std::ptrdiff_t pointer_ = 0;
    bool at_sign_seen_ = false;
    bool password_seen_ = false;
    // Set between "[" and "]" of a host, while colons belong to the address.
    bool inside_brackets_ = false;
};

// Leading and trailing C0 controls and spaces go, and tabs and line breaks anywhere.
std::string clean_input(std::string_view input) {
    while (!input.empty() && static_cast<unsigned char>(input.front()) <= 0x20) input.remove_prefix(1);
    while (!input.empty() && static_cast<unsigned char>(input.back()) <= 0x20) input.remove_suffix(1);
    // Done before parsing, so no state has to expect a line break, not even inside a scheme: "ht",
    // a line feed and "tp:" read as "http:".
    std::string out;
    out.reserve(input.size());
    for (char c : input)
        if (c != '\t' && c != '\n' && c != '\r') out += c;
    return out;
}

}  // namespace

bool Url::special() const { return is_special_scheme(scheme); }

std::string Url::path_text() const {
    if (opaque_path) return *opaque_path;
    std::string out;
    // Each segment brings its own leading slash, so "a" and an empty segment give "/a/", and no
    // segments at all give an empty text.
    for (const auto& segment : path) {
        out += '/';
        out += segment;
    }
    return out;
}

std::string Url::href() const {
    std::string out = scheme + ":";
    if (host) {
        out += "//";
        // A password without a username still needs the "@", and is written as ":" and the
        // password before it.
        if (!username.empty() || !password.empty()) {
            out += username;
            if (!password.empty()) out += ":" + password;
            out += '@';
        }
        out += *host;
        if (port) out += ":" + std::to_string(*port);
    } else if (!opaque_path && path.size() > 1 && path[0].empty()) {
        // The path "", "a" of scheme "foo" is written "foo:/.//a"; reading that back drops the dot
        // segment and gives the same two segments.
        out += "/.";  // keeps a path that starts with "//" from reading as an authority
    }
    out += path_text();
    if (query) out += "?" + *query;
    if (fragment) out += "#" + *fragment;
    return out;
}

namespace {

constexpr std::size_t kUrlErrorKinds = std::variant_size_v<UrlError::Variant>;

// Must follow the order of the alternatives in `UrlError::Variant`, like the reasons below. The
// array size catches an entry too many at compile time, but a missing one would merely leave an
// empty text.
constexpr std::array<std::string_view, kUrlErrorKinds> kUrlErrorNames{"RelativeWithoutBase",
                                                                      "CredentialsWithoutHost",
                                                                      "MissingHost",
                                                                      "PortOutOfRange",
                                                                      "InvalidPort",
                                                                      "UnclosedIpv6",
                                                                      "InvalidIpv6",
                                                                      "TooManyIpv4Parts",
                                                                      "InvalidIpv4",
                                                                      "Ipv4PartOutOfRange",
                                                                      "Ipv4OutOfRange",
                                                                      "ForbiddenHostCodePoint",
                                                                      "ForbiddenDomainCodePoint",
                                                                      "EmptyHost",
                                                                      "InvalidInternationalDomain",
                                                                      "InternationalDomainsUnavailable"};

// Each case's reason by variant index.
constexpr std::array<std::string_view, kUrlErrorKinds> kUrlErrorReasons{
    "relative address without a base",
    "credentials without a host",
    "missing host",
    "port out of range",
    "invalid port",
    "unclosed IPv6 address",
    "invalid IPv6 address",
    "IPv4 address with too many parts",
    "invalid IPv4 address",
    "IPv4 address part out of range",
    "IPv4 address out of range",
    "forbidden host code point",
    "forbidden domain code point",
    "empty host",
    "invalid international domain name",
    "international domain names unavailable",
};

}  // namespace

std::string_view UrlError::reason() const { return kUrlErrorReasons[value.index()]; }

// GoogleTest finds this function by its name and argument type and uses it to show an error in a
// failed check.
void PrintTo(const UrlError& error, std::ostream* os) {
    *os << kUrlErrorNames[error.value.index()] << "(" << error.reason() << ")";
}

// An empty result never equals a parsed port, so for a scheme without a default, "file" among
// them, the parser keeps any port it has read.
std::optional<std::uint16_t> default_port(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    if (scheme == "ftp") return 21;
    return std::nullopt;
}

// `base` may be null, and an address without a scheme then fails with RelativeWithoutBase. The
// parser owns the cleaned text, so `input` is not needed after the cleaning.
UrlResult<Url> parse_url(std::string_view input, const Url* base) {
    return Parser(clean_input(input), base).run();
}

}  // namespace ostrel::platform
