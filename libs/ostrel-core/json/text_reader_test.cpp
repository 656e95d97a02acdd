/*
 * Checks which JSON texts a TextReader accepts, which values it yields, and the exact message,
 * line and column of what it refuses. The syntax, acceptance and nesting tests send each text down
 * three paths, skipping, tree building and buffering, and expect one answer from them. The other
 * tests mostly drive a reader by hand: open a container, ask for the next key or element, read its
 * value, close it, then check the end of the document. A reader carries its position from call to
 * call, so each table case starts with a new one, and an expected column depends on how much was
 * consumed before the error was made.
 */
#include "ostrel-core/json/text_reader.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ostrel-core/json/buffered.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::core::json {
namespace {

// The display of the first error met while reading the whole text as one value; "ok" when it reads.
std::string read_whole(std::string_view text) {
    // skip_value stops after one complete value, so text left behind it shows up only in
    // end_document: "1 2" skips the 1 and is refused at the 2, column 3.
    TextReader reader(text);
    if (auto r = reader.skip_value(); !r) return r.error().display();
    if (auto r = reader.end_document(); !r) return r.error().display();
    return "ok";
}

// No end_document call is needed here, since parse_json_value makes that check itself once the
// tree is built.
std::string parse_tree(std::string_view text) {
    auto value = parse_json_value(text);
    return value ? "ok" : value.error().display();
}

// Takes the buffering path on a reader of its own; like the skipping path it has to ask for the
// end of the document, because buffering reads a single value.
std::string buffer_whole(std::string_view text) {
    TextReader reader(text);
    auto value = buffer_any_json_value(reader);
    if (!value) return value.error().display();
    if (auto r = reader.end_document(); !r) return r.error().display();
    return "ok";
}

TEST(JsonTextReader, SyntaxMessagesAndPositions) {
    struct Case {
        std::string text;
        std::string message;
    };
    // A bad byte is reported at its own 1-based column, and a text that ends early at its last
    // byte, which gives column 0 for an empty text or right after a line feed. Malformed UTF-8
    // inside a string is reported at the closing quote: in "ab\xC3" the bad byte is column 4 and
    // the message says 5. The byte order mark case splits its literal because a 1 directly after
    // \xBF would be taken as another hex digit.
    const Case cases[] = {
        {R"("\x")", "invalid escape at line 1 column 3"},
        {R"("\u12")", "EOF while parsing a string at line 1 column 6"},
        {R"("\u12x4")", "invalid escape at line 1 column 6"},
        {R"("\uD800")", "unexpected end of hex escape at line 1 column 8"},
        {R"("\uD800\u0041")", "lone leading surrogate in hex escape at line 1 column 13"},
        {R"("\uDC00")", "lone leading surrogate in hex escape at line 1 column 7"},
        {R"("\uD800\n")", "unexpected end of hex escape at line 1 column 9"},
        {R"("\uD800)", "EOF while parsing a string at line 1 column 7"},
        {R"("\)", "EOF while parsing a string at line 1 column 2"},
        {"01", "invalid number at line 1 column 2"},
        {"-01", "invalid number at line 1 column 3"},
        {"1.", "EOF while parsing a value at line 1 column 2"},
        {"1e", "EOF while parsing a value at line 1 column 2"},
        {"1e+", "EOF while parsing a value at line 1 column 3"},
        {"1.x", "invalid number at line 1 column 3"},
        {"1ex", "invalid number at line 1 column 3"},
        {"-", "EOF while parsing a value at line 1 column 1"},
        {"-x", "invalid number at line 1 column 2"},
        {".5", "expected value at line 1 column 1"},
        {"+1", "expected value at line 1 column 1"},
        {"1e400", "number out of range at line 1 column 5"},
        {"-1e400", "number out of range at line 1 column 6"},
        {"tru", "EOF while parsing a value at line 1 column 3"},
        {"trux", "expected ident at line 1 column 4"},
        {"nul", "EOF while parsing a value at line 1 column 3"},
        {"fals", "EOF while parsing a value at line 1 column 4"},
        {"nulL", "expected ident at line 1 column 4"},
        {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {R"({"a":1,})", "trailing comma at line 1 column 8"},
        {"{,}", "key must be a string at line 1 column 2"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {R"({"a" 1})", "expected `:` at line 1 column 6"},
        {R"({"a":1 "b":2})", "expected `,` or `}` at line 1 column 8"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"[", "EOF while parsing a list at line 1 column 1"},
        {"{", "EOF while parsing an object at line 1 column 1"},
        {R"({"a")", "EOF while parsing an object at line 1 column 4"},
        {R"({"a":)", "EOF while parsing a value at line 1 column 5"},
        {"[1,", "EOF while parsing a value at line 1 column 3"},
        {R"({"a":1,)", "EOF while parsing a value at line 1 column 7"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {" ", "EOF while parsing a value at line 1 column 1"},
        {"\xEF\xBB\xBF"
         "1",
         "expected value at line 1 column 1"},
        {"1 2", "trailing characters at line 1 column 3"},
        {"[]]", "trailing characters at line 1 column 3"},
        {"\"\x80\"", "invalid unicode code point at line 1 column 3"},
        {"\"ab\xC3\"", "invalid unicode code point at line 1 column 5"},
        {"\"\\n\xED\xA0\x80\"", "invalid unicode code point at line 1 column 7"},
        {"\x80", "expected value at line 1 column 1"},
        {"[1]\x80", "trailing characters at line 1 column 4"},
        // Lines end at LF only; CR is an ordinary byte; columns count bytes.
        {"[\n1,\n]", "trailing comma at line 3 column 1"},
        {"[\r\n  x]", "expected value at line 2 column 3"},
        {"\n\n", "EOF while parsing a value at line 3 column 0"},
        {"[\"한\", x]", "expected value at line 1 column 9"},
        {"{\"a\":1}\n\nx", "trailing characters at line 3 column 1"},
        {"\v1", "expected value at line 1 column 1"},
        {"\f1", "expected value at line 1 column 1"},
        {"[1\n", "EOF while parsing a list at line 2 column 0"},
    };
    // The three paths must agree on message and position, so a change to the wording or the column
    // of one of them has to be made in all.
    for (const auto& c : cases) {
        EXPECT_EQ(read_whole(c.text), c.message) << c.text;
        EXPECT_EQ(parse_tree(c.text), c.message) << "value tree: " << c.text;
        EXPECT_EQ(buffer_whole(c.text), c.message) << "buffered: " << c.text;
    }
}

TEST(JsonTextReader, AcceptsWhatJsonAllows) {
    // Limits worth keeping: integers too large for 64 bits are accepted, an exponent that
    // underflows is accepted although 1e400 is refused, the byte 0x7F may stand unescaped in a
    // string, and a repeated key is no syntax error.
    const char* cases[] = {
        "0",
        "-0",
        "1.5e+3",
        "1E-3",
        "0.0e0",
        "18446744073709551616",
        "-9223372036854775809",
        "1e-400",
        "[]",
        "{}",
        " \t\r\n[ 1 , {\"a\" : [ ] } ] \t\r\n",
        R"("\"\\\/\b\f\n\r\t\u00e9\uD83D\uDE00")",
        "\"\x7f/é한\"",
        "null",
        "true",
        "false",
        R"({"a":1,"a":2})",
    };
    for (const char* text : cases) {
        EXPECT_EQ(read_whole(text), "ok") << text;
        EXPECT_EQ(parse_tree(text), "ok") << text;
        EXPECT_EQ(buffer_whole(text), "ok") << text;
    }
}

// Builds nested brackets; with objects set, the odd levels are objects holding the next level
// under "a". The innermost level has index levels - 1 and stays empty, so a mixed text is valid
// only for an odd count: 127 ends in "[]", while 128 ends in an object with no value after its
// colon.
std::string nested(int levels, bool objects) {
    std::string text;
    // The condition groups as (objects && i % 2), so without objects each level is an array. The
    // closing loop runs backwards with the same test, which pairs each bracket with its opener.
    for (int i = 0; i < levels; ++i) text += objects && i % 2 ? "{\"a\":" : "[";
    for (int i = levels - 1; i >= 0; --i) text += objects && i % 2 ? "}" : "]";
    return text;
}

TEST(JsonTextReader, NestingBudget) {
    struct Case {
        int levels;
        bool objects;
        std::string message;
    };
    // 127 open levels are allowed and the opening bracket of the 128th is refused. In the mixed
    // text that bracket follows 64 "[" and 63 openers of five bytes, 64 + 315 = 379 bytes, hence
    // column 380. The text of 100000 levels fails at the same bracket as 128, so the depth of the
    // input does not decide how far the reader descends.
    const Case cases[] = {
        {127, false, "ok"},
        {127, true, "ok"},
        {128, false, "recursion limit exceeded at line 1 column 128"},
        {128, true, "recursion limit exceeded at line 1 column 380"},
        {100000, false, "recursion limit exceeded at line 1 column 128"},
    };
    for (const auto& c : cases) {
        const std::string text = nested(c.levels, c.objects);
        EXPECT_EQ(read_whole(text), c.message) << c.levels << (c.objects ? " mixed" : " arrays");
        EXPECT_EQ(parse_tree(text), c.message) << c.levels;
        EXPECT_EQ(buffer_whole(text), c.message) << c.levels;
    }
    // Leaving a level gives it back: many siblings at depth 127 read.
    std::string siblings = nested(126, false);
    // Offset 126 is just past the last opening bracket, so the three arrays become siblings inside
    // the innermost one, each at depth 127.
    siblings.insert(126, "[],[],[]");
    EXPECT_EQ(read_whole(siblings), "ok");
}

TEST(JsonTextReader, NumberClasses) {
    struct Case {
        std::string text;
        Number number;
    };
    // A fraction or an exponent makes a float even of a whole value, as 1e2 gives 100.0, and so
    // does the minus in "-0", which an integer could not keep. Integers outside the 64-bit ranges
    // turn into the nearest float instead of failing. Exponents too small for a double give zero,
    // and a zero mantissa stays zero whatever its exponent.
    const Case cases[] = {
        {"0", Number::of_unsigned(0)},
        {"18446744073709551615", Number::of_unsigned(18446744073709551615u)},
        {"-1", Number::of_signed(-1)},
        {"-9223372036854775808", Number::of_signed(INT64_MIN)},
        {"-0", Number::of_float(-0.0)},
        {"-0.0", Number::of_float(-0.0)},
        {"1.0", Number::of_float(1.0)},
        {"1e2", Number::of_float(100.0)},
        {"1E+2", Number::of_float(100.0)},
        {"25e-1", Number::of_float(2.5)},
        {"18446744073709551616", Number::of_float(18446744073709551616.0)},
        {"-9223372036854775809", Number::of_float(-9223372036854775809.0)},
        {"123456789012345678901234567890", Number::of_float(1.2345678901234568e29)},
        {"0.1", Number::of_float(0.1)},
        {"1e-400", Number::of_float(0.0)},
        {"-1e-400", Number::of_float(-0.0)},
        {"0e99999999999", Number::of_float(0.0)},
        {"1e-99999999999", Number::of_float(0.0)},
        {"1.7976931348623157e308", Number::of_float(1.7976931348623157e308)},
    };
    for (const auto& c : cases) {
        TextReader reader(c.text);
        auto n = reader.read_number("a number");
        // ASSERT leaves the test at the first failure, which is needed here because the next line
        // dereferences the result and an error holds no number.
        ASSERT_TRUE(n) << c.text << ": " << n.error().display();
        EXPECT_EQ(*n, c.number) << c.text;
        EXPECT_TRUE(reader.end_document()) << c.text;
    }
}

TEST(JsonTextReader, StringsBorrowUnlessEscaped) {
    struct Case {
        std::string text;
        std::string value;
        // True when the result is a view into the text itself, false when the string had to be
        // decoded into the scratch buffer.
        bool borrowed;
    };
    const Case cases[] = {
        {R"("abc")", "abc", true},
        {R"("")", "", true},
        {"\"한글\"", "한글", true},
        {R"("a\nb")", "a\nb", false},
        {R"("co\u0070y")", "copy", false},
        {R"("\u00e9\u4e2d\uD83D\uDE00")", "é中😀", false},
        {R"("\u0000")", std::string(1, '\0'), false},
        {R"("x\/y")", "x/y", false},
    };
    for (const auto& c : cases) {
        TextReader reader(c.text);
        // The scratch buffer starts out filled to show that decoding does not append to what an
        // earlier read left there.
        std::string scratch = "left over";
        auto s = reader.read_string(scratch);
        ASSERT_TRUE(s) << c.text << ": " << s.error().display();
        EXPECT_EQ(*s, c.value) << c.text;
        EXPECT_EQ(reader.borrows(*s), c.borrowed) << c.text;
        // The reader is a temporary that is gone after this statement, so the result has to own
        // its bytes and cannot be a view.
        auto owned = TextReader(c.text).read_owned_string();
        ASSERT_TRUE(owned);
        EXPECT_EQ(*owned, c.value);
    }
}

// Strings are scanned sixteen and eight bytes at a time: each kind of stop, and a byte that is not
// ASCII, at every place of the first blocks, and white space runs of every length, must read as they
// do byte by byte.
TEST(JsonTextReader, StopsAndWhiteSpaceAtEveryPlaceOfAWord) {
    // Counted from the byte after the opening quote, 0 to 39 plain bytes put the stop at each
    // place of two sixteen-byte blocks and of the eight bytes after them.
    for (std::size_t before = 0; before < 40; ++before) {
        const std::string run(before, 'a');
        struct Case {
            std::string text;
            std::string value;  // or the error's display
            bool ok;
        };
        // With the opening quote in column 1, the byte after the run is in column before + 2. A
        // control character is reported there at once, but bad UTF-8 only at the closing quote,
        // one column later: with 16 leading bytes, 18 against 19.
        const Case cases[] = {
            {"\"" + run + "\"", run, true},
            {"\"" + run + "\\n\"", run + "\n", true},
            {"\"" + run + "\xc3\xa9\"", run + "\xc3\xa9", true},
            {"\"" + run + "\xff\"",
             "invalid unicode code point at line 1 column " + std::to_string(before + 3), false},
            {"\"" + run + "\x01\"",
             "control character (\\u0000-\\u001F) found while parsing a string at line 1 column " +
                 std::to_string(before + 2),
             false},
        };
        for (const auto& c : cases) {
            TextReader reader(c.text);
            std::string scratch;
            auto s = reader.read_string(scratch);
            if (c.ok) {
                ASSERT_TRUE(s) << c.text << ": " << s.error().display();
                EXPECT_EQ(*s, c.value) << c.text;
                EXPECT_TRUE(reader.end_document()) << c.text;
            } else {
                ASSERT_FALSE(s) << c.text;
                EXPECT_EQ(s.error().display(), c.value) << c.text;
            }
        }
        for (const std::string white : {" ", "\n", "\t", "\r\n", "\n\t "}) {
            // The varied white space comes first and the spaces follow, so a line feed or tab is
            // met before runs of 0 to 39 spaces.
            const std::string gap = white + std::string(before, ' ');
            const std::string text = "{" + gap + "\"k\"" + gap + ":" + gap + "[" + gap + "1" + gap + "," +
                                     gap + "true" + gap + "]" + gap + "}" + gap;
            auto value = parse_json_value(text);
            ASSERT_TRUE(value) << before << ": " << value.error().display();
            // Writing the tree back compactly drops the gaps, so one expected text serves for all
            // lengths and kinds of white space.
            EXPECT_EQ(to_compact_json(*value), R"({"k":[1,true]})") << before;
        }
        // The white space before the end counts towards the column: "[1," is three bytes, so five
        // spaces after it give column 8.
        const std::string unclosed = "[1," + std::string(before, ' ');
        EXPECT_EQ(parse_tree(unclosed),
                  "EOF while parsing a value at line 1 column " + std::to_string(before + 3));
    }
}

// The refusal of a scalar reader: scalars are consumed before their type is reported, an opening
// bracket is not.
TEST(JsonTextReader, InvalidTypePositions) {
    struct Case {
        std::string text;
        std::string expected;
        std::string message;
    };
    // The column is the number of bytes consumed on the line: in ` ["a"]` only the space is,
    // giving 1, while `"5"` is read whole, giving 3. A scalar that is itself malformed reports its
    // syntax error and not the type mismatch, as the bad escape in the last case does.
    const Case cases[] = {
        {"null", "a string", "invalid type: null, expected a string at line 1 column 4"},
        {"  true", "a string", "invalid type: boolean `true`, expected a string at line 1 column 6"},
        {"\"5\"", "u8", "invalid type: string \"5\", expected u8 at line 1 column 3"},
        {"1.0", "u8", "invalid type: floating point `1.0`, expected u8 at line 1 column 3"},
        {"-7", "a string", "invalid type: integer `-7`, expected a string at line 1 column 2"},
        {" [\"a\"]", "a string", "invalid type: sequence, expected a string at line 1 column 1"},
        {"{}", "a boolean", "invalid type: map, expected a boolean at line 1 column 0"},
        {"x", "a string", "expected value at line 1 column 1"},
        {"", "a string", "EOF while parsing a value at line 1 column 0"},
        {"nul", "a string", "EOF while parsing a value at line 1 column 3"},
        {"\"a\\q\"", "u8", "invalid escape at line 1 column 4"},
    };
    for (const auto& c : cases) {
        TextReader reader(c.text);
        EXPECT_EQ(reader.invalid_type_here(c.expected).display(), c.message) << c.text;
    }
    // The same refusal deep inside an object, reached through read_string. The colon after "s" is
    // byte 11 and the bracket byte 12; the bracket is not consumed, so the column is 11.
    TextReader reader(R"({"n":1,"s":["a"]})");
    ASSERT_TRUE(reader.begin_object());
    std::string scratch;
    ASSERT_TRUE(reader.next_key(scratch));
    ASSERT_TRUE(reader.read_colon());
    ASSERT_TRUE(reader.read_number("u8"));
    ASSERT_TRUE(reader.next_key(scratch));
    ASSERT_TRUE(reader.read_colon());
    auto s = reader.read_string(scratch);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().display(), "invalid type: sequence, expected a string at line 1 column 11");
}

// A small record reader written the way the generic readers drive the reader: the closing check
// runs before a record's own error takes its position.
struct Record {
    // An empty optional means that the key has not been seen yet, which serves both the duplicate
    // check and the missing field check. A null in the text cannot blur this, since it is refused
    // as a wrong type.
    std::optional<std::uint64_t> n;
    std::optional<std::string> s;
    std::optional<bool> b;
};

JsonResult<Record> read_record(TextReader& reader) {
    // The order matters twice: unknown_field lists the names this way, and the last loop matches
    // index i to the members of Record by it.
    static constexpr std::string_view kFields[] = {"n", "s", "b"};
    OSTREL_TRY_VOID(reader.begin_object("struct Record"));
    Record record;
    std::string scratch;
    // For errors about the record itself, which carry no position yet. The result of end_object is
    // dropped, as only its effect on the position is wanted: after the key "q" at columns 19 to 21
    // it passes the space before the colon, so the error is placed at column 22. Errors from the
    // reader's own calls are returned directly and do not pass through here.
    auto fail = [&](JsonReadError error) -> JsonResult<Record> {
        (void)reader.end_object();
        reader.attach_position(error);
        return std::unexpected(std::move(error));
    };
    while (true) {
        OSTREL_TRY(key, reader.next_key(scratch));
        if (!key) break;
        // A copy, because a key with escapes lies in scratch and not in the text.
        const std::string name(*key);
        if (name != "n" && name != "s" && name != "b") return fail(unknown_field(name, kFields));
        // Checked before the colon and the value are read, so a repeated key is refused at the key
        // itself and its second value is never looked at.
        if ((name == "n" && record.n) || (name == "s" && record.s) || (name == "b" && record.b))
            return fail(duplicate_field(name));
        OSTREL_TRY_VOID(reader.read_colon());
        if (name == "n") {
            OSTREL_TRY(v, reader.read_number("u8"));
            // Two checks share the name "u8": read_number refuses what is not a number, and the
            // conversion refuses numbers that do not fit, such as 256 or 1.0. The conversion knows
            // nothing of the text, so positioned adds the place, which is the number's last byte.
            OSTREL_TRY(n, reader.positioned(number_to_integer<std::uint8_t>(v, "u8")));
            record.n = n;
        } else if (name == "s") {
            OSTREL_TRY(v, reader.read_owned_string());
            record.s = v;
        } else {
            OSTREL_TRY(v, reader.read_bool());
            record.b = v;
        }
    }
    // next_key reports the end of the members but leaves the brace to this call. It must come
    // before the missing field check, whose errors are placed after the brace: column 17 in the
    // case that lacks `b`.
    OSTREL_TRY_VOID(reader.end_object());
    for (std::size_t i = 0; i < 3; ++i) {
        const bool seen = i == 0   ? record.n.has_value()
                          : i == 1 ? record.s.has_value()
                                   : record.b.has_value();
        if (!seen) {
            // Only the first absent field in kFields order is reported, whatever order the text
            // uses.
            JsonReadError error = missing_field(kFields[i]);
            reader.attach_position(error);
            return std::unexpected(error);
        }
    }
    return record;
}

TEST(JsonTextReader, RecordErrorsTakeThePlaceAfterTheClosingCheck) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {R"({"n":1 ,"s":"x" , "q" :1})",
         "unknown field `q`, expected one of `n`, `s`, `b` at line 1 column 22"},
        {R"({"n":1,"s":"x"  })", "missing field `b` at line 1 column 17"},
        {R"({"n":1,"s":"x","n":2})", "duplicate field `n` at line 1 column 18"},
        {R"({"n":"5"})", "invalid type: string \"5\", expected u8 at line 1 column 8"},
        {R"({"n":null})", "invalid type: null, expected u8 at line 1 column 9"},
        {R"({"n":256})", "invalid value: integer `256`, expected u8 at line 1 column 8"},
        {R"({"n":1.0})", "invalid type: floating point `1.0`, expected u8 at line 1 column 8"},
        {R"({"n":1,"s":["a"]})", "invalid type: sequence, expected a string at line 1 column 11"},
        {R"({"n":1,"s":"x","b":true} )", "ok"},
        {R"([])", "invalid type: sequence, expected struct Record at line 1 column 0"},
    };
    for (const auto& c : cases) {
        TextReader reader(c.text);
        auto record = read_record(reader);
        std::string got = record ? (reader.end_document() ? "ok" : "trailing") : record.error().display();
        EXPECT_EQ(got, c.message) << c.text;
    }
}

