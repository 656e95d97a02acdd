// The browser commands on the harness: the exact replies and refusals, with the bridge's own
// statements on a second connection to the harness's library where an extension has to answer.
#include "commands/browser.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "commands/command_testing.hpp"
#include "ostrel-platform-windows/utf16.hpp"
#include "ostrel-storage/browser_queue.hpp"
#include "ostrel-storage/data_folder.hpp"

namespace ostrel::desktop::commands {
namespace {

using core::BrowserKind;
using testing::answered;
using testing::CommandHarness;
using testing::refused;

// Client ids as the bridge registers them. Two are needed because several tests connect both
// browsers and check which client a command goes to.
constexpr std::string_view kChrome = "6f1c1e35-4b8a-4d54-9a51-6a7a8c0f2b11";
constexpr std::string_view kEdge = "0b7a2f8e-1111-4c2d-8e3f-000000000002";
// The one stash id the tests reuse. stash_row takes it as an argument, while the expected JSON
// spells it out again, so changing it here means changing those literals too.
constexpr std::string_view kStash = "9f0c8a1e-0000-4000-8000-000000000001";
// The restore test expects this sentence for a bad selection of tabs even though a client is
// connected, so it does not prove that a connection is missing.
constexpr std::string_view kNotConnected = R"({"message":"브라우저 연결을 확인하세요","repairable":false})";
// Shared by two different causes: a stash name that is not accepted, and a stored stash row that
// cannot be read.
constexpr std::string_view kInvalidBrowserData =
    R"({"message":"브라우저 데이터를 안전하게 처리할 수 없습니다","repairable":false})";

// The extension's side: the bridge's statements on a connection of its own.
class Extension {
public:
    // The tests declare this object after the harness, so it is destroyed first and its connection
    // closes before the harness goes.
    explicit Extension(CommandHarness& h) : db_(open(h)) {}

