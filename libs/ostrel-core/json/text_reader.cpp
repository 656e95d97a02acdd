/*
 * Reads JSON text in one forward pass over borrowed bytes, handing out scalars, keys and elements
 * as the caller asks for them. A container is opened by a begin call, walked with next_key or
 * next_element until they report its end, and closed by the matching end call, which consumes the
 * bracket. All open levels share one `first_` flag and one depth budget, so these calls must pair
 * up. Error places come from the cursor, so consuming a byte before reporting changes the column.
 * Strings are views of the input, or of the caller's scratch once an escape occurs.
 */
#include "ostrel-core/json/text_reader.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
#include <limits>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/unicode.hpp"

namespace ostrel::core::json {
namespace {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Bytes that end a run of plain string content: the closing quote, a backslash, control bytes.
constexpr std::array<bool, 256> kStringStop = [] {
    // The table is indexed by byte value, so callers must cast to unsigned char first; a plain
    // char above 0x7F may be negative and would index before the start. Bytes from 0x80 up do not
    // stop a run, because UTF-8 is checked once for the whole string.
    std::array<bool, 256> table{};
    for (int b = 0; b < 0x20; ++b) table[b] = true;
    table['"'] = true;
    table['\\'] = true;
    return table;
}();

using detail::first_set_byte;

// The bits of the first `n` bytes, in text order, of a loaded word (n below 8).
std::uint64_t first_bytes(int n) {
    // For n = 3 on a little-endian machine this is 0xFFFFFF, since the first bytes in the text are
    // the lowest in the word. For n = 0 it is empty. With n = 8 the shift would be as wide as the
    // type, which is undefined, hence the limit.
    return std::endian::native == std::endian::little ? (std::uint64_t{1} << (8 * n)) - 1
                                                      : ~(~std::uint64_t{0} >> (8 * n));
}

// Steps `at` over plain string content, up to the next quote, backslash or control byte, or to `end`;
// true when a byte stepped over is not ASCII. Sixteen bytes at a time where the processor has the
// instructions for it, then eight in one word, then one by one.
bool skip_plain_bytes(const char*& at, const char* end) {
    bool non_ascii = false;
#if defined(__SSE2__) || defined(_M_X64)
    // The blocks are read only while 16 whole bytes remain, so a load never passes the end of the
    // text. The load is the unaligned kind because a string can start at any address.
    while (end - at >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i quote = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
        const __m128i backslash = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'));
        // SSE2 has no unsigned less-than for bytes. The minimum with 0x1F equals the byte itself
        // exactly when the byte is at most 0x1F, which gives the test for control bytes.
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes);
        const auto stops =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(quote, backslash), control)));
        const auto highs = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        if (stops) {
            const int before = std::countr_zero(stops);
            at += before;
            // Only the bytes before the stop count. With a stop at index 3 the mask is 0b111, so a
            // non-ASCII byte after the closing quote does not force a UTF-8 check on this string.
            return non_ascii || (highs & ((1u << before) - 1)) != 0;
        }
        non_ascii = non_ascii || highs;
        at += 16;
    }
#endif
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    std::uint64_t seen_words = 0;  // the OR of the words stepped over
    while (end - at >= 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        // The exclusive or turns a matching byte into zero, and `(x - ones) & ~x` then raises the
        // top bit of a zero byte. The third term below does the same job for bytes under 0x20; its
        // `& ~word` keeps bytes of 0x80 and above from being taken for control bytes.
        const std::uint64_t quote = word ^ (kOnes * '"');
        const std::uint64_t backslash = word ^ (kOnes * '\\');
        const std::uint64_t stops = (((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) |
                                     ((word - kOnes * 0x20) & ~word)) &
                                    kHighs;
        if (stops) {
            // A byte is flagged wrongly only after a true stop, so the first flag is the first stop.
            const int before = first_set_byte(stops);
            at += before;
            return non_ascii || ((seen_words | (word & first_bytes(before))) & kHighs) != 0;
        }
        seen_words |= word;
        at += 8;
    }
    // Fewer than eight bytes are left here. Their bits are gathered with OR, so a single test of
    // the top bit after the loop answers for all of them.
    unsigned char seen = 0;
    for (; at != end && !kStringStop[static_cast<unsigned char>(*at)]; ++at)
        seen |= static_cast<unsigned char>(*at);
    return non_ascii || (seen_words & kHighs) != 0 || (seen & 0x80) != 0;
}