TEST(JsonTextReader, ArrayClosingCheck) {
    struct Case {
        std::string text;
        int take;  // elements read before the closing check
        std::string message;
    };
    // end_array looks past one comma to choose its message. In "[1,2 ,]" a bracket follows, so the
    // comma is trailing; in "[1,2,3]" another element follows, so the 3 at column 6 counts as
    // trailing characters, and so does the end of the text in "[1,2,".
    const Case cases[] = {
        {"[1,2]", 2, "ok"},
        {"[1,2,3]", 2, "trailing characters at line 1 column 6"},
        {"[1,2 ,]", 2, "trailing comma at line 1 column 7"},
        {"[1,2", 2, "EOF while parsing a list at line 1 column 4"},
        {"[1,2 3]", 2, "trailing characters at line 1 column 6"},
        {"[1,2,", 2, "trailing characters at line 1 column 5"},
    };
    for (const auto& c : cases) {
        TextReader reader(c.text);
        ASSERT_TRUE(reader.begin_array());
        for (int i = 0; i < c.take; ++i) {
            // value_or(false) folds an error and an early end of the array into one failure, since
            // both mean that the table's element count does not fit the text.
            ASSERT_TRUE(reader.next_element().value_or(false)) << c.text;
            ASSERT_TRUE(reader.skip_value()) << c.text;
        }
        auto end = reader.end_array();
        EXPECT_EQ(end ? "ok" : end.error().display(), c.message) << c.text;
    }
}

TEST(JsonTextReader, TakeNullAndPeek) {
    TextReader reader(" [null, 1, nulx]");
    // Peeking consumes nothing, so begin_array still finds the bracket afterwards.
    EXPECT_EQ(reader.peek(), Peek::Array);
    ASSERT_TRUE(reader.begin_array());
    ASSERT_TRUE(reader.next_element().value_or(false));
    EXPECT_EQ(reader.take_null().value_or(false), true);
    ASSERT_TRUE(reader.next_element().value_or(false));
    EXPECT_EQ(reader.peek(), Peek::Number);
    // The fallback is the opposite of the expected answer, so an error cannot pass for "not null".
    // The 1 is left in place, and skip_value then has to consume it before the next element is
    // asked for.
    EXPECT_EQ(reader.take_null().value_or(true), false);
    ASSERT_TRUE(reader.skip_value());
    ASSERT_TRUE(reader.next_element().value_or(false));
    // A leading n commits the reader to null: "nulx" is an error at its fourth letter, column 15,
    // and not a plain false.
    auto bad = reader.take_null();
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().display(), "expected ident at line 1 column 15");
}

}  // namespace
}  // namespace ostrel::core::json
