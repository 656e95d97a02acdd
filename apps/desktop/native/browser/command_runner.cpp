#include "browser/command_runner.hpp"

#include <string>
#include <utility>
#include <variant>

#include "app/app_state.hpp"
#include "browser/texts.hpp"
#include "ostrel-storage/browser.hpp"

namespace ostrel::desktop::browser {
namespace {

namespace bc = core::browser_command;
namespace ee = engine::execution_error;
using Result = engine::ExecutionResult<core::BrowserCommandResult>;

// The two commands whose answer may carry the links to put on the clipboard.
bool collects_links(const core::BrowserCommand& command) {
    if (std::holds_alternative<bc::CopyLinks>(command)) return true;
    const auto* each = std::get_if<bc::EachTab>(&command);
    return each && each->operation == core::TabOperation::CollectLinks;
}

// The result leaves without its clipboard text. A link command's text goes to the clipboard unless the
// extension reported errors; a failed copy becomes one more error of a result that copied nothing.
Result with_links_copied(const engine::PlatformOps& platform, const core::BrowserCommand& command,
                         core::BrowserCommandResult result) {
    auto text = std::exchange(result.clipboard_text, std::nullopt);
    if (!text) return result;
    // Text the command never asks for: the answer is not one to trust.
    if (!collects_links(command)) return std::unexpected(ee::BrowserNotConnected{});
    if (!result.errors.empty()) return result;
    if (auto copied = platform.copy_text_to_clipboard(*text); !copied) {
        result.errors.push_back(copied.error().display());
        result.message = texts::kLinkCopyFailed;
        result.changed_count = 0;
    }
    return result;
}

}  // namespace

bool browser_wait_is_over(const BrowserWait& wait, std::chrono::steady_clock::time_point start) {
    const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(wait.clock.now() - start);
    return passed.count() > kBrowserWaitLimitMs;
}

Result QueueCommandRunner::run_browser_command(const core::BrowserCommand& command) {
    // Only the tab snapshot queues this command; it has its own wait and its own answers.
    if (std::holds_alternative<bc::SnapshotCurrentTabs>(command))
        return std::unexpected(ee::BrowserNotConnected{});

    std::string id;
    {
        auto db = take_lock(storage_);
        auto queued = storage::enqueue_browser_command_any_browser(*db, command);
        // Whatever refused it, nothing was queued, and the person reads one sentence.
        if (!queued) return std::unexpected(ee::BrowserNotConnected{});
        id = std::move(queued->id);
    }

    // Marks the row cancelled while the bridge still holds it, so it is neither handed out nor
    // completed any more; whatever that answers, the failure stands.
    auto give_up = [&](engine::ExecutionError failure) -> Result {
        (void)storage::cancel_browser_command(*take_lock(storage_), id);
        return std::unexpected(std::move(failure));
    };

    const auto start = wait_.clock.now();
    for (;;) {
        if (engine::is_cancelled(cancel_)) return give_up(ee::BrowserNoResponse{});
        // Past the limit one take is still made: a command the extension completed just in time has
        // been carried out, and is reported so.
        const bool last_take = browser_wait_is_over(wait_, start);
        bool take_failed = false;
        {
            auto db = take_lock(storage_);
            auto taken = storage::take_browser_command_result(*db, id);
            if (!taken)
                take_failed = true;
            else if (*taken)  // the copy runs under the storage lock, which is always taken first
                return with_links_copied(platform_, command, std::move(**taken));
        }
        if (take_failed) return give_up(ee::BrowserNotConnected{});
        if (last_take) return give_up(ee::BrowserNoResponse{});
        wait_.sleeper.sleep_for(kBrowserPollPause);
    }
}

}  // namespace ostrel::desktop::browser