// Returns -1 for anything that is not a hex digit, so callers must test the sign before using the
// value as a digit.
constexpr int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr char kControlInString[] = "control character (\\u0000-\\u001F) found while parsing a string";

}  // namespace

// The reader keeps pointers into the text and does not copy it, so the text must outlive both the
// reader and any view it returns. A budget of n lets n - 1 containers be open at once.
TextReader::TextReader(std::string_view text, int depth_budget)
    : text_(text),
      begin_(text.data()),
      cursor_(text.data()),
      end_(text.data() + text.size()),
      depth_left_(depth_budget) {}

// Tells a view cut from the input from one that lies in a scratch buffer. The first lives as long
// as the text; the second is overwritten when the scratch is next used for a string with escapes.
bool TextReader::borrows(std::string_view view) const {
    return view.data() >= begin_ && view.data() + view.size() <= end_;
}

// Moves past white space but leaves the byte itself unread, so calling it twice gives the same
// answer. At the end of the text it gives no value.
std::optional<char> TextReader::peek_byte() {
    skip_white_space();
    if (cursor_ == end_) return std::nullopt;
    return *cursor_;
}

// --- Positions ---

Position TextReader::position_through(const char* end) const {
    Position at{1, 0};
    const char* line_start = begin_;
    for (const char* p = begin_; p != end;) {
        const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (!nl) break;
        ++at.line;
        p = static_cast<const char*>(nl) + 1;
        line_start = p;
    }
    at.column = static_cast<std::size_t>(end - line_start);
    return at;
}

Position TextReader::consumed_position() const { return position_through(cursor_); }

// Places an error on the byte that is about to be read, as though it had been consumed. At the end
// of the text there is no such byte, so the place stays on the last one.
Position TextReader::next_position() const { return position_through(cursor_ == end_ ? end_ : cursor_ + 1); }

JsonReadError TextReader::error_at_consumed(std::string_view message) const {
    Position at = consumed_position();
    return {std::string(message), at.line, at.column};
}

JsonReadError TextReader::error_at_next(std::string_view message) const {
    Position at = next_position();
    return {std::string(message), at.line, at.column};
}

// --- Scalars ---

JsonResult<void> TextReader::scan_ident(std::string_view rest) {
    // The caller has consumed the first letter already. A wrong byte is consumed before it is
    // reported, so "nulx" fails at column 4, while "nu" ends at column 2.
    for (char expected : rest) {
        if (cursor_ == end_) return std::unexpected(error_at_consumed("EOF while parsing a value"));
        if (*cursor_++ != expected) return std::unexpected(error_at_consumed("expected ident"));
    }
    return {};
}

JsonResult<void> TextReader::read_null(std::string_view expected) {
    skip_white_space();
    if (cursor_ == end_ || *cursor_ != 'n') return std::unexpected(invalid_type_here(expected));
    ++cursor_;
    return scan_ident("ull");
}

// Answers false without consuming the value, so the caller can go on to read it as something else.
// Once an `n` is seen there is no way back: "nope" is an error, not false.
JsonResult<bool> TextReader::take_null() {
    skip_white_space();
    if (cursor_ == end_ || *cursor_ != 'n') return false;
    ++cursor_;
    OSTREL_TRY_VOID(scan_ident("ull"));
    return true;
}

JsonResult<bool> TextReader::read_bool(std::string_view expected) {
    skip_white_space();
    if (cursor_ != end_) {
        if (*cursor_ == 't') {
            ++cursor_;
            OSTREL_TRY_VOID(scan_ident("rue"));
            return true;
        }
        if (*cursor_ == 'f') {
            ++cursor_;
            OSTREL_TRY_VOID(scan_ident("alse"));
            return false;
        }
    }
    return std::unexpected(invalid_type_here(expected));
}

