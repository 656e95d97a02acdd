/*
 * Checks which message bodies are read as requests, which are refused, and with what words. The
 * envelope tests cover the outer shape, nesting depth and error positions; the record tests cover
 * each kind's data. Most tests are tables of bodies, compared through outcome(), which folds
 * success and failure into one string. BothReadingsAgree instead builds three bodies from each
 * row, because data that arrives before its kind takes another path through the reader than data
 * that follows it.
 */
#include "bridge/request.hpp"

#include <gtest/gtest.h>

namespace ostrel::bridge {
namespace {

// nested_arrays(2) is `[[]]`. The depth must not be negative: converted to a size it would be huge
// and the string could not be built.
std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// "ok:<kind>" for a request, else the reader's message without its position.
std::string outcome(std::string_view body) {
    auto request = read_request(body);
    // The kind comes from the alternative the request holds, not from the body, so a body read as
    // the wrong kind shows up as a different name.
    if (request) return "ok:" + std::string(core::name_of(*request));
    // `message` leaves out the line and column that display() adds, so the tables below need not
    // change when a body's spacing does.
    return request.error().message;
}

TEST(RequestEnvelope, AcceptsAndRefusesTheseBodies) {
    struct Case {
        std::string body;
        std::string outcome;
    };
    // The object form may leave `data` out for a kind without data, but the array form may not:
    // `{"kind":"ping"}` passes and `["ping"]` is refused with length 1. The kind may also be
    // written as `{"ping":null}`, though just in the object form. An empty object or array does
    // not count as no data. The last body holds the byte 0x80, which cannot start a character in
    // UTF-8.
    const Case cases[] = {
        {R"({"kind":"ping"})", "ok:ping"},
        {R"({"kind":"ping","data":null})", "ok:ping"},
        {R"({"data":null,"kind":"ping"})", "ok:ping"},
        {R"(["ping",null])", "ok:ping"},
        {" \t\r\n{\"kind\":\"ping\"} \t\r\n", "ok:ping"},
        {R"({"kind":{"ping":null}})", "ok:ping"},
        {R"({"kind":"list_tab_sets"})", "ok:list_tab_sets"},
        {R"(["poll_browser_command",null])", "ok:poll_browser_command"},
        {R"({"kind":"delete_tab_set","data":{"id":"x"}})", "ok:delete_tab_set"},
        {R"({"data":{"id":"x"},"kind":"delete_tab_set"})", "ok:delete_tab_set"},
        {R"(["delete_tab_set",["x"]])", "ok:delete_tab_set"},
        // Refusals.
        {R"(["ping"])", "invalid length 1, expected adjacently tagged enum Request"},
        {R"([])", "invalid length 0, expected adjacently tagged enum Request"},
        {R"(["ping",null,1])", "trailing characters"},
        {R"(["ping"  ,  null  ,  ])", "trailing comma"},
        {R"({"kind":"ping","data":{}})", "invalid type: map, expected unit"},
        {R"({"kind":"ping","data":[]})", "invalid type: sequence, expected unit"},
        {R"({"data":{},"kind":"ping"})", "invalid type: map, expected unit"},
        {R"({"kind":"Ping"})",
         "unknown variant `Ping`, expected one of `ping`, `save_tab_set`, `list_tab_sets`, `delete_tab_set`, "
         "`connect_browser`, `browser_focus`, `poll_browser_command`, `check_browser_command`, "
         "`complete_browser_command`, `save_tab_stash`, `get_last_stash`, `mark_stash_restored`"},
        {R"({"kind":"ping","id":1})", R"(invalid value: string "id", expected "kind" or "data")"},
        {R"({"kind":"ping","kind":"ping"})", "duplicate field `kind`"},
        {R"({"kind":"ping","data":null,"data":null})", "duplicate field `data`"},
        {R"({"data":null})", "missing field `kind`"},
        {R"({})", "missing field `kind`"},
        {R"({"kind":"delete_tab_set"})", "missing field `data`"},
        {R"([{"ping":null},null])", "invalid type: map, expected variant identifier"},
        {R"("ping")", R"(invalid type: string "ping", expected adjacently tagged enum Request)"},
        {"7", "invalid type: integer `7`, expected adjacently tagged enum Request"},
        {"true", "invalid type: boolean `true`, expected adjacently tagged enum Request"},
        {"null", "invalid type: null, expected adjacently tagged enum Request"},
        {R"({"kind":"ping"}x)", "trailing characters"},
        {R"({"kind":"ping"}{})", "trailing characters"},
        {"", "EOF while parsing a value"},
        {R"({"kind":"pi)", "EOF while parsing a string"},
        {"{\"kind\":\"ping\",\"data\":\"\x80\"}", "invalid unicode code point"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(c.body), c.outcome) << c.body;
}

// These bodies sit on both sides of the depth limit, and the message shows whether the depth or
// the expected type refused them.
TEST(RequestEnvelope, NestingOf128LevelsIsRefused) {
    // The envelope is the first level. Data met before the kind is parsed whole, so the depth is what
    // refuses it; read after the kind, the record refuses the first bracket it does not expect.
    EXPECT_EQ(outcome(R"({"data":)" + nested_arrays(126) + R"(,"kind":"ping"})"),
              "invalid type: sequence, expected unit");
    // One level for the envelope and 127 for the arrays make 128, which is refused. With 126
    // arrays, as above, the total is 127: the data is parsed and then refused for not being null.
    EXPECT_EQ(outcome(R"({"data":)" + nested_arrays(127) + R"(,"kind":"ping"})"), "recursion limit exceeded");
    // Here the outermost bracket is the envelope in its array form, and the second stands where
    // the kind's name belongs. Reading stops there, long before the depth matters.
    EXPECT_EQ(outcome(nested_arrays(128)), "invalid type: sequence, expected variant identifier");
    // The kind comes first, so the records read the brackets as they arrive: the first opens
    // `tabs`, the second a tab in array form, and the third stands where the address string
    // belongs. Just the refusal is checked here, not its message.
    EXPECT_FALSE(read_request(R"({"kind":"save_tab_set","data":{"display_name":"n","tabs":)" +
                              nested_arrays(127) + "}}"));
}

TEST(RequestEnvelope, ErrorsCarryTheirPosition) {
    auto request = read_request(R"({"kind":"ping","id":1})");
    // This has to stop the test, since the lines below read an error that exists only if the body
    // was refused.
    ASSERT_FALSE(request);
    EXPECT_TRUE(request.error().has_position());
    // The column number is left out of the search, so the test holds wherever the reader places
    // the error. The line is 1 because the body has no line break.
    EXPECT_NE(request.error().display().find(" at line 1 column "), std::string::npos)
        << request.error().display();
}

// Each record read from the text (kind first, or the array form) and from the buffered copy (data
// first) gives the same request, or is refused by both.
TEST(RequestRecords, BothReadingsAgree) {
    // `data` is raw JSON text pasted into each body. An empty `expected` means that all three
    // bodies must be refused.
    struct Case {
        std::string kind;
        std::string data;
        std::optional<Request> expected;
    };
    using core::BrowserKind;
    // The four values are the changed and skipped counts, the errors and the message; the other
    // six members stay empty. That is the result of reading `[3,0,[],"done"]`, where the later
    // elements are absent.
    core::BrowserCommandResult minimal{3, 0, {}, "done", {}, {}, {}, {}, {}, {}};
    const std::string uuid = "6f1c1e35-4b8a-4d54-9a51-6a7a8c0f2b11";
    // The window ids test the range of a 32-bit integer: 2147483647 and -2147483648 are taken,
    // 2147483648 is refused. A number must also be written as an integer, so 7.0, 7e0 and -0 are
    // refused although their values are whole. Nothing is converted between types: `focused` takes
    // neither 1 nor "true". In the array form of connect_browser an absent window needs its null,
    // so `["c","edge",null,true]` passes and `["c","edge",true]` does not.
    const Case cases[] = {
        {"save_tab_set",
         R"({"display_name":"Work","tabs":[{"url":"https://a"},{"url":"https://b","title":null},["https://c"],["https://d","D"],{"title":"","url":"https://e"}]})",
         SaveTabSetData{"Work",
                        {{"https://a", {}},
                         {"https://b", {}},
                         {"https://c", {}},
                         {"https://d", "D"},
                         {"https://e", ""}}}},
        {"save_tab_set", R"({"display_name":"n","tabs":[]})", SaveTabSetData{"n", {}}},
        {"save_tab_set", R"({"display_name":"n","tabs":null})", std::nullopt},
        {"save_tab_set", R"({"display_name":"n","tabs":[{"url":"https://a"},{"title":"t"}]})", std::nullopt},
        {"save_tab_set", R"({"display_name":"n","tabs":[[]]})", std::nullopt},
        {"save_tab_set", R"(["n",[]])", SaveTabSetData{"n", {}}},
        {"save_tab_set", R"(["n"])", std::nullopt},
        {"connect_browser", R"({"client_id":"c","browser":"chrome","focused":true})",
         ConnectBrowserData{"c", BrowserKind::Chrome, std::nullopt, true}},
        {"connect_browser", R"({"client_id":"c","browser":{"edge":null},"window_id":-1,"focused":false})",
         ConnectBrowserData{"c", BrowserKind::Edge, -1, false}},
        {"connect_browser", R"({"client_id":"c","browser":"edge","window_id":2147483647,"focused":false})",
         ConnectBrowserData{"c", BrowserKind::Edge, 2147483647, false}},
        {"connect_browser", R"({"client_id":"c","browser":"edge","window_id":-2147483648,"focused":false})",
         ConnectBrowserData{"c", BrowserKind::Edge, -2147483648, false}},
        {"connect_browser", R"({"client_id":"c","browser":"edge","window_id":2147483648,"focused":false})",
         std::nullopt},
        {"connect_browser", R"({"client_id":"c","browser":"edge","window_id":7.0,"focused":false})",
         std::nullopt},
        {"connect_browser", R"({"client_id":"c","browser":"edge","window_id":7e0,"focused":false})",
         std::nullopt},
        {"connect_browser", R"({"client_id":"c","browser":"edge","window_id":-0,"focused":false})",
         std::nullopt},
        {"connect_browser", R"({"client_id":"c","browser":"Edge","focused":false})", std::nullopt},
        {"connect_browser", R"({"client_id":"c","browser":null,"focused":false})", std::nullopt},
        {"connect_browser", R"({"client_id":"c","browser":"edge","focused":1})", std::nullopt},
        {"connect_browser", R"({"client_id":"c","browser":"edge","focused":"true"})", std::nullopt},
        {"connect_browser", R"(["c","edge",null,true])",
         ConnectBrowserData{"c", BrowserKind::Edge, std::nullopt, true}},
        {"connect_browser", R"(["c","edge",true])", std::nullopt},
        {"browser_focus", R"({"focused":false})", BrowserFocusData{std::nullopt, false}},
        {"browser_focus", R"([5,true])", BrowserFocusData{5, true}},
        {"check_browser_command", R"({"id":"x"})", CommandId{"x"}},
        {"check_browser_command", R"({"id":"x","Id":"y"})", std::nullopt},
        {"check_browser_command", R"({"id":"x","id":"x"})", std::nullopt},
        {"check_browser_command", R"(["x","y"])", std::nullopt},
        {"check_browser_command", R"("x")", std::nullopt},
        {"complete_browser_command", R"({"id":"x","result":[3,0,[],"done"]})",
         CompleteBrowserData{"x", minimal}},
        {"complete_browser_command",
         R"({"result":{"changed_count":3,"skipped_count":0,"errors":[],"message":"done"},"id":"x"})",
         CompleteBrowserData{"x", minimal}},
        {"complete_browser_command", R"({"id":"x","result":[3,0,[]]})", std::nullopt},
        {"complete_browser_command",
         R"({"id":"x","result":{"changed_count":3,"skipped_count":0,"errors":[],"message":"","v2":1}})",
         std::nullopt},
        {"save_tab_stash", R"({"command_id":"x","tabs":[["https://a","A"]]})",
         SaveStashData{"x", {{"https://a", "A"}}}},
        {"save_tab_stash", R"({"command_id":"x","tabs":[{"url":"https://a","favicon":"f"}]})", std::nullopt},
        {"get_last_stash", R"({"command_id":"x"})", StashCommandId{"x"}},
        {"mark_stash_restored", R"({"command_id":"x","stash_id":")" + uuid + R"("})",
         MarkStashData{"x", uuid}},
        {"mark_stash_restored", R"({"command_id":"x"})", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string kind_first = R"({"kind":")" + c.kind + R"(","data":)" + c.data + "}";
        // With the data in front, the reader does not yet know which record it is for, so it keeps
        // a copy and reads the record from that once the kind is known. For CommandId the body is
        // `{"data":{"id":"x"},"kind":"check_browser_command"}`.
        const std::string data_first = R"({"data":)" + c.data + R"(,"kind":")" + c.kind + R"("})";
        // The envelope's array form, with the kind first, so the data is read straight from the
        // text as in kind_first. The data itself may still be an object or an array.
        const std::string array_form = R"([")" + c.kind + R"(",)" + c.data + "]";
        for (const auto& body : {kind_first, data_first, array_form}) {
            auto request = read_request(body);
            if (c.expected) {
                // An assertion that ends the test, because the next line dereferences the request.
                // The text after it is built only on failure, when there is an error to display.
                ASSERT_TRUE(request) << body << ": " << request.error().display();
                // Variants are equal when they hold the same alternative with equal members, so
                // this checks the kind as well as the data.
                EXPECT_EQ(*request, *c.expected) << body;
            } else {
                // Just the refusal is compared: the two paths may word it differently, as the next
                // test shows for `["x","y"]`.
                EXPECT_FALSE(request) << body;
            }
        }
    }
}

// Unlike the test above, this one fixes the wording, which names the record, the field or the type
// that was expected.
TEST(RequestRecords, MessagesNameTheRecordAndTheField) {
    struct Case {
        std::string body;
        std::string message;
    };
    // When several fields are missing, the first in table order is named: the first body lacks
    // `client_id` and `focused`, and the message says `client_id`. An array that is too short
    // reports its own length and the record's full count, 3 against 4. An array that is too long
    // depends on the path: `["x","y"]` for a record of one field is "trailing characters" when
    // read from the text, and a wrong length when read from the copy. The integer -0 is reported
    // as the floating point number -0.0.
    const Case cases[] = {
        {R"({"kind":"connect_browser","data":{"browser":"chrome","window_id":1}})",
         "missing field `client_id`"},
        {R"({"kind":"connect_browser","data":{"client_id":"c","window_id":1}})", "missing field `browser`"},
        {R"({"kind":"connect_browser","data":["c","edge",null]})",
         "invalid length 3, expected struct ConnectBrowserData with 4 elements"},
        {R"({"kind":"connect_browser","data":{"client_id":"c","browser":"edge","window_id":2147483648,"focused":true}})",
         "invalid value: integer `2147483648`, expected i32"},
        {R"({"kind":"connect_browser","data":{"client_id":"c","browser":"edge","window_id":-0,"focused":true}})",
         "invalid type: floating point `-0.0`, expected i32"},
        {R"({"kind":"connect_browser","data":{"client_id":"c","browser":"edge","focused":null}})",
         "invalid type: null, expected a boolean"},
        {R"({"kind":"connect_browser","data":{"client_id":"c","browser":"firefox","focused":true}})",
         "unknown variant `firefox`, expected `chrome` or `edge`"},
        {R"({"kind":"connect_browser","data":{"client":"c"}})",
         "unknown field `client`, expected one of `client_id`, `browser`, `window_id`, `focused`"},
        {R"({"kind":"check_browser_command","data":{"id":"x","Id":"y"}})",
         "unknown field `Id`, expected `id`"},
        {R"({"kind":"check_browser_command","data":{"id":"x","id":"x"}})", "duplicate field `id`"},
        {R"({"kind":"check_browser_command","data":["x","y"]})", "trailing characters"},
        {R"({"data":["x","y"],"kind":"check_browser_command"})",
         "invalid length 2, expected 1 element in sequence"},
        {R"({"kind":"check_browser_command","data":7})",
         "invalid type: integer `7`, expected struct CommandId"},
        {R"({"kind":"save_tab_set","data":{"display_name":"n","tabs":[[]]}})",
         "invalid length 0, expected struct IncomingTab with 2 elements"},
        {R"({"kind":"save_tab_set","data":{"display_name":"n","tabs":null}})",
         "invalid type: null, expected a sequence"},
        {R"({"kind":"complete_browser_command","data":{"id":"x","result":[3,0,[]]}})",
         "invalid length 3, expected struct BrowserCommandResult with 10 elements"},
    };
    // The whole message has to match, so a renamed field, or one added to a listed record, needs
    // its new text here.
    for (const auto& c : cases) EXPECT_EQ(outcome(c.body), c.message) << c.body;
}

}  // namespace
}  // namespace ostrel::bridge
