// The tab shelf's commands on the harness, with a scripted browser behind the DevTools port and the
// harness's fake clock: the exact replies and refusals, and what they did to the library, the browser
// and the clipboard.
#include "commands/shelf.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <set>

#include "browser/testing/devtools_server.hpp"
#include "commands/command_testing.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-platform-windows/sim/sim_clipboard.hpp"
#include "ostrel-platform-windows/sim/sim_shell.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::desktop::commands {
namespace {

using browser::testing::DevToolsPeer;
using browser::testing::ScriptedDevTools;
using core::json::Value;
using testing::answered;
using testing::CommandHarness;
using testing::kBusy;
using testing::refused;
using namespace std::chrono_literals;

// Answered when no connection is open, and by shelf_open also for the token of an earlier
// connection.
constexpr std::string_view kDisconnected =
    R"({"message":"브라우저 연결이 끊겼습니다. 다시 연결하세요","repairable":false})";
// Answered by shelf_save alone in these tests: for a capture past its thirty minutes, and for an
// earlier connection's token while a newer connection is open.
constexpr std::string_view kExpired =
    R"({"message":"탭 목록이 오래되었습니다. 다시 연결해서 가져오세요","repairable":false})";
// One refusal covers an empty list, an index given twice and an index past the end; save, open and
// copy share it.
constexpr std::string_view kSelect = R"({"message":"다시 열거나 보관할 탭을 선택하세요","repairable":false})";
constexpr std::string_view kNotFound = R"({"message":"보관한 묶음을 찾지 못했습니다","repairable":false})";
constexpr std::string_view kId1 = "0a1b2c3d-0000-4000-8000-000000000001";
constexpr std::string_view kId2 = "0a1b2c3d-0000-4000-8000-000000000002";
constexpr std::string_view kId3 = "0a1b2c3d-0000-4000-8000-000000000003";

// LOCALAPPDATA names a folder of the test's while the object lives.
class LocalAppData {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not outlive a change to the environment. The variable belongs to the whole process, so
    // two of these objects must be nested, not interleaved.
    explicit LocalAppData(const std::filesystem::path& folder) {
        if (const char* value = std::getenv("LOCALAPPDATA")) previous_ = value;
        ::setenv("LOCALAPPDATA", folder.c_str(), 1);
    }
    ~LocalAppData() {
        if (previous_)
            ::setenv("LOCALAPPDATA", previous_->c_str(), 1);
        else
            ::unsetenv("LOCALAPPDATA");
    }

private:
    // Empty means the variable was not set at all, so the destructor removes it; an empty string
    // here is a value and is written back as one.
    std::optional<std::string> previous_;
};

// Tabs are numbered from 1 and the indices in requests from 0, so index 2 of a full capture is
// url_of(3).
std::string url_of(int n) { return "https://tab" + std::to_string(n) + ".example/"; }

// A browser with five tabs, T1 to T5. T2 shows another page by the time it is closed, T4 stays
// listed after it was closed; the others close when asked.
class ShelfCommands : public ::testing::Test {
protected:
    // The order matters: the fallback port is set before a command can run, the tabs are there
    // before the server's thread can ask for them, and the port file comes last, when there is a
    // server to reach. The file is written for Chrome, so a connect to Edge finds none and tries
    // the unused port.
    ShelfCommands() {
        // A browser without a port file is looked for where nothing listens.
        h.states.tab_shelf.devtools_fallback_port = browser::testing::unused_loopback_port();
        for (int n = 1; n <= 5; ++n) open_tabs.insert(n);
        // A new handler is made for each peer, but the tabs and the records live in the fixture,
        // so a second connection sees what the first one closed.
        server = std::make_unique<ScriptedDevTools>([this](DevToolsPeer& peer) { peer.serve(browser()); });
        server->write_port_file(local, core::BrowserKind::Chrome);
    }

