// The built ostrel-bridge as the browser runs it: a child process fed framed messages on its
// standard input, on a real library file that this test process also opens, as the desktop would.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include <fmt/format.h>

#include "bridge/bridge_main.hpp"
#include "bridge/bridge_testing.hpp"
#include "bridge/browser_requests.hpp"
#include "bridge/framing.hpp"
#include "bridge/host_process.hpp"
#include "bridge/texts.hpp"
#include "ostrel-core/support/utf8_path.hpp"
#include "ostrel-storage/data_folder.hpp"
#include "ostrel-storage/tab_sets.hpp"
#include "test_paths.hpp"

namespace ostrel::bridge {
namespace {

namespace fs = std::filesystem;
using Environment = std::map<std::string, std::string>;

// Compared byte for byte, so the version here has to move together with the one the program
// reports.
const std::string kPong = R"({"kind":"pong","version":"1.3.2"})";
const std::string kMalformed = R"({"kind":"error","message":"알 수 없는 요청입니다"})";
// Browser requests refused for different reasons all get this text, so a test that expects it does
// not show by itself which check refused.
const std::string kFailure = R"({"kind":"error","message":")" + std::string(texts::kBrowserFailure) + R"("})";
const std::string kClient = "6f1c1e35-4b8a-4d54-9a51-6a7a8c0f2b11";

// Puts the message between the quotes without escaping it, so it suits only sentences free of
// quotes, backslashes and control characters.
std::string error_text(std::string_view message) {
    return R"({"kind":"error","message":")" + std::string(message) + R"("})";
}

// For tests that put several messages, or a whole one and a broken one, into a single raw write;
// round_trip and send take the bare body.
std::string frame(std::string_view body) {
    return frame_length_bytes(static_cast<std::uint32_t>(body.size())) + std::string(body);
}

// Compares a reply with an expected text in which "<uuid>" stands for any new random id; gives the
// ids found, in order.
std::optional<std::vector<std::string>> match_with_ids(std::string_view expected, std::string_view actual) {
    constexpr std::string_view kPlaceholder = "<uuid>";
    std::vector<std::string> ids;
    while (true) {
        // Each pass settles the text up to one placeholder and then drops it from both views,
        // which keeps them aligned although the placeholder has 6 characters and an id 36.
        const auto at = expected.find(kPlaceholder);
        if (at == std::string_view::npos) {
            // With no placeholder left the remainders must be equal, so extra bytes at the end of
            // the reply fail the match.
            if (expected != actual) return std::nullopt;
            return ids;
        }
        // The size check also keeps the next substr in range. Taking substr(0, at) of a shorter
        // text is harmless, as it is cut at the end and then compares unequal.
        if (actual.substr(0, at) != expected.substr(0, at) || actual.size() < at + 36) return std::nullopt;
        const std::string id(actual.substr(at, 36));
        auto parsed = core::parse_uuid(id);
        // The trip through parse_uuid and to_string admits only the spelling that to_string
        // prints; the same id in capitals or braces fails.
        if (!parsed || core::to_string(*parsed) != id) return std::nullopt;
        ids.push_back(id);
        expected.remove_prefix(at + kPlaceholder.size());
        actual.remove_prefix(at + 36);
    }
}

// Gives each test its own temporary folder in the role of APPDATA and starts the real program on
// it. No library is made up front: a test that wants one calls create_library before start,
// because the program looks for the file once, as it starts, and ends if there is none.
class BridgeProgram : public ::testing::Test {
protected:
    testing::TempDir dir;
    // A fixture member because create_library passes its address on: databases held by a test body
    // or by a derived fixture are destroyed before it.
    storage::testing::CountingUuids uuids;
    // This path and the one below are initialised from the members above them, so the order of
    // declaration has to stay.
    fs::path data_folder = dir / "com.ostrel.desktop";
    fs::path library = storage::database_path(data_folder);

    // APPDATA is the parent of the data folder, as the program appends the folder's own name
    // itself.
    Environment environment() const { return {{"APPDATA", dir.path().string()}}; }

    // What the desktop program does on its first start.
    storage::Database create_library() {
        // The call returns an error, so a false result is success.
        EXPECT_FALSE(storage::create_data_folder(data_folder));
        auto db = storage::open_database(library, storage::DatabaseOptions{&core::system_clock(), &uuids});
        if (!db) {
            ADD_FAILURE() << db.error().debug();
            // There is no Database to return, so the whole test process stops; the failure is
            // recorded first to get the cause printed.
            std::abort();
        }
        return std::move(*db);
    }

    static HostProcess start(const Environment& environment) {
        // The extra argument is in the form of the extension origin that Chrome passes to a native
        // messaging host.
        auto host = HostProcess::start(OSTREL_BRIDGE_PROGRAM, environment, {"chrome-extension://companion/"});
        if (!host) {
            ADD_FAILURE() << "cannot start " << OSTREL_BRIDGE_PROGRAM << ": " << host.error().message();
            std::abort();
        }
        return std::move(*host);
    }
    HostProcess start() const { return start(environment()); }

    static std::string reply_to(HostProcess& host, std::string_view request) {
        // The outer level tells whether the exchange worked, the inner one whether a reply came
        // before the output ended. If either is missing the caller gets a fixed text, so its own
        // comparison fails too and nothing empty is dereferenced.
        auto reply = host.round_trip(request);
        EXPECT_TRUE(reply && *reply) << request;
        return reply && *reply ? **reply : std::string("<no reply>");
    }
};

// ---- Start-up ----

TEST_F(BridgeProgram, WithoutADataFolderItExitsWithStatusOne) {
    // The last row holds the XDG variable to the same rule as APPDATA: a relative path counts as
    // unset, and with no HOME given there is nothing to fall back on.
    const Environment cases[] = {
        {},
        {{"APPDATA", ""}},  // empty or relative counts as unset: it would point into the browser's folder
        {{"APPDATA", "relative"}},
        {{"XDG_DATA_HOME", "relative"}},
    };
    for (const auto& env : cases) {
        auto exit = start(env).finish();
        EXPECT_EQ(exit.status, 1) << env.size();
        EXPECT_EQ(exit.error_output, "ostrel-bridge: APPDATA is not set\n");
        // Standard output carries only framed replies, so a start-up message must not appear
        // there.
        EXPECT_EQ(exit.output, "");
    }
}

TEST_F(BridgeProgram, WithoutAppdataTheUsersDataFolderServes) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows names the data folder through APPDATA alone";
#endif
    auto db = create_library();
    const fs::path home = dir / "home";
    fs::create_directories(home / ".local" / "share");
    // XDG_DATA_HOME names the parent of the data folder directly, while HOME is searched below
    // .local/share; the link lets both cases reach the one library.
    fs::create_directory_symlink(data_folder, home / ".local" / "share" / "com.ostrel.desktop");
    for (const Environment& env :
         {Environment{{"XDG_DATA_HOME", dir.path().string()}}, Environment{{"HOME", home.string()}}}) {
        auto host = start(env);
        EXPECT_EQ(reply_to(host, R"({"kind":"ping"})"), kPong);
        auto exit = host.finish();
        EXPECT_EQ(exit.status, 0);
        EXPECT_EQ(exit.error_output, "");
    }
}

// The browser hands APPDATA over as the system keeps it; a folder named in Korean, as a user's own may
// be, still leads to the library the desktop program made there.
TEST_F(BridgeProgram, TheLibraryIsFoundUnderAnAppdataNamedInAnyScript) {
    const fs::path app_data = dir.path() / core::path_from_utf8("사용자 데이터");
    const fs::path folder = app_data / storage::kDataFolderName;
    ASSERT_FALSE(storage::create_data_folder(folder));
    auto db = storage::open_database(storage::database_path(folder));
    ASSERT_TRUE(db) << db.error().debug();
    auto host = start({{"APPDATA", core::path_to_utf8(app_data)}});
    // The data is an array here, in field order: client id, browser, window, focused. Other tests
    // send the same request with named fields, and both forms must be accepted.
    EXPECT_EQ(reply_to(host, R"({"kind":"connect_browser","data":[")" + kClient + R"(","chrome",7,true]})"),
              R"({"kind":"connected"})");
    // Reading through the test's own connection proves that the child opened this file and not one
    // under a garbled path. It has to come before finish, since the end of input removes the
    // client's row.
    EXPECT_EQ(testing::query(*db, "SELECT id || ' ' || window_id FROM browser_clients"), kClient + " 7");
    EXPECT_EQ(host.finish().error_output, "");
}

TEST_F(BridgeProgram, AMissingLibraryIsAnsweredBeforeAnyMessageIsRead) {
    // First no data folder at all, then an empty one. The order matters, because the second pass
    // creates the folder that the first needs to be absent.
    for (bool folder_exists : {false, true}) {
        if (folder_exists) fs::create_directory(data_folder);
        auto host = start();
        // Nothing is sent: the reply comes all the same, and the program ends without reading.
        auto reply = host.receive();
        ASSERT_TRUE(reply && *reply);
        EXPECT_EQ(**reply, error_text("KESTOVAN을 먼저 한 번 실행해 주세요"));
        auto exit = host.finish();
        EXPECT_EQ(exit.status, 0);
        // finish gives what is left after the receive above, so an empty output means there was
        // exactly one reply.
        EXPECT_EQ(exit.output, "");
        EXPECT_EQ(exit.error_output, "");
        // The program must leave the disk as it found it: it creates neither the folder nor the
        // file.
        EXPECT_EQ(fs::exists(data_folder), folder_exists);
        EXPECT_FALSE(fs::exists(library));
    }
}

TEST_F(BridgeProgram, ALibraryThatCannotBeOpenedIsReportedThenRefused) {
    // The start-up check asks only whether the path exists, so a folder passes it and the failure
    // comes from opening the database, which is the branch wanted here.
    fs::create_directories(library);  // a folder where the file should be
    auto host = start();
    auto reply = host.receive();
    ASSERT_TRUE(reply && *reply);
    EXPECT_EQ(**reply, error_text("KESTOVAN 저장소를 열지 못했습니다"));
    auto exit = host.finish();
    EXPECT_EQ(exit.status, 0);
    EXPECT_EQ(exit.error_output,
              "ostrel-bridge: cannot open the library: the local database could not be used\n");
    EXPECT_EQ(exit.output, "");
}

TEST_F(BridgeProgram, AnInputThatEndsBeforeAWholeLengthEndsQuietly) {
    auto db = create_library();
    // A length takes four bytes and these inputs hold 0, 1, 2 and 3 of them. The last two state
    // their size because a string built from the bare literal would end at its first zero byte.
    for (std::string input :
         {std::string(), std::string("\x05"), std::string("\x05\x00", 2), std::string("\x05\x00\x00", 3)}) {
        auto host = start();
        ASSERT_TRUE(host.write(input));
        auto exit = host.finish();
        EXPECT_EQ(exit.status, 0) << input.size();
        EXPECT_EQ(exit.output, "") << input.size();
        EXPECT_EQ(exit.error_output, "") << input.size();
    }
}

// ---- Framing ----

TEST_F(BridgeProgram, AMessageOfExactlyTheCapIsServed) {
    auto db = create_library();
    std::string body = R"({"kind":"ping"})";
    // Trailing spaces are legal JSON whitespace, so the body grows to the cap of 262,144 bytes and
    // still reads as a ping.
    body.resize(MAX_NATIVE_MESSAGE_BYTES, ' ');
    auto host = start();
    EXPECT_EQ(reply_to(host, body), kPong);
    EXPECT_EQ(host.finish().status, 0);
}

TEST_F(BridgeProgram, AMessageOverTheCapIsRefusedUnreadAndEndsTheSession) {
    auto db = create_library();
    auto host = start();
    // A client is registered first so that the count of 0 at the end shows its removal and not a
    // table that was empty all along.
    ASSERT_TRUE(host.round_trip(R"({"kind":"connect_browser","data":{"client_id":")" + kClient +
                                R"(","browser":"chrome","window_id":1,"focused":true}})"));
    // The announced body never comes: the length alone is refused, and the ping behind it is not read.
    ASSERT_TRUE(host.write(frame_length_bytes(MAX_NATIVE_MESSAGE_BYTES + 1) + frame(R"({"kind":"ping"})")));
    auto reply = host.receive();
    ASSERT_TRUE(reply && *reply);
    EXPECT_EQ(**reply, error_text("보낸 내용이 너무 큽니다"));
    auto after = host.receive();  // the program has ended while its input is still open
    // The receive succeeds but holds no reply: the output has ended, and the ping behind the
    // refused length was not answered.
    ASSERT_TRUE(after);
    EXPECT_FALSE(*after);
    auto exit = host.finish();
    EXPECT_EQ(exit.status, 0);
    EXPECT_EQ(exit.error_output, "ostrel-bridge: refused a 262145 byte message\n");
    EXPECT_EQ(testing::query(db, "SELECT count(*) FROM browser_clients"), "0");
}