JsonResult<Number> TextReader::read_number(std::string_view expected) {
    skip_white_space();
    // Only a minus sign or a digit starts a number. Other text, such as "+1" or ".5", goes to the
    // error path, which reports it as malformed JSON and not as a wrong type.
    if (cursor_ != end_ && (*cursor_ == '-' || is_digit(*cursor_))) return scan_number();
    return std::unexpected(invalid_type_here(expected));
}

// One pass over the number's bytes. Integers that fit are accumulated here; everything else goes
// to from_chars over the same bytes, which rounds correctly.
JsonResult<Number> TextReader::scan_number() {
    // The start includes the sign, because from_chars is later given these same bytes and applies
    // the sign itself.
    const char* const start = cursor_;
    const bool negative = *cursor_ == '-';
    if (negative) ++cursor_;
    if (cursor_ == end_) return std::unexpected(error_at_consumed("EOF while parsing a value"));

    std::uint64_t significand = 0;
    bool overflowed = false;  // more integer digits than 64 bits hold
    bool nonzero = false;     // a non-zero digit anywhere in the significand
    int integer_digits = 0;   // digits of the integer part (0 for a lone "0")
    const char first = *cursor_;
    if (first == '0') {
        ++cursor_;
        // A leading zero must stand alone, so "01" is refused with the place on the second digit,
        // which is left unread.
        if (cursor_ != end_ && is_digit(*cursor_)) return std::unexpected(error_at_next("invalid number"));
    } else if (first >= '1' && first <= '9') {
        nonzero = true;
        while (cursor_ != end_ && is_digit(*cursor_)) {
            const auto digit = static_cast<std::uint64_t>(*cursor_ - '0');
            if (!overflowed) {
                // Tests for overflow before multiplying. The largest value is
                // 18446744073709551615: after 1844674407370955161 a digit 5 still passes the test,
                // while a digit 6 lowers the bound to 1844674407370955160 and sets the flag. The
                // loop keeps counting digits afterwards, but `significand` is no longer used as
                // the value.
                if (significand > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
                    overflowed = true;
                else
                    significand = significand * 10 + digit;
            }
            ++integer_digits;
            ++cursor_;
        }
    } else {
        ++cursor_;
        return std::unexpected(error_at_consumed("invalid number"));
    }

    // An integer too large for 64 bits is treated as a floating-point number instead of being
    // refused.
    bool is_float = overflowed;
    int leading_fraction_zeros = 0;
    if (cursor_ != end_ && *cursor_ == '.') {
        is_float = true;
        ++cursor_;
        const char* digits = cursor_;
        bool seen_nonzero = false;
        while (cursor_ != end_ && is_digit(*cursor_)) {
            if (*cursor_ != '0')
                seen_nonzero = true;
            else if (!seen_nonzero)
                ++leading_fraction_zeros;
            ++cursor_;
        }
        // At least one digit must follow the point. The two messages separate a text that stops at
        // "1." from one that goes on with a wrong byte.
        if (cursor_ == digits) {
            if (cursor_ == end_) return std::unexpected(error_at_next("EOF while parsing a value"));
            return std::unexpected(error_at_next("invalid number"));
        }
        nonzero = nonzero || seen_nonzero;
    }
    std::int64_t exponent = 0;
    if (cursor_ != end_ && (*cursor_ == 'e' || *cursor_ == 'E')) {
        is_float = true;
        ++cursor_;
        bool negative_exponent = false;
        if (cursor_ != end_ && (*cursor_ == '+' || *cursor_ == '-')) {
            negative_exponent = *cursor_ == '-';
            ++cursor_;
        }
        if (cursor_ == end_) return std::unexpected(error_at_consumed("EOF while parsing a value"));
        if (!is_digit(*cursor_)) {
            ++cursor_;
            return std::unexpected(error_at_consumed("invalid number"));
        }
        constexpr std::int64_t kExponentLimit = std::numeric_limits<std::int32_t>::max();
        while (cursor_ != end_ && is_digit(*cursor_)) {
            const int digit = *cursor_ - '0';
            ++cursor_;
            // The check comes before the multiplication, so `exponent` never passes the 32-bit
            // limit and the later sums with digit counts cannot overflow 64 bits. The remaining
            // digits are drained in the zero case so that the cursor ends up after the whole
            // number.
            if (exponent > (kExponentLimit - digit) / 10) {
                // An exponent past 32 bits: infinite for a non-zero significand, else zero.
                if (nonzero && !negative_exponent)
                    return std::unexpected(error_at_consumed("number out of range"));
                while (cursor_ != end_ && is_digit(*cursor_)) ++cursor_;
                return Number::of_float(negative ? -0.0 : 0.0);
            }
            exponent = exponent * 10 + digit;
        }
        if (negative_exponent) exponent = -exponent;
    }

    if (!is_float) {
        if (!negative) return Number::of_unsigned(significand);
        // An integer has no negative zero, so "-0" becomes a floating-point value to keep its
        // sign.
        if (significand == 0) return Number::of_float(-0.0);
        // The negative range reaches one further than the positive: -9223372036854775808 is still
        // an integer. Subtracting in unsigned arithmetic gives its bit pattern without overflowing
        // a signed type. One lower, and the number falls through to the floating-point path.
        if (significand <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1)
            return Number::of_signed(static_cast<std::int64_t>(0 - significand));
    }
    double value = 0;
    auto [ptr, ec] = std::from_chars(start, cursor_, value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on both overflow and underflow; tell them apart by the
        // decimal exponent of the first significant digit.
        const std::int64_t magnitude =
            integer_digits > 0 ? integer_digits - 1 + exponent : exponent - leading_fraction_zeros - 1;
        if (magnitude > 0) return std::unexpected(error_at_consumed("number out of range"));
        value = negative ? -0.0 : 0.0;
    } else if (ec != std::errc() || ptr != cursor_) {
        return std::unexpected(error_at_consumed("invalid number"));
    }
    return Number::of_float(value);
}

JsonResult<std::uint32_t> TextReader::scan_hex4() {
    // With fewer than four bytes left the escape cannot be complete, whatever those bytes are. The
    // cursor is moved to the end so that the error is placed there.
    if (end_ - cursor_ < 4) {
        cursor_ = end_;
        return std::unexpected(error_at_consumed("EOF while parsing a string"));
    }
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i) {
        const int v = hex_value(*cursor_++);
        if (v < 0) return std::unexpected(error_at_consumed("invalid escape"));
        // Each digit shifts the earlier ones up by four bits, so "00e9" builds up to 0xE9.
        n = (n << 4) | static_cast<std::uint32_t>(v);
    }
    return n;
}