    // Plays the browser's side of the protocol: it gets one request and returns the JSON of its
    // result. The handler captures this, so the fixture must outlive the server that calls it.
    DevToolsPeer::Handler browser() {
        return [this](const Value& request, DevToolsPeer&) -> std::optional<std::string> {
            using browser::testing::method_of;
            using browser::testing::param_of;
            const std::string method = method_of(request);
            // The handler runs on the server's thread while the test's thread reads the same
            // records through count().
            std::lock_guard lock(mutex);
            methods.push_back(method);
            if (method == "Browser.getVersion")
                return browser::testing::version_result(browser::testing::kChromeAgent);
            // The set is walked in ascending order, which fixes the capture's indices. They are
            // positions among the tabs still open: once T1, T3 and T5 are gone, index 0 is T2 and
            // index 1 is T4.
            if (method == "Target.getTargets") {
                std::vector<std::string> entries;
                for (int n : open_tabs)
                    entries.push_back(browser::testing::page_target("T" + std::to_string(n), url_of(n),
                                                                    "Tab " + std::to_string(n)));
                return browser::testing::target_list(entries);
            }
            const std::string target = param_of(request, "targetId");
            if (method == "Target.getTargetInfo") {
                // Takes the one digit after the letter, so "T3" gives 3; this holds for tab
                // numbers up to 9.
                const int n = target[1] - '0';
                // T2's address differs here from the one the list gave, which is the sign that the
                // tab has moved on since the capture.
                return R"({"targetInfo":{"url":")" +
                       (n == 2 ? std::string("https://elsewhere/") : url_of(n)) + R"("}})";
            }
            // The session id carries the tab's number, "T3" becoming "S3", because the close
            // request names a session and no target.
            if (method == "Target.attachToTarget") return R"({"sessionId":"S)" + target.substr(1) + R"("})";
            if (method == "Page.close") {
                // Back from the session to the tab: "S3" gives 3.
                const int n = std::stoi(request.find("sessionId")->as_string().substr(1));
                // T4 gets the same success reply as the others but stays in the set. A caller that
                // counted replies would report it closed; one that looks at the list again finds
                // it there.
                if (n != 4) open_tabs.erase(n);
            }
            // Links opened through the connection are recorded here and not added to open_tabs.
            // Links opened by the system leave no trace in created, which is how the tests tell
            // the two ways apart.
            if (method == "Target.createTarget") created.push_back(param_of(request, "url"));
            // The empty result also answers the methods not handled above, so an extra request of
            // the client does not break the script.
            return "{}";
        };
    }

    // Connects; the capture's token.
    std::string connect() {
        auto reply = h.call("main", "shelf_connect", R"({"browser":"chrome"})");
        // EXPECT and not ASSERT, since a fatal assertion cannot leave a function that returns a
        // value; after a failure the token may be empty and the calling test goes on.
        EXPECT_TRUE(reply.ok) << reply.json;
        auto parsed = core::json::parse_json_value(reply.json);
        return parsed && parsed->find("token") ? parsed->find("token")->as_string() : std::string();
    }
    // The input goes in as raw JSON, while id and name are put between quotes as they are, so a
    // name that needs escaping would break the request. The doubled braces are single ones after
    // formatting.
    testing::Outcome save(std::string_view id, std::string_view input, bool close_tabs,
                          std::string_view name = "") {
        return h.call("main", "shelf_save",
                      fmt::format(R"({{"id":"{}","name":"{}","note":"","input":{},"closeTabs":{}}})", id,
                                  name, input, close_tabs));
    }
    // The indices are JSON text and not a vector, so a test can pass lists the command must
    // refuse.
    std::string capture(std::string_view token, std::string_view indices) {
        return fmt::format(R"({{"kind":"capture","token":"{}","indices":{}}})", token, indices);
    }
    // The saved entry's links and the counts of the reply, in a short form: "closed/kept: url url".
    static std::string summary(const testing::Outcome& reply) {
        // A refusal comes back as its raw JSON, so a failed comparison shows the reason.
        if (!reply.ok) return reply.json;
        auto parsed = core::json::parse_json_value(reply.json);
        // Both counts are about closing, not saving: they are 0/0 when no closing was asked for,
        // and a tab that stayed open counts as kept while its link is on the shelf all the same.
        std::string out = std::to_string(parsed->find("closed")->as_number().as_unsigned()) + "/" +
                          std::to_string(parsed->find("kept")->as_number().as_unsigned()) + ":";
        for (const Value& tab : parsed->find("entry")->find("tabs")->as_array())
            out += " " + tab.find("url")->as_string();
        return out;
    }
    // Takes the lock because the server's thread may be adding to the list.
    std::size_t count(std::string_view method) {
        std::lock_guard lock(mutex);
        return static_cast<std::size_t>(std::ranges::count(methods, std::string(method)));
    }
    // The token is raw JSON too: the default sends null, and a real token must bring its own
    // quotes.
    testing::Outcome open(std::string_view id, std::string_view indices,
                          std::string_view token_json = "null") {
        return h.call(
            "main", "shelf_open",
            fmt::format(R"({{"id":"{}","indices":{},"connectionToken":{}}})", id, indices, token_json));
    }
    // An entry of five links tab1 … tab5, stored from typed links.
    void five_links(std::string_view id) {
        std::string tabs;
        for (int n = 1; n <= 5; ++n)
            tabs += fmt::format(R"({}{{"url":"{}","title":""}})", n > 1 ? "," : "", url_of(n));
        // A failed ASSERT leaves this helper but not the test that called it. In the stored entry
        // index i holds url_of(i + 1).
        ASSERT_TRUE(save(id, fmt::format(R"({{"kind":"links","tabs":[{}]}})", tabs), false, "Five").ok);
    }
    // Nothing is returned both for an entry that was never opened and for an id that is not
    // listed. It reads the first page of the list, which is enough for the few entries a test
    // stores.
    std::optional<std::int64_t> last_opened(std::string_view id) {
        auto list = core::json::parse_json_value(h.call("main", "shelf_list", R"({"offset":0})").json);
        for (const Value& entry : list->as_array())
            if (entry.find("id")->as_string() == id && !entry.find("last_opened_at")->is_null())
                return entry.find("last_opened_at")->as_number().as_unsigned();
        return std::nullopt;
    }

    CommandHarness h;
    // Members are built from the top and destroyed from the bottom: the folder exists before the
    // variable points at it, and the variable is restored before the folder's object goes.
    desktop::testing::ScratchFolder scratch;
    std::filesystem::path local = scratch.path();
    LocalAppData local_app_data{local};
    // Guards the three containers below, which the handler uses on the server's thread.
    std::mutex mutex;
    std::set<int> open_tabs;
    std::vector<std::string> methods;
    std::vector<std::string> created;
    std::unique_ptr<ScriptedDevTools> server;  // last: its thread ends before the rest goes
};