TEST_F(BridgeProgram, AZeroLengthMessageIsMalformedAndTheNextIsServed) {
    auto db = create_library();
    auto host = start();
    // A frame of length 0 is complete, so the stream stays in step and the loop goes on to the
    // next message. The empty body fails only later, as JSON, which is why the position is column
    // 0.
    EXPECT_EQ(reply_to(host, ""), kMalformed);
    EXPECT_EQ(reply_to(host, R"({"kind":"ping"})"), kPong);
    auto exit = host.finish();
    EXPECT_EQ(exit.error_output,
              "ostrel-bridge: malformed request: EOF while parsing a value at line 1 column 0\n");
}

// A request cannot write lines of its own into the program's standard error.
TEST_F(BridgeProgram, ARequestsTextStaysInsideItsOneErrorLine) {
    auto db = create_library();
    auto host = start();
    // Inside the raw string these are JSON escapes, so the reader decodes them into a real line
    // feed and a real escape character; the error line must show them escaped again.
    EXPECT_EQ(reply_to(host, R"({"kind":"x\nostrel-bridge: forged \u001b[2J"})"), kMalformed);
    auto exit = host.finish();
    EXPECT_EQ(exit.error_output,
              "ostrel-bridge: malformed request: unknown variant `x\\nostrel-bridge: forged \\u{1b}[2J`, "
              "expected one of `ping`, `save_tab_set`, `list_tab_sets`, `delete_tab_set`, `connect_browser`, "
              "`browser_focus`, `poll_browser_command`, `check_browser_command`, `complete_browser_command`, "
              "`save_tab_stash`, `get_last_stash`, `mark_stash_restored` at line 1 column 44\n");
}

TEST_F(BridgeProgram, ABodyCutShortIsAReadFailureWithoutAReply) {
    auto db = create_library();
    auto host = start();
    ASSERT_TRUE(host.round_trip(R"({"kind":"connect_browser","data":{"client_id":")" + kClient +
                                R"(","browser":"chrome","window_id":1,"focused":true}})"));
    // Announces 20 bytes and sends 10; finish then closes the input, which cuts the body short.
    ASSERT_TRUE(host.write(frame_length_bytes(20) + "0123456789"));
    auto exit = host.finish();
    EXPECT_EQ(exit.status, 0);
    EXPECT_EQ(exit.output, "");
    EXPECT_EQ(exit.error_output,
              "ostrel-bridge: read failed: the input ended after 10 of 20 bytes of a message\n");
    // A read failure breaks the loop without a reply, yet the path after the loop still runs and
    // ends the client's session.
    EXPECT_EQ(testing::query(db, "SELECT count(*) FROM browser_clients"), "0");
}

