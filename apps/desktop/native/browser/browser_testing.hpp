#pragma once
// For the browser tests: one library file with two connections on it, the desktop program's (behind
// its storage lock) and the bridge's, on the simulated desktop's fake clock. The bridge side runs the
// bridge's own statements, so what the desktop reads is what the real bridge writes.
//
//     BrowserFixture f;
//     f.connect_client(kChromeClient, core::BrowserKind::Chrome, 7);
//     f.pauses.during = [&](std::size_t n) { if (n == 1) f.complete_next(kChromeClient, result); };
//     auto got = f.runner().run_browser_command(toggle_pin);
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/command_runner.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"
#include "ostrel-storage/database.hpp"
#include "ostrel-storage/testing/storage_testing.hpp"

namespace ostrel::desktop::browser::testing {

inline constexpr std::string_view kChromeClient = "6f1c1e35-4b8a-4d54-9a51-6a7a8c0f2b11";
inline constexpr std::string_view kEdgeClient = "0b7a2f8e-1111-4c2d-8e3f-000000000002";

// The pauses of a wait on the fake clock. Each pause first runs `during` (given the pause's number,
// from 1), which may move the clock itself or act as the bridge, then lets its own length pass.
class ScriptedPauses final : public core::Sleeper {
public:
    explicit ScriptedPauses(engine::testing::FakeClock& clock) : clock_(clock) {}
    void sleep_for(std::chrono::milliseconds duration) override;

    std::function<void(std::size_t)> during;
    std::vector<std::chrono::milliseconds> taken;

private:
    engine::testing::FakeClock& clock_;
};

// The fake clock as the waits read it: `on_read` runs at each reading, before the time is given, so a
// test can act at the exact moments the wait looks at the clock (its start comes right after the
// enqueue).
class ObservedClock final : public core::Clock {
public:
    explicit ObservedClock(const engine::testing::FakeClock& clock) : clock_(clock) {}
    std::int64_t wall_ms() const override { return clock_.wall_ms(); }
    std::chrono::steady_clock::time_point now() const override {
        if (on_read) on_read();
        return clock_.now();
    }
    std::function<void()> on_read;

private:
    const engine::testing::FakeClock& clock_;
};

class BrowserFixture {
public:
    BrowserFixture();

    // The milliseconds since the fixture started, on the fake clock.
    std::int64_t elapsed_ms() const;
    void advance_ms(std::int64_t ms) { sim.clock.advance(std::chrono::milliseconds(ms)); }

    BrowserWait wait() { return BrowserWait{observed, pauses}; }
    QueueCommandRunner runner() { return QueueCommandRunner{storage, sim.platform, cancel, wait()}; }

    // ---- the bridge's side ----
    void connect_client(std::string_view client, core::BrowserKind browser,
                        std::optional<std::int32_t> window, bool focused = true);
    // Claims the client's oldest queued command; its id, or none.
    std::optional<std::string> claim(std::string_view client);
    // Claims the client's next command and completes it with `result`; false when there was none or
    // the bridge refused to complete it.
    bool complete_next(std::string_view client, const core::BrowserCommandResult& result);
    // Completes the only command row with `result` as any writer could, past the bridge's own checks
    // (clipboard text or tabs on a command that never carries them).
    void complete_directly(const core::BrowserCommandResult& result);
    // A stash the bridge saved, with `tab_count` tabs https://example.com/0, /1, …; its id.
    std::string save_stash(core::BrowserKind browser, std::size_t tab_count);

    // One value of the first row (as the bridge's connection reads it), "" for no row.
    std::string query(std::string_view sql);
    // "status" of each command row, in rowid order, "" when the table is empty.
    std::string command_statuses();
    void execute(std::string_view sql);

    storage::testing::TempDir folder;
    platform::testing::SimPlatform sim;
    ScriptedPauses pauses{sim.clock};
    ObservedClock observed{sim.clock};
    StorageLock storage;
    storage::Database bridge_db;
    engine::CancelToken cancel;

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace ostrel::desktop::browser::testing