TEST_F(ShelfCommands, ConnectAnswersTheCaptureWithoutTargetIds) {
    auto reply = h.call("main", "shelf_connect", R"({"browser":"chrome"})");
    ASSERT_TRUE(reply.ok) << reply.json;
    const std::string token = core::json::parse_json_value(reply.json)->find("token")->as_string();
    // The token differs from run to run, so it is taken from the reply and put into the expected
    // text; the rest is compared to the letter, which would show a target id such as T1 if one
    // slipped in.
    EXPECT_EQ(reply.json, fmt::format(R"({{"token":"{}","browser":"chrome","tabs":[)"
                                      R"({{"url":"{}","title":"Tab 1"}},{{"url":"{}","title":"Tab 2"}},)"
                                      R"({{"url":"{}","title":"Tab 3"}},{{"url":"{}","title":"Tab 4"}},)"
                                      R"({{"url":"{}","title":"Tab 5"}}]}})",
                                      token, url_of(1), url_of(2), url_of(3), url_of(4), url_of(5)));
    EXPECT_TRUE(core::parse_uuid(token));

    // A browser name the command does not know is refused; the wording is left open here.
    EXPECT_EQ(h.call("main", "shelf_connect", R"({"browser":"firefox"})").ok, false);
    // Edge was asked for, and its port file is not there.
    EXPECT_EQ(
        h.call("main", "shelf_connect", R"({"browser":"edge"})"),
        refused(
            R"({"message":"브라우저에 연결하지 못했습니다. 연결 허용 설정과 브라우저의 승인 창을 확인하세요","repairable":false})"));
}