JsonResult<char32_t> TextReader::scan_unicode_escape() {
    OSTREL_TRY(first, scan_hex4());
    const std::uint32_t n = first;
    if (n >= 0xDC00 && n <= 0xDFFF)
        return std::unexpected(error_at_consumed("lone leading surrogate in hex escape"));
    // Code points outside the surrogate range are complete after one escape. Past this line `n` is
    // the first half of a pair.
    if (n < 0xD800 || n > 0xDBFF) return static_cast<char32_t>(n);
    // A leading surrogate must be followed by the escape of a trailing one.
    for (char expected : {'\\', 'u'}) {
        if (cursor_ == end_) return std::unexpected(error_at_consumed("EOF while parsing a string"));
        if (*cursor_++ != expected) return std::unexpected(error_at_consumed("unexpected end of hex escape"));
    }
    OSTREL_TRY(second, scan_hex4());
    const std::uint32_t n2 = second;
    if (n2 < 0xDC00 || n2 > 0xDFFF)
        return std::unexpected(error_at_consumed("lone leading surrogate in hex escape"));
    // Each half carries ten bits. For D83D and DE00 the sum is 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return static_cast<char32_t>(0x10000 + ((n - 0xD800) << 10) + (n2 - 0xDC00));
}

// Most texts are plain ASCII bytes up to the closing quote, and end here; the rest goes on in
// scan_string_rest, out of this path.
JsonResult<std::string_view> TextReader::scan_string(std::string& scratch) {
    // The opening quote must have been consumed already. On the quick path the view covers the
    // bytes up to the closing quote, and the cursor is moved past that quote in the same
    // expression. The scratch is not touched.
    const char* const start = cursor_;
    const bool non_ascii = skip_plain_bytes(cursor_, end_);
    if (!non_ascii && cursor_ != end_ && *cursor_ == '"') [[likely]]
        return std::string_view(start, static_cast<std::size_t>(cursor_++ - start));
    return scan_string_rest(start, non_ascii, scratch);
}

