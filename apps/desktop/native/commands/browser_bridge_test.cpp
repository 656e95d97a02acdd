// A browser command the program runs under its exclusive-action slot, carried across processes: the
// runner queues it in the library file, the real ostrel-bridge hands it to a scripted extension over
// native-messaging frames, and the extension's answer comes back as the command's outcome. The
// runner's pauses (on the fake clock) are the moments the extension looks at the queue, so every step
// happens in a known order. (A saved skill of browser actions alone is refused as an older function
// before it runs, so restoring a stash is the run that reaches the queue.)
#include <gtest/gtest.h>

#include "bridge/scripted_extension.hpp"
#include "commands/command_testing.hpp"
#include "ostrel-storage/browser_queue.hpp"
#include "ostrel-storage/tab_stashes.hpp"
#include "test_paths.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::WebCommandProgram;

constexpr std::string_view kClient = "6f1c1e35-4b8a-4d54-9a51-6a7a8c0f2b11";

class BrowserRunAcrossProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        auto stash = storage::insert_tab_stash(*take_lock(*web.state().storage), core::BrowserKind::Chrome, 7,
                                               {{"https://a.example/", "A"}, {"https://b.example/", "B"}});
        ASSERT_TRUE(stash) << stash.error().debug();
        stash_id = stash->id;

        auto started = bridge::ScriptedExtension::start(OSTREL_BRIDGE_PROGRAM, web.appdata());
        ASSERT_TRUE(started) << started.error();
        extension.emplace(std::move(*started));
        auto connected = extension->connect(kClient, "chrome", 7);
        ASSERT_TRUE(connected) << connected.error();
        web.channel("bar");  // opened here, so that a pause can call from it
    }

    // One value of the library's first row, read on the program's own connection.
    std::string query(std::string_view sql) {
        auto db = take_lock(*web.state().storage);
        auto stmt = db->prepare(sql);
        if (!stmt) return stmt.error().debug();
        auto row = stmt->step();
        if (!row || !*row) return "";
        return stmt->text_column(0).value_or("?");
    }

    testing::Outcome restore() {
        return web.call("main", "restore_tab_stash", R"({"id":")" + stash_id + R"(","indices":[1,0]})");
    }

    WebCommandProgram web;
    std::string stash_id;
    std::optional<bridge::ScriptedExtension> extension;
};

TEST_F(BrowserRunAcrossProcesses, TheExtensionsAnswerIsTakenAndReportedAsTheOutcome) {
    std::vector<std::string> handed_out;
    web.pauses().after_sleep = [&] {
        auto job = extension->poll();
        ASSERT_TRUE(job) << job.error();
        if (!*job) return;
        handed_out.push_back((*job)->command_json);
        auto completed = extension->complete(
            (*job)->id,
            R"({"changed_count":2,"skipped_count":0,"errors":[],"message":"reopened","stash_id":")" +
                stash_id + R"("})");
        ASSERT_TRUE(completed && *completed);
    };

    EXPECT_EQ(restore(), answered(R"({"changed_count":2,"skipped_count":0,"errors":[],"message":"reopened",)"
                                  R"("stash_id":")" +
                                  stash_id + R"("})"));
    EXPECT_EQ(handed_out, std::vector<std::string>{R"({"command":"restore_stash","id":")" + stash_id +
                                                   R"(","indices":[1,0]})"});
    // Found at the first look after one pause; the row is gone once its result is taken.
    EXPECT_EQ(web.pauses().sleeps, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(40)});
    EXPECT_EQ(query("SELECT count(*) || '' FROM browser_commands"), "0");
    EXPECT_FALSE(take_lock(*web.state().active_run)->has_value());

    const auto exit = extension->disconnect();
    EXPECT_EQ(exit.status, 0);
    EXPECT_EQ(exit.error_output, "");
}

TEST_F(BrowserRunAcrossProcesses, CancellingWhileTheExtensionHoldsTheCommandGivesNoResponse) {
    std::optional<std::string> claimed;
    web.pauses().after_sleep = [&] {
        if (claimed) return;
        auto job = extension->poll();
        ASSERT_TRUE(job && *job);
        claimed = (*job)->id;
        // The person stops the run while the extension is still at work on the command.
        EXPECT_EQ(web.call("bar", "cancel_run"), answered("null"));
    };

    EXPECT_EQ(restore(),
              testing::refused(
                  R"({"message":"브라우저에서 응답하지 않았습니다. 다시 실행하세요","repairable":false})"));
    ASSERT_TRUE(claimed);
    EXPECT_EQ(web.pauses().sleeps.size(), 1u);  // the runner looked at its token right after the pause
    EXPECT_EQ(query("SELECT status FROM browser_commands WHERE id = '" + *claimed + "'"), "cancelled");
    // The extension learns the command is over, and its late answer is refused.
    EXPECT_EQ(extension->is_active(*claimed), false);
    EXPECT_EQ(extension->complete(*claimed, R"([1,0,[],"reopened"])"), false);
    EXPECT_EQ(query("SELECT ifnull(result_json, 'none') FROM browser_commands"), "none");
    EXPECT_FALSE(take_lock(*web.state().active_run)->has_value());
}

}  // namespace
}  // namespace ostrel::desktop::commands