// A pipe where the port file belongs fails the connect at once, and leaves the slot and the capture
// lock free for what comes next.
TEST_F(ShelfCommands, APipeAtThePortFileFailsAtOnceAndHoldsNothing) {
    // Where the fixture wrote Chrome's port file, below the folder that LOCALAPPDATA names.
    const std::filesystem::path port_file = local / "Google/Chrome/User Data/DevToolsActivePort";
    std::filesystem::remove(port_file);
    // Opening a pipe to read normally waits until somebody opens it to write, and nobody does
    // here, so a plain open and read would hang the test.
    ASSERT_EQ(::mkfifo(port_file.c_str(), 0600), 0);
    EXPECT_EQ(
        h.call("main", "shelf_connect", R"({"browser":"chrome"})"),
        refused(
            R"({"message":"브라우저에 연결하지 못했습니다. 연결 허용 설정과 브라우저의 승인 창을 확인하세요","repairable":false})"));
    testing::store_in_library(h, testing::numbered_skill(7, {core::testing::copy_text("다음 실행")}));
    // The run needs the exclusive slot and the disconnect needs the capture lock; either one still
    // held by the failed connect would show here.
    EXPECT_TRUE(h.call("main", "run_skill", testing::id_args(testing::id_text(7))).ok);
    EXPECT_TRUE(h.call("main", "shelf_disconnect").ok);
}

TEST_F(ShelfCommands, ACaptureMaySaveForThirtyMinutesAndOpenForAsLongAsItLasts) {
    const std::string token = connect();
    // Exactly 1800 seconds is still in time and one millisecond more is too late, so the limit
    // itself is included.
    h.app.clock.advance(1800s);
    EXPECT_EQ(summary(save(kId1, capture(token, "[0]"), false)), "0/0: " + url_of(1));
    h.app.clock.advance(1ms);
    EXPECT_EQ(save(kId2, capture(token, "[0]"), false), refused(std::string(kExpired)));
    // Opening through the same connection still works.
    EXPECT_EQ(open(kId1, "[0]", "\"" + token + "\""), answered(R"({"opened":1,"failed":[]})"));
    // The address reached the browser, so the link was opened through the old connection and not
    // by the system.
    EXPECT_EQ(created, (std::vector<std::string>{url_of(1)}));
}

TEST_F(ShelfCommands, OnlyTheLatestConnectionsTokenCounts) {
    const std::string first = connect();
    const std::string second = connect();
    EXPECT_NE(first, second);
    five_links(kId3);
    // The same stale token gets two answers: a save calls the list out of date, an open calls the
    // connection lost.
    EXPECT_EQ(save(kId1, capture(first, "[0]"), false), refused(std::string(kExpired)));
    EXPECT_EQ(open(kId3, "[0]", "\"" + first + "\""), refused(std::string(kDisconnected)));
    EXPECT_TRUE(save(kId1, capture(second, "[0]"), false).ok);

    // A connection attempt that fails leaves none behind.
    std::filesystem::remove_all(local / "Google");
    // The old connection is dropped before the new attempt, so a failed attempt also ends the
    // token that worked a moment ago.
    EXPECT_FALSE(h.call("main", "shelf_connect", R"({"browser":"chrome"})").ok);
    EXPECT_EQ(open(kId3, "[0]", "\"" + second + "\""), refused(std::string(kDisconnected)));
    // Now that no connection is open, the save answers with the lost connection and not with the
    // expired list.
    EXPECT_EQ(save(kId2, capture(second, "[0]"), false), refused(std::string(kDisconnected)));
    EXPECT_TRUE(created.empty());
}

