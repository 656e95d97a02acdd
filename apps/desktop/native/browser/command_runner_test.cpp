// The runner's outcomes on a real library, with the bridge's own statements on a second connection,
// the simulated clipboard and a fake clock: what it answers, how long it waited, and what became of
// the queued row.
#include "browser/command_runner.hpp"

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "browser/browser_testing.hpp"
#include "browser/texts.hpp"
#include "ostrel-platform-windows/utf16.hpp"
#include "ostrel-storage/browser_queue.hpp"

namespace ostrel::desktop::browser {
namespace {

using core::BrowserCommand;
using core::BrowserCommandResult;
using core::BrowserKind;
using testing::BrowserFixture;
using testing::kChromeClient;
using testing::kEdgeClient;
namespace bc = core::browser_command;
namespace ee = engine::execution_error;
using Outcome = engine::ExecutionResult<BrowserCommandResult>;

// The counts are fixed at 3 and 1, so comparing whole results also shows whether the runner kept
// them or set changed_count to 0 after a failed copy.
BrowserCommandResult result_with(std::string message, std::vector<std::string> errors = {},
                                 std::optional<std::string> clipboard = std::nullopt) {
    BrowserCommandResult r;
    r.changed_count = 3;
    r.skipped_count = 1;
    r.message = std::move(message);
    r.errors = std::move(errors);
    r.clipboard_text = std::move(clipboard);
    return r;
}

// The two failures the runner can answer with. Cases compare against them as whole outcomes, so
// the kind of failure counts and not just the fact of one.
const Outcome kNotConnected = std::unexpected(ee::BrowserNotConnected{});
const Outcome kNoResponse = std::unexpected(ee::BrowserNoResponse{});

// One claimed row that is still live: it expires 30,000 ms after `now`. It belongs to the Edge
// client while the case connects only the Chrome one, so the queue limit is met by rows of a
// client other than the one that would serve the command. `i` keeps the ids apart.
std::string live_row(int i, std::int64_t now) {
    return "INSERT INTO browser_commands(id,client_id,browser,window_id,command_json,status,created_at,"
           "expires_at) VALUES('row" +
           std::to_string(i) + "','" + std::string(kEdgeClient) +
           "','edge',8,'{\"command\":\"toggle_pin\"}'," + "'claimed'," + std::to_string(now) + "," +
           std::to_string(now + 30'000) + ")";
}

// Each refusal must show three things: the not-connected answer, an unchanged row count and no
// pause. A pause would mean the runner had gone on to its polling loop, which it may enter only
// with a queued row.
TEST(BrowserRunner, RefusalsQueueNothingAndNeverWait) {
    struct Case {
        std::string name;
        std::function<void(BrowserFixture&)> setup;
        BrowserCommand command;  // an empty stash id stands for the stash the setup saved
        // Held as text because it is compared with what the COUNT query gives back. Only the
        // full-queue case differs: its 16 rows must still be 16, not 17.
        std::string rows_after = "0";
    };
    // The index cases sit on the edge of what is allowed: a stash of 2 tabs has the indices 0 and
    // 1, so 2 is the first one refused.
    const Case cases[] = {
        {"the snapshot command", [](BrowserFixture&) {}, bc::SnapshotCurrentTabs{}},
        {"no client seen for over 10 s", [](BrowserFixture& f) { f.advance_ms(10'001); }, bc::TogglePin{}},
        {"a client without a window",
         [](BrowserFixture& f) {
             // The loop has already connected a Chrome client with window 7. It has to go, or that
             // client could take the command and nothing would be refused.
             f.execute("DELETE FROM browser_clients");
             f.connect_client(kEdgeClient, BrowserKind::Edge, std::nullopt);
         },
         bc::TogglePin{}},
        {"16 rows in the queue",
         [](BrowserFixture& f) {
             // Stamped with the simulated wall clock, so the rows have not expired when the runner
             // tries to add a seventeenth.
             for (int i = 0; i < 16; ++i) f.execute(live_row(i, f.sim.clock.wall_ms()));
         },
         bc::TogglePin{}, "16"},
        {"a stash that is not there", [](BrowserFixture&) {},
         bc::RestoreStash{"9f0c8a1e-0000-4000-8000-00000000dead", {0}}},
        {"an index at the stash's tab count", [](BrowserFixture& f) { f.save_stash(BrowserKind::Chrome, 2); },
         bc::RestoreStash{"", {2}}},
        {"a stash id that is no UUID", [](BrowserFixture&) {}, bc::RestoreStash{"stash-1", {0}}},
        {"the same index twice", [](BrowserFixture& f) { f.save_stash(BrowserKind::Chrome, 3); },
         bc::RestoreStash{"", {1, 1}}},
        {"no index", [](BrowserFixture& f) { f.save_stash(BrowserKind::Chrome, 3); },
         bc::RestoreStash{"", {}}},
        {"the stash's browser has no client", [](BrowserFixture& f) { f.save_stash(BrowserKind::Edge, 3); },
         bc::RestoreStash{"", {0}}},
    };
    for (const auto& c : cases) {
        BrowserFixture f;
        f.connect_client(kChromeClient, BrowserKind::Chrome, 7);
        c.setup(f);
        // A copy, since the cases are const and the stash id may still have to be filled in.
        BrowserCommand command = c.command;
        // Read only after the setup has run, because the id does not exist before the stash is
        // saved. These cases save a single stash, so the query has one row to give.
        if (auto* restore = std::get_if<bc::RestoreStash>(&command); restore && restore->id.empty())
            restore->id = f.query("SELECT id FROM tab_stashes");
        EXPECT_EQ(f.runner().run_browser_command(command), kNotConnected) << c.name;
        EXPECT_EQ(f.query("SELECT COUNT(*) FROM browser_commands"), c.rows_after) << c.name;
        EXPECT_TRUE(f.pauses.taken.empty()) << c.name;
    }
}

// Plays the bridge's part from inside the runner's own calls. The runner blocks on the test's
// thread, so the scene is driven by two hooks, one on clock readings and one on pauses, and each
// case then checks the answer, the number of pauses and the row left behind.
TEST(BrowserRunner, WaitOutcomes) {
    struct Case {
        std::string name;
        // Sets the scene: the bridge's doings at the wait's clock readings and pauses.
        std::function<void(BrowserFixture&)> script;
        Outcome outcome;
        // Polls that found nothing and were followed by a sleep; the final poll adds none.
        std::size_t pauses;
        std::string rows_after;  // statuses in row order
    };
    const auto pinned = result_with("pinned");
    // The assertion ends only this lambda when it fails. The runner then goes on polling, and the
    // outcome check of the case reports the rest.
    auto complete = [pinned](BrowserFixture& f) { ASSERT_TRUE(f.complete_next(kChromeClient, pinned)); };
    const Case cases[] = {
        {"completed before the first poll: taken on it, with no pause",
         [&](BrowserFixture& f) {
             // The runner first reads this clock right after queueing, as the start of its wait,
             // so the row is there to complete. `done` limits this to one completion, since the
             // limit check reads the clock again on every poll.
             f.observed.on_read = [&f, complete, done = false]() mutable {
                 if (!std::exchange(done, true)) complete(f);
             };
         },
         pinned, 0, ""},
        {"completed during the second pause; the storage is free while the runner pauses",
         [&](BrowserFixture& f) {
             f.pauses.during = [&f, complete](std::size_t n) {
                 // The runner must have let go of the storage lock before it pauses, or this could
                 // not take it.
                 auto db = take_lock(f.storage);
                 if (n == 1) {
                     ASSERT_TRUE(storage::claim_next_browser_command(f.bridge_db, kChromeClient));
                 }
                 if (n == 2) {
                     // A poll has run since the claim in the first pause. It must leave a claimed
                     // row as it is: the first poll sees it queued, the second claimed, and the
                     // third takes the result.
                     EXPECT_EQ(f.command_statuses(), "claimed");
                     ASSERT_TRUE(storage::store_browser_command_result(
                         f.bridge_db, kChromeClient, f.query("SELECT id FROM browser_commands"),
                         result_with("pinned")));
                 }
             };
         },
         pinned, 2, ""},
        {"cancelled before the first poll",
         [](BrowserFixture& f) { f.observed.on_read = [&f] { f.cancel.cancel(); }; }, kNoResponse, 0,
         "cancelled"},
        {"cancelled while the bridge holds it",
         [](BrowserFixture& f) {
             // The token is looked at before each poll, so a cancel during the third pause ends
             // the wait without a fourth. The row is claimed by then, which shows that a claimed
             // row can still be cancelled.
             f.pauses.during = [&f](std::size_t n) {
                 if (n == 1) {
                     ASSERT_TRUE(f.claim(kChromeClient));
                 }
                 if (n == 3) f.cancel.cancel();
             };
         },
         kNoResponse, 3, "cancelled"},
        {"no answer: one last poll past 29,999 ms, then the row is cancelled",
         [](BrowserFixture& f) {
             // Claimed but never completed. After 749 pauses of 40 ms the clock stands at 29,960
             // ms, still inside the limit; after 750 it stands at 30,000 ms, so that poll is the
             // last.
             f.pauses.during = [&f](std::size_t n) {
                 if (n == 1) {
                     ASSERT_TRUE(f.claim(kChromeClient));
                 }
             };
         },
         kNoResponse, 750, "cancelled"},
        {"completed at exactly 29,999 ms: taken",
         [&](BrowserFixture& f) {
             f.pauses.during = [&f, complete](std::size_t n) {
                 if (n != 1) return;
                 // The pause itself adds its 40 ms after this hook, so the next poll comes at
                 // 29,999 ms. The limit is passed only by more than that, so this is still an
                 // ordinary poll.
                 f.advance_ms(29'999 - 40);
                 complete(f);
             };
         },
         pinned, 1, ""},
        {"completed just before the limit, seen after it: still taken",
         [&](BrowserFixture& f) {
             f.pauses.during = [&f, complete](std::size_t n) {
                 if (n != 1) return;
                 // Already 40 ms short of a time past the limit, so the next poll is the last one.
                 // It still returns the result, because the runner looks for one before it gives
                 // up.
                 f.advance_ms(29'961);
                 complete(f);  // at 29,961 ms; the next poll comes at 30,001 ms
             };
         },
         pinned, 1, ""},
        {"the bridge's session ends: the row is cancelled and the wait runs out",
         [](BrowserFixture& f) {
             // Ending the session cancels the row, but a poll of a cancelled row reports no result
             // rather than a failure. The runner therefore keeps waiting for all 750 pauses.
             f.pauses.during = [&f](std::size_t n) {
                 if (n == 1) {
                     ASSERT_TRUE(storage::end_browser_session(f.bridge_db, kChromeClient));
                 }
             };
         },
         kNoResponse, 750, "cancelled"},
        {"a stored result that does not read: the take fails and the row stays",
         [](BrowserFixture& f) {
             // A lone brace is not complete JSON, so the take fails on the next poll. The runner
             // then tries to cancel the row, which changes nothing because a completed row is
             // neither queued nor claimed.
             f.pauses.during = [&f](std::size_t n) {
                 if (n == 1) f.execute("UPDATE browser_commands SET status='completed', result_json='{'");
             };
         },
         kNotConnected, 1, "completed"},
    };
    for (const auto& c : cases) {
        BrowserFixture f;
        f.connect_client(kChromeClient, BrowserKind::Chrome, 7);
        c.script(f);
        EXPECT_EQ(f.runner().run_browser_command(bc::TogglePin{}), c.outcome) << c.name;
        // Both hooks are removed before the checks, so that nothing the checks do can complete,
        // claim or cancel a row.
        f.observed.on_read = nullptr;
        f.pauses.during = nullptr;
        EXPECT_EQ(f.pauses.taken.size(), c.pauses) << c.name;
        EXPECT_EQ(f.command_statuses(), c.rows_after) << c.name;
        for (auto pause : f.pauses.taken) EXPECT_EQ(pause, kBrowserPollPause) << c.name;
    }
}

// What becomes of the clipboard text in an answer: copied, held back, failed or refused. In no
// case may the result that comes back still carry it.
TEST(BrowserRunner, TheClipboardStep) {
    const BrowserCommand copy_links =
        bc::CopyLinks{core::CopyLinkScope::CurrentWindow, core::CopyLinkFormat::Markdown};
    const BrowserCommand collect = bc::EachTab{core::TabOperation::CollectLinks, true};
    struct Case {
        std::string name;
        BrowserCommand command;
        BrowserCommandResult answer;
        bool clipboard_fails = false;
        Outcome outcome;
        std::optional<std::string> clipboard;  // what the clipboard holds afterwards
        bool past_the_bridge = false;          // an answer the bridge would refuse to store
    };
    // The expected form of a link result: the same fields with the text taken out, whether or not
    // it was copied.
    auto without_text = [](BrowserCommandResult r) {
        r.clipboard_text.reset();
        return r;
    };
    // Mirrors the runner's handling of a failed copy. The new error goes last, the message is
    // replaced and changed_count falls from 3 to 0, while skipped_count stays at 1.
    auto copy_failed = [](BrowserCommandResult r, std::string error) {
        r.clipboard_text.reset();
        r.errors.push_back(std::move(error));
        r.message = std::string(texts::kLinkCopyFailed);
        r.changed_count = 0;
        return r;
    };
    const auto links = result_with("copied 2", {}, "[a](https://a/)\n[b](https://b/)");
    const auto links_with_error = result_with("copied 1", {"one tab is gone"}, "https://a/");
    // Fills the fields that link results leave empty, so the comparison would notice a stash id or
    // tab list lost on the way.
    auto stash_result = result_with("restored");
    stash_result.stash_id = "9f0c8a1e-0000-4000-8000-000000000001";
    stash_result.tabs = {{"https://a/", std::nullopt}};
    // The sentence the failed copy should add. Its detail text must equal the one given to the
    // simulated desktop below, or the results would differ.
    const std::string clipboard_failure =
        engine::PlatformError(engine::platform_error::Unexpected{"글자 복사하기", "clipboard is busy"})
            .display();
    const Case cases[] = {
        {"copy_links with text", copy_links, links, false, without_text(links), links.clipboard_text},
        {"collect_links with text", collect, links, false, without_text(links), links.clipboard_text},
        {"a link result with errors copies nothing", copy_links, links_with_error, false,
         without_text(links_with_error), std::nullopt},
        {"a failed copy is one more error", copy_links, links, true, copy_failed(links, clipboard_failure),
         std::nullopt},
        {"text on another command's result", bc::ToggleMute{}, links, false, kNotConnected, std::nullopt,
         true},
        {"text on a close result", BrowserCommand{bc::EachTab{core::TabOperation::Close, false}}, links,
         false, kNotConnected, std::nullopt, true},
        {"no text: every field passes through", bc::ToggleMute{}, stash_result, false, stash_result,
         std::nullopt, true},
    };
    for (const auto& c : cases) {
        BrowserFixture f;
        f.connect_client(kChromeClient, BrowserKind::Chrome, 7);
        if (c.clipboard_fails)
            f.sim.desktop.fail(platform::sim::call::kSetClipboardText, {.text = "clipboard is busy"});
        // Runs in the first pause, which is also the only one: the following poll finds the
        // completed row and takes it.
        f.pauses.during = [&](std::size_t) {
            // An answer the bridge refuses would fail the assertion on complete_next, so such a
            // case writes its result to the row directly.
            if (c.past_the_bridge)
                f.complete_directly(c.answer);
            else
                ASSERT_TRUE(f.complete_next(kChromeClient, c.answer));
        };
        EXPECT_EQ(f.runner().run_browser_command(c.command), c.outcome) << c.name;
        // The simulated clipboard holds UTF-16, hence the conversion. No value means that nothing
        // was ever put on it, which also proves that refused text did not get there first.
        EXPECT_EQ(
            f.sim.sims.clipboard.text(),
            c.clipboard ? std::optional<std::u16string>(platform::to_utf16(*c.clipboard)) : std::nullopt)
            << c.name;
        EXPECT_EQ(f.command_statuses(), "") << c.name;  // taken either way
    }
}

}  // namespace
}  // namespace ostrel::desktop::browser