// A length whose bytes are a line feed, a carriage return or Ctrl-Z reaches the program unchanged, as
// none would in a text-mode stream.
TEST_F(BridgeProgram, TheInputIsReadAsBytes) {
    auto db = create_library();
    auto host = start();
    // On a little-endian machine 0x0A0D, or 2573, is sent as 0D 0A 00 00, the pair a text-mode
    // stream would shrink to one line feed, and 0x1A puts Ctrl-Z first. Even the smallest length,
    // 26, exceeds the ping's 15 characters, so resize only pads.
    for (std::size_t length :
         {std::size_t{0x0A0D}, std::size_t{0x0D0A}, std::size_t{0x1A}, std::size_t{0x1A0A}}) {
        std::string body = R"({"kind":"ping"})";
        body.resize(length, ' ');
        EXPECT_EQ(reply_to(host, body), kPong) << length;
    }
    EXPECT_EQ(host.finish().error_output, "");
}

TEST_F(BridgeProgram, TwoMessagesInOneWriteGetTwoReplies) {
    auto db = create_library();
    auto host = start();
    // Both frames may be waiting when the first is read, so a reader that took more than the
    // announced length would lose the start of the second.
    ASSERT_TRUE(host.write(frame(R"({"kind":"ping"})") + frame(R"(["list_tab_sets",null])")));
    auto first = host.receive();
    auto second = host.receive();
    ASSERT_TRUE(first && *first && second && *second);
    EXPECT_EQ(**first, kPong);
    EXPECT_EQ(**second, R"({"kind":"tab_sets","sets":[]})");
}