// The text from `start`, with its first run of plain bytes stepped over already.
JsonResult<std::string_view> TextReader::scan_string_rest(const char* start, bool non_ascii,
                                                          std::string& scratch) {
    const char* run = start;
    bool escaped = false;
    // Each turn handles one run of plain bytes and the escape after it. The first run was stepped
    // over by scan_string, so scanning again is skipped once. The result of each scan is merged
    // into `non_ascii`, so one non-ASCII byte in any run leads to the check at the end.
    for (bool first_run = true;; first_run = false) {
        if (!first_run) non_ascii = skip_plain_bytes(cursor_, end_) || non_ascii;
        if (cursor_ == end_) return std::unexpected(error_at_consumed("EOF while parsing a string"));
        const char c = *cursor_;
        if (c == '"') break;
        if (c != '\\') {
            ++cursor_;
            return std::unexpected(error_at_consumed(kControlInString));
        }
        // The scratch is cleared at the first escape, not on entry, so a string without escapes
        // leaves its old content alone.
        if (!escaped) {
            scratch.clear();
            escaped = true;
        }
        // Copies the plain bytes before the backslash. For `a\tbc` this appends "a", the switch
        // adds a tab, the next run starts at "b", and "bc" is appended after the closing quote is
        // found.
        scratch.append(run, cursor_);
        ++cursor_;
        if (cursor_ == end_) return std::unexpected(error_at_consumed("EOF while parsing a string"));
        switch (*cursor_++) {
            case '"':
                scratch.push_back('"');
                break;
            case '\\':
                scratch.push_back('\\');
                break;
            case '/':
                scratch.push_back('/');
                break;
            case 'b':
                scratch.push_back('\b');
                break;
            case 'f':
                scratch.push_back('\f');
                break;
            case 'n':
                scratch.push_back('\n');
                break;
            case 'r':
                scratch.push_back('\r');
                break;
            case 't':
                scratch.push_back('\t');
                break;
            case 'u': {
                OSTREL_TRY(cp, scan_unicode_escape());
                append_utf8(scratch, cp);
                break;
            }
            default:
                return std::unexpected(error_at_consumed("invalid escape"));
        }
        run = cursor_;
    }
    const char* const close = cursor_;
    ++cursor_;  // the closing quote
    // The text is checked once it is closed, so the error falls just after the closing quote.
    // Escapes are ASCII, so checking the raw bytes checks the decoded text too.
    if (non_ascii && !is_valid_utf8(std::string_view(start, static_cast<std::size_t>(close - start))))
        return std::unexpected(error_at_consumed("invalid unicode code point"));
    // Text that is not ASCII but has no escapes can still be returned as a view of the input,
    // since its bytes need no decoding.
    if (!escaped) return std::string_view(start, static_cast<std::size_t>(close - start));
    scratch.append(run, close);
    return std::string_view(scratch);
}

JsonResult<std::string_view> TextReader::read_string(std::string& scratch, std::string_view expected) {
    skip_white_space();
    if (cursor_ == end_ || *cursor_ != '"') return std::unexpected(invalid_type_here(expected));
    ++cursor_;
    return scan_string(scratch);
}

JsonResult<std::string> TextReader::read_owned_string(std::string_view expected) {
    std::string scratch;
    OSTREL_TRY(text, read_string(scratch, expected));
    // Equal pointers mean that the text was decoded into the scratch and fills it, so that string
    // can be returned as it is. Otherwise the view points into the input and has to be copied.
    if (text.data() == scratch.data()) return scratch;
    return std::string(text);
}