    // A failed ASSERT in a helper leaves just the helper; the failure is recorded, but the calling
    // test runs on with no client registered.
    void connect(std::string_view client, BrowserKind browser, std::int32_t window = 7) {
        ASSERT_TRUE(storage::register_browser_client(db_, client, browser, window, true));
    }
    void execute(std::string_view sql) { ASSERT_TRUE(db_.execute(sql)) << sql; }
    // Counts the queue rows of all clients, whatever their status, so "0" means both that nothing
    // was queued and that no finished command was left behind.
    std::string rows() {
        auto stmt = db_.prepare("SELECT count(*) FROM browser_commands");
        // An aggregate without GROUP BY yields exactly one row, even over an empty table, so the
        // column can be read right after this check.
        EXPECT_TRUE(stmt && stmt->single_row());
        return std::to_string(*stmt->int64_column(0));
    }
    // Claims the client's next command and completes it; false when none was waiting.
    bool answer(std::string_view client, const core::BrowserCommandResult& result) {
        // The result has two layers: the outer one fails on a storage error, the inner one is
        // empty when no command waits for this client. Both end as false.
        auto claimed = storage::claim_next_browser_command(db_, client);
        if (!claimed || !*claimed) return false;
        // Completing takes the same client id that claimed the command, along with the command's
        // own id. False here means the statement ran but the result was not stored.
        auto stored = storage::store_browser_command_result(db_, client, (*claimed)->id, result);
        return stored && *stored;
    }

private:
    // Static because it runs in the constructor's initializer, before db_ exists. A constructor
    // cannot return the error, so it is thrown, and GoogleTest reports the exception as a failure
    // of the test.
    static storage::Database open(CommandHarness& h) {
        auto db = storage::open_database(storage::database_path(h.app.data_folder));
        if (!db) throw std::runtime_error(db.error().debug());
        return std::move(*db);
    }
    storage::Database db_;
};

// Builds a stash of three tabs, at indices 0 to 2, where just the first has a title. The columns
// left out (name and last_restored_at) come back from the list command as an empty text and null.
std::string stash_row(std::string_view id, std::int64_t created_at, std::string_view browser = "chrome") {
    return "INSERT INTO tab_stashes(id,browser,window_id,tabs_json,created_at) VALUES('" + std::string(id) +
           "','" + std::string(browser) +
           "',3,'[{\"url\":\"https://a/\",\"title\":\"A\"},{\"url\":\"https://b/\"}," +
           "{\"url\":\"https://c/\"}]'," + std::to_string(created_at) + ")";
}

// Follows one stash through its life. The steps share the same library, so the rename cases must
// run before the lookup of the final name, and the deletion comes last.
TEST(TabStashCommands, ListRenameDelete) {
    CommandHarness h;
    Extension extension(h);
    EXPECT_EQ(h.call("main", "list_tab_stashes"), answered("[]"));
    extension.execute(stash_row(kStash, 5));
    EXPECT_EQ(h.call("main", "list_tab_stashes"),
              answered(R"([{"id":"9f0c8a1e-0000-4000-8000-000000000001","name":"","browser":"chrome",)"
                       R"("window_id":3,"tabs":[{"url":"https://a/","title":"A"},{"url":"https://b/"},)"
                       R"({"url":"https://c/"}],"created_at":5,"last_restored_at":null}])"));

    // Eighty characters is the longest name the cases below accept.
    const std::string eighty(80, 'n');
    struct Case {
        std::string name;
        testing::Outcome outcome;
    };
    // The cases run in order on the same stash and an accepted name replaces the one before, so
    // the last case decides what the list shows afterwards. The length counts before trimming: 79
    // letters with a space at both ends make 81 and are refused, although the trimmed name would
    // fit. A line break is refused even at the end, where plain spaces are merely trimmed.
    const Case cases[] = {
        {"   ", refused(std::string(kInvalidBrowserData))},
        {eighty, answered("null")},
        {" " + std::string(79, 'n') + " ", refused(std::string(kInvalidBrowserData))},  // 81 as received
        {"읽을 글\n", refused(std::string(kInvalidBrowserData))},
        {"  읽을 글 ", answered("null")},
    };
    for (const auto& c : cases) {
        std::string args = R"({"id":")" + std::string(kStash) + R"(","name":)";
        // Escapes the name for JSON, so the line break in one case reaches the command as part of
        // the name and does not break the arguments.
        core::json::append_json_string(args, c.name);
        EXPECT_EQ(h.call("main", "rename_tab_stash", args + "}"), c.outcome) << c.name;
    }
    // The closing quotes are part of the search text, so this finds the name only if the spaces
    // around it were dropped before storing.
    EXPECT_NE(h.call("main", "list_tab_stashes").json.find(R"("name":"읽을 글")"), std::string::npos);
    // Renaming an id that is not there is refused, unlike deleting one, which answers null below.
    EXPECT_EQ(
        h.call("main", "rename_tab_stash", R"({"id":"9f0c8a1e-0000-4000-8000-00000000dead","name":"x"})"),
        refused(R"({"message":"보관한 묶음을 찾지 못했습니다","repairable":false})"));

    EXPECT_EQ(h.call("main", "delete_tab_stash", R"({"id":"9f0c8a1e-0000-4000-8000-000000000001"})"),
              answered("null"));
    // The second deletion finds no row and still succeeds, so a caller may repeat it.
    EXPECT_EQ(h.call("main", "delete_tab_stash", R"({"id":"9f0c8a1e-0000-4000-8000-000000000001"})"),
              answered("null"));
    EXPECT_EQ(h.call("main", "list_tab_stashes"), answered("[]"));
}

// The ids and times rise together from 0 to 500, which makes 501 stashes, one more than the list
// returns. The newest, 500, must come first, and the oldest, 0, is the one left out.
TEST(TabStashCommands, TheListShowsTheNewest500AndOneBadRowFailsIt) {
    CommandHarness h;
    Extension extension(h);
    // One transaction around the inserts means one commit in place of 501, and the harness's own
    // connection sees the rows only after the COMMIT.
    extension.execute("BEGIN");
    for (int i = 0; i < 501; ++i) {
        // Room for 36 characters and the ending zero: a prefix of 24 and a number padded to 12
        // digits.
        char id[37];
        std::snprintf(id, sizeof id, "9f0c8a1e-0000-4000-8000-%012d", i);
        extension.execute(stash_row(id, i));
    }
    extension.execute("COMMIT");
    const auto list = h.call("main", "list_tab_stashes");
    ASSERT_TRUE(list.ok);
    auto parsed = core::json::parse_json_value(list.json);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->as_array().size(), 500u);
    EXPECT_TRUE(list.json.starts_with(R"([{"id":"9f0c8a1e-0000-4000-8000-000000000500")"));

    // Row 3 is still among the newest 500, so the list has to read it. Its unknown browser name
    // fails the whole reply; the row is not skipped silently.
    extension.execute("UPDATE tab_stashes SET browser='firefox' WHERE created_at=3");
    EXPECT_EQ(h.call("main", "list_tab_stashes"), refused(std::string(kInvalidBrowserData)));
    EXPECT_EQ(h.log.lines().back().target, "storage");
}

// A client is connected and the stash exists, so in the first loop the selection of tabs is the
// sole reason for a refusal.
TEST(TabStashCommands, RestoreRefusals) {
    CommandHarness h;
    Extension extension(h);
    extension.connect(kChrome, BrowserKind::Chrome);
    extension.execute(stash_row(kStash, 5));
    // The loop includes 200, so the list holds 201 indices, 0 to 200.
    const std::string two_hundred_one = [] {
        std::string list = "[";
        for (int i = 0; i <= 200; ++i) list += (i ? "," : "") + std::to_string(i);
        return list + "]";
    }();
    // An empty selection, too many entries, two indices past the end and a repeated one. With
    // three tabs in the stash, 3 is the first index that does not exist.
    for (std::string indices : {std::string("[]"), two_hundred_one, std::string("[200]"), std::string("[3]"),
                                std::string("[1,1]")}) {
        EXPECT_EQ(h.call("main", "restore_tab_stash",
                         R"({"id":")" + std::string(kStash) + R"(","indices":)" + indices + "}"),
                  refused(std::string(kNotConnected)))
            << indices;
    }
    EXPECT_EQ(extension.rows(), "0");
    // The indices are read as every selection of tabs or links is, and named alike in the refusal.
    struct BadIndices {
        std::string_view indices;
        std::string_view reason;
    };
    for (const BadIndices& c : {BadIndices{"[-1]", "invalid value: integer `-1`, expected usize"},
                                BadIndices{"[1.5]", "invalid type: floating point `1.5`, expected usize"},
                                BadIndices{R"("0")", R"(invalid type: string "0", expected a sequence)"}}) {
        // The id "x" names no stash, yet the refusal is about the indices: the arguments are read
        // before anything is looked up.
        for (std::string_view command : {"restore_tab_stash", "shelf_open", "shelf_copy"}) {
            const auto refusal =
                h.call("main", command, R"({"id":"x","indices":)" + std::string(c.indices) + "}");
            EXPECT_EQ(refusal, testing::refused_text("invalid args `indices` for command `" +
                                                     std::string(command) + "`: " + std::string(c.reason)))
                << c.indices;
        }
    }

    // While another action holds the slot: busy, and nothing is queued.
    auto held = begin_exclusive_action(h.app.state->active_run);
    // The guard has to stay in scope for the calls below, since the slot is free again once it is
    // destroyed.
    ASSERT_TRUE(held);
    // Index 0 is a valid selection here, so the held slot alone causes the refusal.
    EXPECT_EQ(
        h.call("main", "restore_tab_stash", R"({"id":")" + std::string(kStash) + R"(","indices":[0]})"),
        refused(
            R"({"code":"busy","message":"다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요","repairable":false})"));
    EXPECT_EQ(extension.rows(), "0");
}

TEST(TabStashCommands, RestoreAnswersTheExtensionsResultAndFreesTheSlot) {
    CommandHarness h;
    Extension extension(h);
    extension.connect(kEdge, BrowserKind::Edge, 9);
    extension.connect(kChrome, BrowserKind::Chrome);  // focused last, but the stash is Edge's
    extension.execute(stash_row(kStash, 5, "edge"));
    core::BrowserCommandResult result;
    result.changed_count = 1;
    result.skipped_count = 1;
    result.errors = {"하나는 이미 열려 있습니다"};
    result.message = "1개를 다시 열었습니다";
    result.stash_id = std::string(kStash);
    // The extension answers during the runner's first pause, which moves the harness's fake clock.
    h.app.sleeper.after_sleep = [&] { EXPECT_TRUE(extension.answer(kEdge, result)); };
    // Two tabs are asked for and the scripted result reports one changed and one skipped; the
    // command passes these fields on as they were stored.
    EXPECT_EQ(
        h.call("main", "restore_tab_stash", R"({"id":")" + std::string(kStash) + R"(","indices":[2,0]})"),
        answered(R"({"changed_count":1,"skipped_count":1,"errors":["하나는 이미 열려 있습니다"],)"
                 R"("message":"1개를 다시 열었습니다","stash_id":"9f0c8a1e-0000-4000-8000-000000000001"})"));
    // One pause is enough: the runner looks at the queue again right after it and finds the
    // result.
    EXPECT_EQ(h.app.sleeper.sleeps.size(), 1u);
    EXPECT_EQ(extension.rows(), "0");
    // The guard made here is a temporary that ends with this statement, so the check does not keep
    // the slot from the next restore.
    EXPECT_TRUE(begin_exclusive_action(h.app.state->active_run));  // released

    // No answer within 30 s (on the fake clock): the no-response sentence, and the slot is free again.
    h.app.sleeper.after_sleep = nullptr;
    EXPECT_EQ(
        h.call("main", "restore_tab_stash", R"({"id":")" + std::string(kStash) + R"(","indices":[1]})"),
        refused(R"({"message":"브라우저에서 응답하지 않았습니다. 다시 실행하세요","repairable":false})"));
    EXPECT_TRUE(begin_exclusive_action(h.app.state->active_run));
}

TEST(BrowserStateCommands, ConnectionAndSnapshot) {
    CommandHarness h;
    Extension extension(h);
    EXPECT_EQ(h.call("main", "browser_connection"), answered("null"));
    EXPECT_EQ(h.call("main", "snapshot_browser_tabs", R"({"browser":"chrome"})"),
              answered(R"({"state":"disconnected","browser":"chrome"})"));
    // The reply repeats the browser it was asked for, so asking for none gives null and not a
    // missing key.
    EXPECT_EQ(h.call("main", "snapshot_browser_tabs", R"({"browser":null})"),
              answered(R"({"state":"disconnected","browser":null})"));
    // Browser names are matched with their case, so "Chrome" is not "chrome". Just the start of
    // the refusal is compared, which leaves the wording of the reason open.
    const auto wrong = h.call("main", "snapshot_browser_tabs", R"({"browser":"Chrome"})");
    EXPECT_FALSE(wrong.ok);
    EXPECT_TRUE(wrong.json.starts_with(R"("invalid args `browser` for command `snapshot_browser_tabs`: )"))
        << wrong.json;

    extension.connect(kEdge, BrowserKind::Edge, 9);
    // A browser may also be written as an object with its name as the key and null as the value;
    // it means the same as the plain text "edge".
    EXPECT_EQ(h.call("main", "browser_connection", R"({"browser":{"edge":null}})"), answered(R"("edge")"));
    EXPECT_EQ(h.call("main", "browser_connection", R"({"browser":"chrome"})"), answered("null"));
    // Two registrations can fall in one millisecond: move the first back so the newer one is plain.
    extension.execute(R"(UPDATE browser_clients SET last_focused_at = last_focused_at - 1000,
                         last_seen_at = last_seen_at - 1000)");
    extension.connect(kChrome, BrowserKind::Chrome);
    // Without a browser in the arguments, the client focused last is chosen, now Chrome.
    EXPECT_EQ(h.call("main", "browser_connection", "{}"), answered(R"("chrome")"));

    core::BrowserCommandResult tabs;
    tabs.message = "ok";
    // The second tab has no title, and the reply must leave the key out and not write null.
    tabs.tabs = {{"https://a/", "A"}, {"https://b/", std::nullopt}};
    // Chrome was focused last, but the command must wait for Edge, which is the browser asked for.
    // The answer fails when nothing is waiting, so a second pause would fail the test.
    h.app.sleeper.after_sleep = [&] { EXPECT_TRUE(extension.answer(kEdge, tabs)); };
    EXPECT_EQ(h.call("main", "snapshot_browser_tabs", R"({"browser":"edge"})"),
              answered(R"({"state":"ready","browser":"edge","tabs":[{"url":"https://a/","title":"A"},)"
                       R"({"url":"https://b/"}]})"));
}

TEST(TabSetCommands, ListDeleteAndStashLink) {
    CommandHarness h;
    EXPECT_EQ(h.call("main", "list_tab_sets"), answered("[]"));
    const auto made = h.call("main", "stash_link", R"({"url":" https://www.example.com/a ","title":null})");
    ASSERT_TRUE(made.ok) << made.json;
    EXPECT_TRUE(made.json.ends_with(R"(","display_name":"example.com","count":1,"added":true})"))
        << made.json;
    // The id is new on each run, so it is cut out of the reply: the opening {"id":" takes 7
    // characters and the id itself 36.
    const std::string id = made.json.substr(7, 36);
    // The same address without the spaces counts as already there: added is false and the count
    // stays 1. This also shows that the spaces were trimmed before storing.
    EXPECT_EQ(h.call("main", "stash_link", R"({"url":"https://www.example.com/a","into":")" + id + R"("})"),
              answered(R"({"id":")" + id + R"(","display_name":"example.com","count":1,"added":false})"));
    EXPECT_EQ(h.call("main", "stash_link", R"({"url":"mailto:a@b","into":")" + id + R"("})"),
              refused(R"({"message":"웹 주소만 담을 수 있습니다.","repairable":false})"));
    // A set that cannot be found is refused; no new set is made in its place.
    EXPECT_EQ(h.call("main", "stash_link", R"({"url":"https://a/","into":""})"),
              refused(R"({"message":"링크 묶음을 찾지 못했습니다.","repairable":false})"));
    const auto list = h.call("main", "list_tab_sets");
    EXPECT_TRUE(
        list.json.starts_with(R"([{"id":")" + id + R"(","display_name":"example.com","tab_count":1,)"))
        << list.json;
    EXPECT_EQ(h.call("main", "delete_tab_set", R"({"id":")" + id + R"("})"), answered("true"));
    // Deleting a set tells whether something was removed, unlike deleting a stash, which answers
    // null both times.
    EXPECT_EQ(h.call("main", "delete_tab_set", R"({"id":")" + id + R"("})"), answered("false"));
    // Removing the one set empties the list, so the refused calls above left no set of their own.
    EXPECT_EQ(h.call("main", "list_tab_sets"), answered("[]"));
}

TEST(CompanionCommands, FindAndOpenTheFolder) {
    CommandHarness h;
    desktop::testing::ScratchFolder resources;
    // The program's resources in the test's folder, until they are gone.
    struct System : DesktopPlatformServices {
        ServicesResult<std::filesystem::path> resource_folder() const override {
            if (!folder) return std::unexpected(ServicesError(services_error::NoResourceFolder{"gone"}));
            return *folder;
        }
        // Empty stands for resources that are gone, which turns the lookup above into an error.
        std::optional<std::filesystem::path> folder;
    } system;
    system.folder = resources.path();
    // The test changes system.folder later without serving it again, so the commands must ask this
    // object at the time of the call, and it has to outlive the last of them.
    h.app.platform_services.serve(system);
    const auto folder = resources.path() / "binaries" / "companion";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "manifest.json") << "{}";
    std::string path_json;
    // Escapes the path as the reply does, which matters for the backslashes of a Windows path.
    core::json::append_json_string(path_json, folder.string());
    EXPECT_EQ(h.call("main", "companion_folder"), answered(path_json));
    EXPECT_EQ(h.call("main", "open_companion_folder"), answered("null"));
    // One launch after two commands: asking for the folder opens nothing, and just the second
    // command reaches the shell.
    ASSERT_EQ(h.sim.sims.shell.launches().size(), 1u);
    EXPECT_EQ(platform::from_utf16(h.sim.sims.shell.launches()[0].file), folder.string());

    system.folder = std::nullopt;
    EXPECT_EQ(h.call("main", "open_companion_folder"),
              refused(R"({"message":"작업을 끝내지 못했습니다","repairable":false})"));
    // The caller gets a general sentence, while the reason, "gone", goes to the log.
    EXPECT_EQ(h.log.lines().back(), (MemoryLog::Line{"runtime", "gone"}));
}

}  // namespace
}  // namespace ostrel::desktop::commands