TEST_F(BridgeProgram, AReplyOverTheCapIsReplacedByTheTooLargeError) {
    auto db = create_library();
    // 270 sets with names of 1,000 bytes make a list of about 290,000 bytes.
    ASSERT_TRUE(
        db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 270) "
                   "INSERT INTO tab_sets (id, display_name, created_at, updated_at) "
                   "SELECT 'set-' || i, printf('%.1000c', 'n'), 0, i FROM n"));
    auto host = start();
    const std::string reply = reply_to(host, R"({"kind":"list_tab_sets"})");
    // The list itself was read without trouble; the swap happens when the reply is written, after
    // encoding has shown its size.
    EXPECT_EQ(reply, error_text("받을 탭 정보가 너무 큽니다"));
    // Counts bytes, not characters: 29 for the JSON around the sentence, 33 for its 11 Hangul
    // syllables at 3 bytes each in UTF-8, and 4 for the spaces.
    EXPECT_EQ(reply.size(), 66u);
}

// ---- Requests ----

TEST_F(BridgeProgram, RefusedRequestsGetTheSameReplyAndTheReadersMessage) {
    auto db = create_library();
    // Each of these fails in read_request, before any handler runs. Several come in two versions,
    // with data before and after kind, because the reader may meet the data before it knows which
    // request it belongs to.
    const std::string bodies[] = {
        R"(["ping"])",
        R"({"kind":"ping","data":{}})",
        R"({"kind":"ping","data":[]})",
        R"({"kind":"Ping"})",
        R"({"kind":"ping","id":1})",
        R"({"kind":"ping","kind":"ping"})",
        R"({"data":null})",
        R"({})",
        R"({"kind":"delete_tab_set"})",
        R"({"data":{"id":"x"},"kind":"delete_tab_set","data":{"id":"x"}})",
        R"({"kind":"delete_tab_set","data":{"id":"x","extra":1}})",
        R"({"data":{"id":"x","extra":1},"kind":"delete_tab_set"})",
        R"(["delete_tab_set",{"id":"x"},null])",
        R"({"kind":"check_browser_command","data":["x","y"]})",
        R"({"data":["x","y"],"kind":"check_browser_command"})",
        R"({"data":)" + std::string(127, '[') + std::string(127, ']') + R"(,"kind":"ping"})",
        R"({"kind":"ping"} x)",
        R"("ping")",
        "null",
        "{\"kind\":\"ping\",\"data\":\"\xff\"}",
    };
    auto host = start();
    std::string expected_errors;
    for (const auto& body : bodies) {
        EXPECT_EQ(reply_to(host, body), kMalformed) << body;
        // The expected line comes from the same reader called in this process, so the loop checks
        // that the program passes its message on unchanged, one line per body and in order. A
        // change of wording would alter both sides alike.
        expected_errors += "ostrel-bridge: malformed request: " + read_request(body).error().display() + "\n";
    }
    auto exit = host.finish();
    EXPECT_EQ(exit.error_output, expected_errors);
    // A few lines in full, so the prefix, message and position are pinned once by hand.
    EXPECT_NE(
        exit.error_output.find("ostrel-bridge: malformed request: invalid length 1, expected adjacently "
                               "tagged enum Request at line 1 column 8\n"),
        std::string::npos);
    // The position is the end of the repeated key: the first pair and its comma take 15
    // characters, and the second key with its quotes takes 16 to 21.
    EXPECT_NE(exit.error_output.find(
                  "ostrel-bridge: malformed request: duplicate field `kind` at line 1 column 21\n"),
              std::string::npos);
    // The ping takes 15 characters and the space after it is allowed, so the refused x stands at
    // column 17.
    EXPECT_NE(
        exit.error_output.find("ostrel-bridge: malformed request: trailing characters at line 1 column 17\n"),
        std::string::npos);
}