// Names the value found, for use in a type error. Scalars are consumed and fully checked, while
// for an array or object the cursor stays in front of the bracket. A malformed scalar gives its
// own syntax error instead of a description.
JsonResult<Unexpected> TextReader::read_unexpected(std::string& scratch) {
    skip_white_space();
    if (cursor_ == end_) return std::unexpected(error_at_next("EOF while parsing a value"));
    switch (*cursor_) {
        case 'n':
            ++cursor_;
            OSTREL_TRY_VOID(scan_ident("ull"));
            return Unexpected::null();
        case 't':
        case 'f': {
            OSTREL_TRY(b, read_bool());
            return Unexpected::of_bool(b);
        }
        case '"': {
            ++cursor_;
            OSTREL_TRY(s, scan_string(scratch));
            return Unexpected::of_string(s);
        }
        case '[':
            return Unexpected::sequence();
        case '{':
            return Unexpected::map();
        default:
            break;
    }
    if (*cursor_ == '-' || is_digit(*cursor_)) {
        OSTREL_TRY(n, scan_number());
        return n.unexpected();
    }
    return std::unexpected(error_at_next("expected value"));
}

JsonReadError TextReader::invalid_type_here(std::string_view expected) {
    std::string scratch;
    auto found = read_unexpected(scratch);
    // A syntax error takes precedence over the type error. If a boolean is expected and the text
    // holds "nul", the caller learns that the text is broken, not that null has the wrong type.
    // The scratch is local because it has to live until the message is built.
    if (!found) return std::move(found.error());
    JsonReadError error = invalid_type(*found, expected);
    attach_position(error);
    return error;
}

// --- Nesting, objects and arrays ---

JsonResult<void> TextReader::enter_nesting() {
    // A failed entry gives its level back, so the count still equals the containers that are
    // really open. The budget also bounds recursion, as skip_value calls itself once for each
    // nested value.
    if (--depth_left_ <= 0) {
        ++depth_left_;
        return std::unexpected(error_at_next("recursion limit exceeded"));
    }
    return {};
}

JsonResult<void> TextReader::begin_object(std::string_view expected) {
    skip_white_space();
    if (cursor_ == end_ || *cursor_ != '{') return std::unexpected(invalid_type_here(expected));
    // The level is taken before the brace is consumed, so a recursion error points at the brace
    // that went too deep.
    OSTREL_TRY_VOID(enter_nesting());
    ++cursor_;
    first_ = true;
    return {};
}

JsonResult<std::optional<std::string_view>> TextReader::next_key(std::string& scratch) {
    skip_white_space();
    if (cursor_ == end_) return std::unexpected(error_at_next("EOF while parsing an object"));
    // The closing brace is left for end_object, so asking again after the end gives the same
    // answer. The caller must consume the colon and the value after each key before it asks for
    // another.
    if (*cursor_ == '}') return std::nullopt;
    if (first_) {
        first_ = false;
    } else {
        if (*cursor_ != ',') return std::unexpected(error_at_next("expected `,` or `}`"));
        ++cursor_;
        skip_white_space();
        if (cursor_ == end_) return std::unexpected(error_at_next("EOF while parsing a value"));
        // A comma promises another key, so `{"a":1,}` is refused here with the place on the brace.
        if (*cursor_ == '}') return std::unexpected(error_at_next("trailing comma"));
    }
    if (*cursor_ != '"') return std::unexpected(error_at_next("key must be a string"));
    ++cursor_;
    OSTREL_TRY(key, scan_string(scratch));
    return std::optional<std::string_view>(key);
}

JsonResult<void> TextReader::colon_missing() const {
    if (cursor_ == end_) return std::unexpected(error_at_next("EOF while parsing an object"));
    return std::unexpected(error_at_next("expected `:`"));
}