TEST_F(ShelfCommands, SavingKeepsTheChosenTabsInTheirOrderThenClosesThemOnce) {
    const std::string token = connect();
    // The links are stored in the order of the request, not of the capture: indices 2 and 0 give
    // tab 3 and then tab 1.
    EXPECT_EQ(summary(save(kId1, capture(token, "[2,0]"), false)), "0/0: " + url_of(3) + " " + url_of(1));
    EXPECT_EQ(count("Page.close"), 0u);
    // Five tabs have the indices 0 to 4, so 5 is just past the end. The refused calls ask for
    // closing too, and the next save can still close, so a refusal does not use up the one time.
    for (std::string_view indices : {"[]", "[1,1]", "[5]"})
        EXPECT_EQ(save(kId2, capture(token, indices), true), refused(std::string(kSelect))) << indices;

    // T2 shows another page and T4 stays listed: three of five close, all five are kept on the shelf.
    EXPECT_EQ(summary(save(kId2, capture(token, "[0,1,2,3,4]"), true)),
              "3/2: " + url_of(1) + " " + url_of(2) + " " + url_of(3) + " " + url_of(4) + " " + url_of(5));
    EXPECT_EQ(open_tabs, (std::set<int>{2, 4}));
    // The same capture closes nothing a second time.
    const std::size_t asked = count("Target.getTargetInfo");
    EXPECT_EQ(summary(save(kId3, capture(token, "[1,3]"), true)), "0/2: " + url_of(2) + " " + url_of(4));
    // No further look at a target was taken, so the second save does not even check the tabs; it
    // reports both as kept and stores their links.
    EXPECT_EQ(count("Target.getTargetInfo"), asked);
    // A new connection may close again.
    const std::string fresh = connect();
    EXPECT_EQ(summary(save("0a1b2c3d-0000-4000-8000-000000000004", capture(fresh, "[0]"), true)),
              "0/1: " + url_of(2));
}

TEST_F(ShelfCommands, TypedLinksCannotCloseTabsAndTakeTheirNameFromTheFirstTitle) {
    // A link may also be an array of its values in order. The second one has no title, and the
    // padded title of the first shows the trimming.
    const std::string links =
        R"({"kind":"links","tabs":[{"url":"https://a.example/","title":"  First  "},["https://b.example/"]]})";
    EXPECT_EQ(save(kId1, links, true),
              refused(R"({"message":"직접 담은 링크는 원래 탭을 닫을 수 없습니다","repairable":false})"));
    // The refused save stored nothing, though the links themselves were fine.
    EXPECT_EQ(h.call("main", "shelf_list", R"({"offset":0})"), answered("[]"));

    // A name of spaces counts as no name, so the first title is used, with its own spaces cut off.
    auto saved = save(kId1, links, false, "  ");
    ASSERT_TRUE(saved.ok) << saved.json;
    const auto reply = core::json::parse_json_value(saved.json);
    const Value* entry = reply->find("entry");
    EXPECT_EQ(entry->find("name")->as_string(), "First");
    EXPECT_TRUE(entry->find("source")->is_null());
    EXPECT_EQ(summary(saved), "0/0: https://a.example/ https://b.example/");
    // With no connection a capture cannot be saved.
    EXPECT_EQ(save(kId2, capture("x", "[0]"), false), refused(std::string(kDisconnected)));
}