TEST_F(BridgeProgram, TabSetRequests) {
    auto db = create_library();
    auto host = start();
    // Five tabs go in and three are kept: about:blank and the address with a leading space are
    // dropped, while the repeated address stays. Titles are trimmed and a blank one is stored as
    // NULL; the name loses its control character but keeps its space.
    const std::string save =
        R"({"kind":"save_tab_set","data":{"display_name":"\u0007 Work","tabs":[)"
        R"({"url":"https://a.example/1","title":"  First  "},["https://b.example"],{"url":"about:blank"},)"
        R"({"url":" https://lead.space"},{"url":"https://a.example/1","title":"   "}]}})";
    auto saved = match_with_ids(R"({"kind":"saved","id":"<uuid>","tab_count":3})", reply_to(host, save));
    ASSERT_TRUE(saved);
    const std::string id = saved->front();
    EXPECT_EQ(testing::query(db, "SELECT display_name FROM tab_sets WHERE id = '" + id + "'"), " Work");
    // Positions run over the kept tabs, 0 to 2, with no gaps where tabs were dropped.
    EXPECT_EQ(testing::query(
                  db,
                  "SELECT group_concat(position || ' ' || url || ' ' || ifnull(title, 'NULL'), '|') FROM "
                  "(SELECT * FROM tab_set_urls ORDER BY position)"),
              "0 https://a.example/1 First|1 https://b.example NULL|2 https://a.example/1 NULL");
    // The program's clock set this time, so the test reads it back instead of predicting it.
    const std::string updated_at = testing::query(db, "SELECT updated_at FROM tab_sets");
    EXPECT_EQ(reply_to(host, R"({"kind":"list_tab_sets"})"),
              R"({"kind":"tab_sets","sets":[{"id":")" + id +
                  R"(","display_name":" Work","tab_count":3,"updated_at":)" + updated_at + "}]}");
    EXPECT_EQ(reply_to(host, R"({"kind":"save_tab_set","data":{"display_name":"x","tabs":[]}})"),
              error_text("저장할 수 있는 탭이 없습니다"));
    std::string many = R"({"kind":"save_tab_set","data":{"display_name":"x","tabs":[)";
    // Builds 201 tabs, one more than the limit, with a comma before each but the first.
    for (int i = 0; i < 201; ++i) many += std::string(i ? "," : "") + R"(["https://a"])";
    EXPECT_EQ(reply_to(host, many + "]}}"), error_text("탭이 너무 많습니다 (최대 200개)"));
    EXPECT_EQ(reply_to(host, R"({"data":{"id":")" + id + R"("},"kind":"delete_tab_set"})"),
              R"({"kind":"deleted","removed":true})");
    // Deleting an id that is already gone is a normal reply with removed false, not an error. The
    // request is also in array form on both levels.
    EXPECT_EQ(reply_to(host, R"(["delete_tab_set",[")" + id + R"("]])"),
              R"({"kind":"deleted","removed":false})");
    // The tab rows must go together with their set and not stay behind without it.
    EXPECT_EQ(testing::query(db, "SELECT count(*) FROM tab_set_urls"), "0");
    EXPECT_EQ(host.finish().error_output, "");
}

TEST_F(BridgeProgram, ClientRequestsNeedARegisteredClient) {
    auto db = create_library();
    auto host = start();
    const std::string connect = R"({"kind":"connect_browser","data":{"client_id":")" + kClient +
                                R"(","browser":"chrome","window_id":7,"focused":true}})";
    for (const std::string& request : {std::string(R"({"kind":"poll_browser_command"})"),
                                       std::string(R"({"kind":"browser_focus","data":{"focused":true}})"),
                                       std::string(R"({"kind":"check_browser_command","data":{"id":"x"}})"),
                                       std::string(R"({"kind":"get_last_stash","data":{"command_id":"x"}})")})
        EXPECT_EQ(reply_to(host, request), kFailure) << request;
    // A refused connect must leave the session without a client; otherwise the valid connect
    // further down would be refused as a second registration.
    EXPECT_EQ(
        reply_to(
            host,
            R"({"kind":"connect_browser","data":{"client_id":"not-a-uuid","browser":"chrome","focused":true}})"),
        kFailure);
    // Ping needs no client, so it shows that the failures above did not end the session.
    EXPECT_EQ(reply_to(host, R"(["ping",null])"), kPong);
    EXPECT_EQ(reply_to(host, connect), R"({"kind":"connected"})");
    EXPECT_EQ(reply_to(host, connect), kFailure);  // the first registration stays
    EXPECT_EQ(reply_to(host, R"({"kind":"browser_focus","data":{"window_id":9,"focused":false}})"),
              R"({"kind":"done"})");
    EXPECT_EQ(reply_to(host, R"(["poll_browser_command",null])"), R"({"kind":"browser_command","job":null})");
    // The 9 from browser_focus has replaced the window 7 given when connecting.
    EXPECT_EQ(testing::query(db, "SELECT id || ' ' || browser || ' ' || window_id FROM browser_clients"),
              kClient + " chrome 9");
    auto exit = host.finish();
    EXPECT_EQ(exit.status, 0);
    EXPECT_EQ(exit.error_output, "");
    EXPECT_EQ(testing::query(db, "SELECT count(*) FROM browser_clients"), "0");
}

// Adds a library, a running bridge and a chrome client registered in window 7. db must be declared
// before host: members are initialised in that order, and a bridge started first would find no
// library and end.
class QueuedCommands : public BridgeProgram {
protected:
    storage::Database db = create_library();
    HostProcess host = start();

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // registered client.
        ASSERT_EQ(
            reply_to(host, R"({"kind":"connect_browser","data":[")" + kClient + R"(","chrome",7,true]})"),
            R"({"kind":"connected"})");
    }

    std::string enqueue(std::string_view command_json) {
        auto id = testing::enqueue_command(db, command_json);
        EXPECT_TRUE(id) << id.error().debug();
        return id ? *id : std::string();
    }

    std::string expires_at(std::string_view id) {
        return testing::query(db,
                              "SELECT expires_at FROM browser_commands WHERE id = '" + std::string(id) + "'");
    }

    // Queues a command and has the bridge claim it, checking the job it hands out byte for byte.
    std::string claim(std::string_view command_json) {
        // Works only while no other command is waiting, since the poll has to hand out this one.
        const std::string id = enqueue(command_json);
        // Read back from the row because the command takes the client's window at the time it is
        // queued, which is 7 at first and 99 once a test has moved the focus.
        const std::string window =
            testing::query(db, "SELECT window_id FROM browser_commands WHERE id = '" + id + "'");
        EXPECT_EQ(reply_to(host, R"({"kind":"poll_browser_command"})"),
                  R"({"kind":"browser_command","job":{"id":")" + id + R"(","command":)" +
                      std::string(command_json) + R"(,"window_id":)" + window + R"(,"expires_at":)" +
                      expires_at(id) + "}}");
        return id;
    }

    std::string complete(std::string_view id, std::string_view result_json) {
        // The result is inserted as raw JSON, so callers can pass an object with named fields or
        // an array in field order.
        return reply_to(host, R"({"kind":"complete_browser_command","data":{"id":")" + std::string(id) +
                                  R"(","result":)" + std::string(result_json) + "}}");
    }
};