JsonResult<void> TextReader::end_object() {
    skip_white_space();
    if (cursor_ == end_) return std::unexpected(error_at_next("EOF while parsing an object"));
    if (*cursor_ == ',') return std::unexpected(error_at_next("trailing comma"));
    if (*cursor_ != '}') return std::unexpected(error_at_next("trailing characters"));
    ++cursor_;
    leave_nesting();
    // The flag is shared with the enclosing level, which has just had a complete value. After an
    // empty inner object it would still be true, and `[{} 1]` would then pass without its comma.
    first_ = false;
    return {};
}

JsonResult<void> TextReader::begin_array(std::string_view expected) {
    skip_white_space();
    if (cursor_ == end_ || *cursor_ != '[') return std::unexpected(invalid_type_here(expected));
    OSTREL_TRY_VOID(enter_nesting());
    ++cursor_;
    first_ = true;
    return {};
}

// True means that an element must be read next; the cursor is on its first byte. False leaves the
// closing bracket for end_array.
JsonResult<bool> TextReader::next_element() {
    skip_white_space();
    if (cursor_ == end_) return std::unexpected(error_at_next("EOF while parsing a list"));
    if (*cursor_ == ']') return false;
    if (first_) {
        first_ = false;
        return true;
    }
    if (*cursor_ != ',') return std::unexpected(error_at_next("expected `,` or `]`"));
    ++cursor_;
    skip_white_space();
    if (cursor_ == end_) return std::unexpected(error_at_next("EOF while parsing a value"));
    if (*cursor_ == ']') return std::unexpected(error_at_next("trailing comma"));
    return true;
}

JsonResult<void> TextReader::end_array() {
    skip_white_space();
    if (cursor_ == end_) return std::unexpected(error_at_next("EOF while parsing a list"));
    // Unlike end_object, this consumes the comma and looks at what follows. A caller that wants
    // two elements of `["percent",40,1]` therefore gets "trailing characters" at column 15, the
    // third element, and not at the comma.
    if (*cursor_ == ',') {
        ++cursor_;
        skip_white_space();
        if (cursor_ != end_ && *cursor_ == ']') return std::unexpected(error_at_next("trailing comma"));
        return std::unexpected(error_at_next("trailing characters"));
    }
    if (*cursor_ != ']') return std::unexpected(error_at_next("trailing characters"));
    ++cursor_;
    leave_nesting();
    first_ = false;
    return {};
}

// --- Whole values ---

JsonResult<void> TextReader::skip_value() {
    std::string scratch;
    return skip_value(scratch);
}

// One scratch serves the whole skip: only a text with escapes writes into it, and what it holds is
// dropped as soon as it is checked.
JsonResult<void> TextReader::skip_value(std::string& scratch) {
    // Containers are handled here because read_unexpected does not consume them. Skipping is still
    // a full check: a bad escape, a missing colon or a number such as 1e999 inside the skipped
    // value is an error.
    switch (peek()) {
        case Peek::Array: {
            OSTREL_TRY_VOID(begin_array());
            while (true) {
                OSTREL_TRY(more, next_element());
                if (!more) break;
                OSTREL_TRY_VOID(skip_value(scratch));
            }
            return end_array();
        }
        case Peek::Object: {
            OSTREL_TRY_VOID(begin_object());
            while (true) {
                // The key is checked for syntax and then ignored. Its view may lie in the scratch
                // that the recursive call reuses, so it must not be used after that call.
                OSTREL_TRY(key, next_key(scratch));
                if (!key) break;
                OSTREL_TRY_VOID(read_colon());
                OSTREL_TRY_VOID(skip_value(scratch));
            }
            return end_object();
        }
        default:
            break;
    }
    OSTREL_TRY_VOID(read_unexpected(scratch));
    return {};
}

JsonResult<void> TextReader::end_document() {
    // White space may follow the value and nothing else: "{} x" fails at column 4. Reading a value
    // does not check this by itself, so a caller that holds a whole document has to make this call
    // last.
    skip_white_space();
    if (cursor_ != end_) return std::unexpected(error_at_next("trailing characters"));
    return {};
}

}  // namespace ostrel::core::json