TEST_F(ShelfCommands, CopyJoinsTheChosenAddressesWithLineBreaksBetween) {
    five_links(kId1);
    // Indices 3 and 1 give tab 4 and then tab 2, in the order asked for, with no line break after
    // the last.
    EXPECT_EQ(h.call("main", "shelf_copy", fmt::format(R"({{"id":"{}","indices":[3,1]}})", kId1)),
              answered("null"));
    EXPECT_EQ(h.sim.sims.clipboard.text(), platform::to_utf16(url_of(4) + "\r\n" + url_of(2)));
    EXPECT_EQ(h.call("main", "shelf_copy", fmt::format(R"({{"id":"{}","indices":[4]}})", kId1)),
              answered("null"));
    EXPECT_EQ(h.sim.sims.clipboard.text(), platform::to_utf16(url_of(5)));
    for (std::string_view indices : {"[]", "[5]", "[0,0]"})
        EXPECT_EQ(h.call("main", "shelf_copy", fmt::format(R"({{"id":"{}","indices":{}}})", kId1, indices)),
                  refused(std::string(kSelect)))
            << indices;
    EXPECT_EQ(h.call("main", "shelf_copy", fmt::format(R"({{"id":"{}","indices":[0]}})", kId2)),
              refused(std::string(kNotFound)));
    // Copying is not opening, so the entry's time of last opening stays unset.
    EXPECT_FALSE(last_opened(kId1));
}

TEST_F(ShelfCommands, OpeningWithoutAConnectionOpensEachLinkByTheSystem) {
    five_links(kId1);
    // Fails the system's open once, and just for the first link's address; the other two links go
    // through.
    h.sim.desktop.fail(platform::sim::call::kShellExecute,
                       {.code = 2, .argument = platform::to_utf16(url_of(1)), .times = 1});
    // The failed list holds the link's index in the entry, which is 0, and not its place in the
    // request, which is 1.
    EXPECT_EQ(open(kId1, "[4,0,2]"), answered(R"({"opened":2,"failed":[0]})"));
    // One link opened is enough to set the time; the entry below, where both links fail, keeps
    // none.
    EXPECT_TRUE(last_opened(kId1));

    five_links(kId2);
    h.sim.desktop.fail(platform::sim::call::kShellExecute, {.code = 2, .times = 2});
    EXPECT_EQ(open(kId2, "[1,3]"), answered(R"({"opened":0,"failed":[1,3]})"));
    EXPECT_FALSE(last_opened(kId2));

    // A token of null opens by the system even while a connection is open.
    connect();
    EXPECT_EQ(open(kId2, "[0]"), answered(R"({"opened":1,"failed":[]})"));
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(open(kId3, "[0]"), refused(std::string(kNotFound)));
    EXPECT_EQ(open(kId2, "[]"), refused(std::string(kSelect)));
}

TEST_F(ShelfCommands, TheExclusiveSlotKeepsConnectSaveAndOpenOutButNotCopy) {
    const std::string token = connect();
    five_links(kId1);
    {
        // The slot is free again when this object goes at the closing brace; the block sets how
        // long the commands are kept out.
        auto held = begin_exclusive_action(h.app.state->active_run);
        ASSERT_TRUE(held);
        // The busy refusal must come before the connect drops the present connection, or the open
        // after the block would fail.
        EXPECT_EQ(h.call("main", "shelf_connect", R"({"browser":"chrome"})"), refused(std::string(kBusy)));
        EXPECT_EQ(save(kId2, capture(token, "[0]"), false), refused(std::string(kBusy)));
        EXPECT_EQ(open(kId1, "[0]", "\"" + token + "\""), refused(std::string(kBusy)));
        // Copying takes no guard, so it works while another action runs.
        EXPECT_EQ(h.call("main", "shelf_copy", fmt::format(R"({{"id":"{}","indices":[0]}})", kId1)),
                  answered("null"));
    }
    // The connection stayed.
    EXPECT_EQ(open(kId1, "[0]", "\"" + token + "\""), answered(R"({"opened":1,"failed":[]})"));
}

TEST_F(ShelfCommands, DisconnectingDropsTheConnection) {
    // Disconnecting with nothing connected is a success and not an error.
    EXPECT_EQ(h.call("main", "shelf_disconnect"), answered("null"));
    const std::string token = connect();
    five_links(kId1);
    EXPECT_EQ(h.call("main", "shelf_disconnect"), answered("null"));
    EXPECT_EQ(open(kId1, "[0]", "\"" + token + "\""), refused(std::string(kDisconnected)));
}