TEST_F(QueuedCommands, ACommandGoesFromTheDesktopThroughTheBridgeAndBack) {
    const std::string id = claim(R"({"command":"each_tab","operation":"pin","duplicates_only":true})");
    // A claimed command is not handed out a second time, even though it is still open.
    EXPECT_EQ(reply_to(host, R"({"kind":"poll_browser_command"})"),
              R"({"kind":"browser_command","job":null})");
    EXPECT_EQ(reply_to(host, R"({"kind":"check_browser_command","data":{"id":")" + id + R"("}})"),
              R"({"kind":"command_active","active":true})");
    // An id that matches no command is simply not active; the extension gets an ordinary answer
    // and not the failure reply.
    EXPECT_EQ(reply_to(host, R"({"kind":"check_browser_command","data":{"id":"unknown"}})"),
              R"({"kind":"command_active","active":false})");
    // While the command is claimed but not completed, the desktop's take succeeds with nothing in
    // it.
    EXPECT_EQ(testing::take_result(db, id), storage::StorageResult<std::optional<std::string>>(std::nullopt));
    // Clipboard text belongs to link commands only; the refused completion leaves the command claimed.
    EXPECT_EQ(
        complete(id,
                 R"({"changed_count":2,"skipped_count":1,"errors":[],"message":"ok","clipboard_text":"x"})"),
        kFailure);
    EXPECT_EQ(
        complete(
            id,
            R"({"message":"ok","errors":["one"],"skipped_count":1,"changed_count":2,"pinned":true,"muted":null})"),
        R"({"kind":"done"})");
    // A second completion is refused and must not overwrite the first; the result taken below
    // still says ok.
    EXPECT_EQ(complete(id, R"([2,1,[],"again"])"), kFailure);
    EXPECT_EQ(reply_to(host, R"({"kind":"check_browser_command","data":{"id":")" + id + R"("}})"),
              R"({"kind":"command_active","active":false})");
    // The result is encoded anew and not stored as sent: the fields are in a fixed order and the
    // null muted is left out.
    EXPECT_EQ(testing::take_result(db, id),
              storage::StorageResult<std::optional<std::string>>(
                  R"({"changed_count":2,"skipped_count":1,"errors":["one"],"message":"ok","pinned":true})"));
    // Taking the result also removes the command's row, so a result can be taken only once.
    EXPECT_EQ(testing::query(db, "SELECT count(*) FROM browser_commands"), "0");
}

