// The tab snapshot's five states on a real library with the bridge's own statements, on a fake clock:
// what it answers, how long it waited and what became of its row.
#include "browser/tab_snapshot.hpp"

#include <gtest/gtest.h>

#include "browser/browser_testing.hpp"

namespace ostrel::desktop::browser {
namespace {

using core::BrowserCommandResult;
using core::BrowserKind;
using testing::BrowserFixture;
using testing::kChromeClient;
using testing::kEdgeClient;
namespace ts = tab_snapshot;
using Answer = std::expected<BrowserTabSnapshot, storage::StorageError>;

// Without errors the message is never compared: Ready carries only the browser and its tabs, so
// "done" can stay the same for the cases that succeed.
BrowserCommandResult answer(std::vector<core::BrowserSavedTab> tabs, std::vector<std::string> errors = {},
                            std::string message = "done") {
    BrowserCommandResult r;
    r.tabs = std::move(tabs);
    r.errors = std::move(errors);
    r.message = std::move(message);
    return r;
}

// Each case runs against its own fixture with an Edge and a Chrome client connected. Its script
// only installs a hook that runs during the pauses; the snapshot call then drives that hook, and
// the case checks the reply, the number of pauses and the rows left behind.
TEST(TabSnapshot, States) {
    const std::vector<core::BrowserSavedTab> tabs{{"https://b/", "B"}, {"https://a/", std::nullopt}};
    struct Case {
        std::string name;
        std::optional<BrowserKind> asked;
        std::function<void(BrowserFixture&)> script;
        Answer expected;
        // The pauses measure the wait: the timeout case takes 750 of them for 30 s, so one pause
        // is 40 ms.
        std::size_t pauses;
        std::string rows_after;
    };
    // Completes the command in the first pause: the first poll finds nothing and the second takes
    // the result, hence one pause and no row left. The client and the result are copied into the
    // inner hook because it runs after this function and the outer one have returned.
    auto answered_by = [](std::string_view client, BrowserCommandResult result) {
        return [client = std::string(client), result](BrowserFixture& f) {
            f.pauses.during = [&f, client, result](std::size_t n) {
                if (n == 1) {
                    ASSERT_TRUE(f.complete_next(client, result));
                }
            };
        };
    };
    const Case cases[] = {
        {"ready, in the extension's order", std::nullopt, answered_by(kChromeClient, answer(tabs)),
         ts::Ready{BrowserKind::Chrome, tabs}, 1, ""},
        {"no tabs", BrowserKind::Chrome, answered_by(kChromeClient, answer({})),
         ts::NoTabs{BrowserKind::Chrome}, 1, ""},
        {"failed: the message, whatever tabs came with it", std::nullopt,
         answered_by(kChromeClient, answer(tabs, {"no window"}, "창을 찾지 못했습니다")),
         ts::Failed{BrowserKind::Chrome, "창을 찾지 못했습니다"}, 1, ""},
        {"the asked browser's client is the one asked", BrowserKind::Edge,
         answered_by(kEdgeClient, answer(tabs)), ts::Ready{BrowserKind::Edge, tabs}, 1, ""},
        {"the client stops answering: disconnected at the first poll past 10 s, the row left",
         BrowserKind::Chrome,
         [](BrowserFixture& f) {
             // The claim moves the row to "claimed" without answering it. After 250 pauses the
             // clock stands at 10,000 ms and the client still counts as alive; the 251st brings it
             // to 10,040 ms and the next poll reports the loss.
             f.pauses.during = [&f](std::size_t n) {
                 if (n == 1) {
                     ASSERT_TRUE(f.claim(kChromeClient));  // the client's last sign of life, at 0 ms
                 }
             };
         },
         ts::Disconnected{BrowserKind::Chrome}, 251, "claimed"},
        {"no answer while the client lives: timeout at 30 s, the row cancelled", std::nullopt,
         [](BrowserFixture& f) { f.pauses.during = [&f](std::size_t) { (void)f.claim(kChromeClient); }; },
         ts::Timeout{BrowserKind::Chrome}, 750, "cancelled"},
    };
    for (const auto& c : cases) {
        BrowserFixture f;
        f.connect_client(kEdgeClient, BrowserKind::Edge, 8);
        // Keeps the two connections from falling on the same millisecond. The cases that ask for
        // no browser rely on Chrome being picked as the later one.
        f.advance_ms(1);
        f.connect_client(kChromeClient, BrowserKind::Chrome, 7);  // focused last
        c.script(f);
        EXPECT_EQ(snapshot_browser_tabs(f.storage, c.asked, f.wait()), c.expected) << c.name;
        f.pauses.during = nullptr;
        EXPECT_EQ(f.pauses.taken.size(), c.pauses) << c.name;
        EXPECT_EQ(f.command_statuses(), c.rows_after) << c.name;
    }
}

// Covers no client at all, asked by name and without one, and then a live Edge client when Chrome
// is asked for: another browser does not stand in for it. The refusal comes from queueing, so
// there is no pause and no row.
TEST(TabSnapshot, NoLiveClientIsAnAnswerAtOnce) {
    BrowserFixture f;
    EXPECT_EQ(snapshot_browser_tabs(f.storage, BrowserKind::Chrome, f.wait()),
              Answer(ts::Disconnected{BrowserKind::Chrome}));
    EXPECT_EQ(snapshot_browser_tabs(f.storage, std::nullopt, f.wait()), Answer(ts::Disconnected{}));
    f.connect_client(kEdgeClient, BrowserKind::Edge, 8);
    EXPECT_EQ(snapshot_browser_tabs(f.storage, BrowserKind::Chrome, f.wait()),
              Answer(ts::Disconnected{BrowserKind::Chrome}));
    EXPECT_TRUE(f.pauses.taken.empty());
    EXPECT_EQ(f.command_statuses(), "");
}

// Takes the two error paths in turn: a failure while taking the result, then one while queueing
// the command.
TEST(TabSnapshot, StorageFailuresAreErrors) {
    BrowserFixture f;
    f.connect_client(kChromeClient, BrowserKind::Chrome, 7);
    // A result that does not read: the take fails; the row is completed, so it stays for the purge.
    f.pauses.during = [&](std::size_t) {
        // The array is cut off, so it cannot be parsed. The statement needs no WHERE, as the
        // snapshot's own row is the only one.
        f.execute("UPDATE browser_commands SET status='completed', result_json='[1'");
    };
    auto unreadable = snapshot_browser_tabs(f.storage, std::nullopt, f.wait());
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().kind(), storage::StorageErrorKind::Corrupt);
    EXPECT_EQ(f.command_statuses(), "completed");

    // Clears the completed row so that the queue holds just the sixteen rows inserted next.
    f.execute("DELETE FROM browser_commands");
    // The ids r0 to r15 keep the rows distinct. They expire 30 s after the fixture's present time,
    // so they still count when the snapshot tries to queue its own command.
    for (int i = 0; i < 16; ++i)
        f.execute(
            "INSERT INTO browser_commands(id,client_id,browser,window_id,command_json,status,created_at,"
            "expires_at) VALUES('r" +
            std::to_string(i) + "','x','chrome',1,'{\"command\":\"toggle_pin\"}','queued',0," +
            std::to_string(f.sim.clock.wall_ms() + 30'000) + ")");
    auto full = snapshot_browser_tabs(f.storage, std::nullopt, f.wait());
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().kind(), storage::StorageErrorKind::BrowserQueueFull);
}

}  // namespace
}  // namespace ostrel::desktop::browser