TEST_F(ShelfCommands, EntriesAreListedEditedAndDeleted) {
    five_links(kId1);
    // An update of an unknown id is refused and creates no entry.
    EXPECT_EQ(
        h.call("main", "shelf_update", fmt::format(R"({{"id":"{}","name":"  New  ","note":"a\nb"}})", kId2)),
        refused(std::string(kNotFound)));
    // The name is trimmed, while the line break in the note is kept as it is.
    auto updated =
        h.call("main", "shelf_update", fmt::format(R"({{"id":"{}","name":"  New  ","note":"a\nb"}})", kId1));
    ASSERT_TRUE(updated.ok) << updated.json;
    EXPECT_TRUE(
        updated.json.starts_with(fmt::format(R"({{"id":"{}","name":"New","note":"a\nb","tabs":[)", kId1)))
        << updated.json;
    // The reply is checked in three pieces because the creation time between them is not fixed
    // here.
    EXPECT_NE(updated.json.find(R"(],"source":null,"created_at":)"), std::string::npos) << updated.json;
    EXPECT_TRUE(updated.json.ends_with(R"(,"last_opened_at":null})")) << updated.json;
    // The list shows the entry with exactly the text the update answered.
    EXPECT_EQ(h.call("main", "shelf_list", R"({"offset":0})"), answered("[" + updated.json + "]"));
    EXPECT_EQ(h.call("main", "shelf_list", R"({"offset":1})"), answered("[]"));
    EXPECT_EQ(h.call("main", "shelf_delete", fmt::format(R"({{"id":"{}"}})", kId1)), answered("null"));
    EXPECT_EQ(h.call("main", "shelf_delete", fmt::format(R"({{"id":"{}"}})", kId1)), answered("null"));
    EXPECT_EQ(h.call("main", "shelf_list", R"({"offset":0})"), answered("[]"));
}

TEST_F(ShelfCommands, ArgumentsAreReadStrictly) {
    // The refusal is compared by its start, so the detail after the prefix is left open.
    struct Case {
        std::string name, args, refusal_starts;
    };
    // Several rows carry the id "x", yet the refusal names the malformed argument: arguments are
    // decoded before the command looks at what they mean. The strings "true", 1.5 and -1 are
    // refused and not converted.
    const std::vector<Case> cases = {
        {"shelf_list", R"({"offset":-1})", "invalid args `offset` for command `shelf_list`: "},
        {"shelf_save",
         R"({"id":"x","name":"","note":"","input":{"kind":"links","tabs":[]},"closeTabs":"true"})",
         "invalid args `closeTabs` for command `shelf_save`: "},
        {"shelf_save", R"({"id":"x","name":"","note":"","input":{"kind":"tabs"},"closeTabs":false})",
         "invalid args `input` for command `shelf_save`: unknown variant `tabs`, expected `links` or "
         "`capture`"},
        {"shelf_save",
         R"({"id":"x","name":"","note":"","input":{"kind":"capture","token":"t","indices":[1.5]},"closeTabs":false})",
         "invalid args `input` for command `shelf_save`: invalid type: floating point `1.5`, expected usize"},
        {"shelf_open", R"({"id":"x","indices":[-1]})", "invalid args `indices` for command `shelf_open`: "},
    };
    for (const auto& c : cases) {
        auto reply = h.call("main", c.name, c.args);
        EXPECT_FALSE(reply.ok) << c.args;
        auto text = core::json::parse_json_value(reply.json);
        // A refused argument answers with a bare JSON string, where the refusals of the commands
        // themselves are objects with a message.
        ASSERT_TRUE(text && text->kind() == Value::Kind::String) << reply.json;
        EXPECT_TRUE(text->as_string().starts_with(c.refusal_starts)) << text->as_string();
    }
    // A missing token is none: the links open by the system.
    five_links(kId1);
    EXPECT_EQ(h.call("main", "shelf_open", fmt::format(R"({{"id":"{}","indices":[0]}})", kId1)),
              answered(R"({"opened":1,"failed":[]})"));
}

}  // namespace
}  // namespace ostrel::desktop::commands