TEST_F(QueuedCommands, ASnapshotCarriesItsTabs) {
    const std::string id = claim(R"({"command":"snapshot_current_tabs"})");
    EXPECT_EQ(
        complete(
            id,
            R"({"changed_count":0,"skipped_count":0,"errors":[],"message":"","tabs":[["https://a","A"],{"url":"https://b"}]})"),
        R"({"kind":"done"})");
    // The first tab was sent as an array and the second as an object; both come out as objects,
    // and an absent title stays absent.
    EXPECT_EQ(testing::take_result(db, id),
              storage::StorageResult<std::optional<std::string>>(
                  R"({"changed_count":0,"skipped_count":0,"errors":[],"message":"",)"
                  R"("tabs":[{"url":"https://a","title":"A"},{"url":"https://b"}]})"));
}

TEST_F(QueuedCommands, StashingAndRestoringAWindow) {
    // Stash: only for a claimed stash_current_window, under the command's browser and window.
    const std::string pin = claim(R"({"command":"toggle_pin"})");
    const std::string tabs =
        R"([{"url":"https://a","title":"A"},["https://b"],{"url":"https://c","title":"C"}])";
    // The pin command is claimed as well, so it is the command's kind, not its state, that gets
    // this refused.
    EXPECT_EQ(reply_to(host, R"({"kind":"save_tab_stash","data":{"command_id":")" + pin + R"(","tabs":)" +
                                 tabs + "}}"),
              kFailure);
    const std::string stash_command = claim(R"({"command":"stash_current_window"})");
    // Moves the client to window 99 after the stash command was queued for window 7; the stored
    // stash must still carry the command's 7.
    EXPECT_EQ(reply_to(host, R"({"kind":"browser_focus","data":{"window_id":99,"focused":true}})"),
              R"({"kind":"done"})");
    auto saved = match_with_ids(R"({"kind":"stash_saved","id":"<uuid>","tab_count":3})",
                                reply_to(host, R"({"kind":"save_tab_stash","data":{"command_id":")" +
                                                   stash_command + R"(","tabs":)" + tabs + "}}"));
    ASSERT_TRUE(saved);
    const std::string stash = saved->front();
    EXPECT_EQ(
        testing::query(db, "SELECT browser || ' ' || window_id || ' ' || tabs_json FROM tab_stashes"),
        R"(chrome 7 [{"url":"https://a","title":"A"},{"url":"https://b"},{"url":"https://c","title":"C"}])");
    // In array form the null keeps the place of an optional field, so that the stash id lands in
    // the one after it.
    EXPECT_EQ(complete(stash_command, R"([3,0,[],"stashed",null,")" + stash + R"("])"), R"({"kind":"done"})");

    // Restore the last stash, then mark it restored.
    const std::string last = claim(R"({"command":"restore_last_stash"})");
    // The command names no stash, so the bridge chooses it, and the reply carries the id that
    // mark_stash_restored has to send back.
    EXPECT_EQ(
        reply_to(host, R"({"kind":"get_last_stash","data":{"command_id":")" + last + R"("}})"),
        R"({"kind":"last_stash","stash":{"id":")" + stash +
            R"(","tabs":[{"url":"https://a","title":"A"},{"url":"https://b"},{"url":"https://c","title":"C"}]}})");
    EXPECT_EQ(reply_to(host, R"({"kind":"mark_stash_restored","data":{"command_id":")" + last +
                                 R"(","stash_id":")" + stash + R"("}})"),
              R"({"kind":"done"})");
    // The time comes from the program's clock, so only its presence is checked.
    EXPECT_NE(testing::query(db, "SELECT ifnull(last_restored_at, 'NULL') FROM tab_stashes"), "NULL");

    // Restore chosen tabs of a named stash, in the order asked.
    const std::string chosen =
        claim(R"({"command":"restore_stash","id":")" + stash + R"(","indices":[2,0]})");
    // Indices count from 0 in the stored order a, b, c, so 2,0 gives c and then a, without b.
    EXPECT_EQ(reply_to(host, R"({"kind":"get_last_stash","data":{"command_id":")" + chosen + R"("}})"),
              R"({"kind":"last_stash","stash":{"id":")" + stash +
                  R"(","tabs":[{"url":"https://c","title":"C"},{"url":"https://a","title":"A"}]}})");
    std::string upper = stash;
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The same id in capitals is refused, as a request must repeat the canonical form. The command
    // stays claimed, so the next attempt with the right spelling succeeds.
    EXPECT_EQ(reply_to(host, R"({"kind":"mark_stash_restored","data":{"command_id":")" + chosen +
                                 R"(","stash_id":")" + upper + R"("}})"),
              kFailure);
    EXPECT_EQ(reply_to(host, R"({"kind":"mark_stash_restored","data":{"command_id":")" + chosen +
                                 R"(","stash_id":")" + stash + R"("}})"),
              R"({"kind":"done"})");
    // A command stored with the stash in another UUID form is read back with the canonical key, and the
    // replies carry that form.
    const std::string other_form =
        enqueue(R"({"command":"restore_stash","id":"{)" + upper + R"(}","indices":[1]})");
    // claim cannot be used here, because it expects the command to come back exactly as queued,
    // while this id loses its braces and capitals on the way.
    EXPECT_EQ(reply_to(host, R"({"kind":"poll_browser_command"})"),
              R"({"kind":"browser_command","job":{"id":")" + other_form +
                  R"(","command":{"command":"restore_stash","id":")" + stash +
                  R"(","indices":[1]},"window_id":99,"expires_at":)" + expires_at(other_form) + "}}");
    EXPECT_EQ(reply_to(host, R"({"kind":"get_last_stash","data":{"command_id":")" + other_form + R"("}})"),
              R"({"kind":"last_stash","stash":{"id":")" + stash + R"(","tabs":[{"url":"https://b"}]}})");
    EXPECT_EQ(reply_to(host, R"({"kind":"mark_stash_restored","data":{"command_id":")" + other_form +
                                 R"(","stash_id":")" + stash + R"("}})"),
              R"({"kind":"done"})");
    const std::string out_of_range =
        claim(R"({"command":"restore_stash","id":")" + stash + R"(","indices":[3]})");
    // Three tabs have the indices 0 to 2, so 3 is the first one past the end, and the request is
    // refused instead of giving fewer tabs.
    EXPECT_EQ(reply_to(host, R"({"kind":"get_last_stash","data":{"command_id":")" + out_of_range + R"("}})"),
              kFailure);
    // Browser requests are handled without access to the error stream, so even the refusals above
    // leave no line there.
    EXPECT_EQ(host.finish().error_output, "");
}

TEST_F(QueuedCommands, TheEndOfInputEndsTheClientAndCancelsItsOpenCommands) {
    const std::string claimed = claim(R"({"command":"close_right"})");
    const std::string completed = claim(R"({"command":"toggle_mute"})");
    ASSERT_EQ(complete(completed, R"([0,0,[],"muted"])"), R"({"kind":"done"})");
    // Queued last, since a poll meant for one of the other commands could otherwise have claimed
    // it. The three now cover claimed, completed and still waiting.
    const std::string queued = enqueue(R"({"command":"close_others"})");
    auto exit = host.finish();
    EXPECT_EQ(exit.status, 0);
    EXPECT_EQ(exit.error_output, "");
    EXPECT_EQ(testing::query(db, "SELECT count(*) FROM browser_clients"), "0");
    for (const auto& [id, status] :
         {std::pair{claimed, "cancelled"}, std::pair{queued, "cancelled"}, std::pair{completed, "completed"}})
        EXPECT_EQ(testing::query(db, "SELECT status FROM browser_commands WHERE id = '" + id + "'"), status)
            << id;
    // Cancelling stores no result, so the two cancelled rows hold NULL, while the completed one
    // keeps its result for the desktop to take after the bridge is gone.
    EXPECT_EQ(testing::query(db, "SELECT count(*) FROM browser_commands WHERE result_json IS NULL"), "2");
    EXPECT_EQ(testing::take_result(db, completed),
              storage::StorageResult<std::optional<std::string>>(
                  R"({"changed_count":0,"skipped_count":0,"errors":[],"message":"muted"})"));
}

TEST_F(QueuedCommands, AFailedReplyWriteStillEndsTheSession) {
    const std::string claimed = claim(R"({"command":"close_right"})");
    // The browser stops reading and sends one more request: the reply cannot be written, and the
    // program ends although its input is still open.
    host.close_output();
    ASSERT_TRUE(host.send(R"({"kind":"ping"})"));
    // With the input left open only the failed write can end the loop; a program that ignored it
    // would wait for another message and never exit.
    auto exit = host.finish(/*end_input=*/false);
    EXPECT_EQ(exit.status, 0);
    // On POSIX systems a write to a closed pipe kills the process with SIGPIPE by default. That
    // would skip the end of the session, so an exit without a signal matters here.
    EXPECT_EQ(exit.signal, 0);
    EXPECT_EQ(testing::query(db, "SELECT count(*) FROM browser_clients"), "0");
    EXPECT_EQ(testing::query(db, "SELECT status FROM browser_commands"), "cancelled");
}

// Two bridges (one per browser) poll and complete while the desktop enqueues and takes every 40 ms, all
// on one file: no statement may fail on the lock.
TEST_F(BridgeProgram, TwoBridgesAndTheDesktopShareTheLibraryWithoutBusyFailures) {
    auto db = create_library();
    struct Bridge {
        std::string client;
        std::string browser;
        HostProcess host;
    };
    std::vector<Bridge> bridges;
    bridges.push_back({"6f1c1e35-4b8a-4d54-9a51-6a7a8c0f2b11", "chrome", start()});
    bridges.push_back({"0b7a2f8e-1111-4c2d-8e3f-000000000002", "edge", start()});
    for (auto& b : bridges)
        ASSERT_EQ(reply_to(b.host, R"({"kind":"connect_browser","data":[")" + b.client + R"(",")" +
                                       b.browser + R"(",1,true]})"),
                  R"({"kind":"connected"})");

    // The threads have no other cue to finish than this flag or a failure of their own, and both
    // raise the counters, so all three are atomic.
    std::atomic<bool> stop{false};
    std::atomic<int> bridge_failures{0};
    std::atomic<int> completed{0};
    std::vector<std::thread> extensions;
    for (auto& b : bridges) {
        // Each thread is the only user of its bridge's host until the join. The vector does not
        // change after this point, so the captured reference stays valid.
        extensions.emplace_back([&, &host = b.host] {
            while (!stop) {
                auto job = host.round_trip(R"({"kind":"poll_browser_command"})");
                // A statement that failed on the lock inside the bridge would reach the extension
                // as kFailure, so that reply counts as much as a lost connection. The thread ends
                // at once, as later polls would tell nothing new.
                if (!job || !*job || **job == kFailure) {
                    ++bridge_failures;
                    return;
                }
                // The short pause avoids a busy loop but still polls about twenty times as often
                // as the desktop, so accesses to the file overlap a great deal.
                if (**job == R"({"kind":"browser_command","job":null})") {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    continue;
                }
                // Adds the 6 characters of the key, its colon and the opening quote to reach the
                // id itself. The first match is the job's own id, because id is the job's first
                // field, and a UUID is 36 characters long.
                const auto at = (*job)->find(R"("id":")") + 6;
                const std::string id = (*job)->substr(at, 36);
                auto done = host.round_trip(R"({"kind":"complete_browser_command","data":{"id":")" + id +
                                            R"(","result":[1,0,[],"ok"]}})");
                if (!done || !*done || **done != R"({"kind":"done"})")
                    ++bridge_failures;
                else
                    ++completed;
            }
        });
    }

    constexpr int kCommands = 24;
    std::vector<std::string> desktop_failures;
    for (int i = 0; i < kCommands && desktop_failures.empty(); ++i) {
        // Alternates between the two bridges: even numbers go to chrome and odd ones to edge, 12
        // commands each.
        const std::string browser = i % 2 ? "edge" : "chrome";
        auto id = testing::enqueue_command(db, R"({"command":"toggle_pin"})", browser);
        if (!id) {
            desktop_failures.push_back("enqueue: " + id.error().debug());
            break;
        }
        for (int poll = 0; poll < 750; ++poll) {  // the desktop's 30 s wait, in 40 ms steps
            // Besides waiting for the result, a successful take removes the row, which is why the
            // table must be empty at the end.
            auto taken = testing::take_result(db, *id);
            if (!taken) {
                desktop_failures.push_back("take: " + taken.error().debug());
                break;
            }
            if (*taken) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    }
    // Has to come before the joins, or they would wait forever. A thread in the middle of a
    // command completes and counts it first, so the counters are read only after both have joined.
    stop = true;
    for (auto& t : extensions) t.join();
    EXPECT_EQ(desktop_failures, std::vector<std::string>{});
    EXPECT_EQ(bridge_failures, 0);
    EXPECT_EQ(completed, kCommands);
    EXPECT_EQ(testing::query(db, "SELECT count(*) FROM browser_commands"), "0");
    // Safe to finish the hosts only now, when no thread uses them; empty error output shows that
    // neither bridge reported trouble of its own.
    for (auto& b : bridges) EXPECT_EQ(b.host.finish().error_output, "");
}

}  // namespace
}  // namespace ostrel::bridge
