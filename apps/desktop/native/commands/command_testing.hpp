#pragma once
// For the commands' tests: the program's command table installed on a shell, with its failures logged
// into memory and its platform object on the simulated desktop.
//
//     CommandHarness h;
//     EXPECT_EQ(h.call("main", "set_theme", R"({"theme":"Dark"})"),
//               refused(R"({"message":"알 수 없는 화면 모드입니다","repairable":false})"));
//
// WebCommandProgram serves the same table on a WebShell and makes each call through a page's channel,
// a real WebSocket client, so a test can hold both answers side by side.
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/testing/app_testing.hpp"
#include "codecs/memory_log.hpp"
#include "commands/dispatcher.hpp"
#include "ostrel-core/model/skill.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"
#include "shell/testing/web_client.hpp"

namespace ostrel::desktop::commands::testing {

struct Outcome {
    bool ok = false;
    std::string json;  // the value, or the rejection
    friend bool operator==(const Outcome&, const Outcome&) = default;
};
inline void PrintTo(const Outcome& o, std::ostream* os) { *os << (o.ok ? "ok " : "refused ") << o.json; }
inline Outcome answered(std::string json) { return {true, std::move(json)}; }
inline Outcome refused(std::string json) { return {false, std::move(json)}; }
// A plain-text refusal, as the page receives it: a JSON string.
Outcome refused_text(std::string_view text);
// A refusal with a message that cannot be repaired, written as the page receives it.
inline std::string refusal(std::string_view message) {
    return R"({"message":")" + std::string(message) + R"(","repairable":false})";
}
// The refusal of a command that needs the slot a run or another command holds.
inline constexpr std::string_view kBusy =
    R"({"code":"busy","message":"다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요","repairable":false})";
// The refusal of every command whose library could not be used.
inline constexpr std::string_view kStorageUnavailable =
    R"({"message":"저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요","repairable":false})";

// The states of the features above the frame, owned as the program owns them for a run.
struct OwnedCommandStates {
    runs::StartShortcutState start_shortcuts;
    runs::ModeSlots modes;
    library::LibraryState library;
    browser::TabShelfState tab_shelf;
    CommandStates refs() { return {start_shortcuts, modes, library, tab_shelf}; }
};

class CommandHarness {
public:
    CommandHarness();

    // A page of `window` calls `name`; the main thread and the pools run until the call is settled.
    Outcome call(std::string_view window, std::string_view name, std::string_view args = "{}");
    Outcome call_bytes(std::string_view window, std::string_view name, std::string bytes);
    // The same call, with the key and slot values its rejection carries beside it in the page's frame.
    struct KeyedOutcome {
        Outcome outcome;
        shell::RejectionText text;
    };
    KeyedOutcome call_keyed(std::string_view window, std::string_view name, std::string_view args = "{}");

    // Storage that refuses: every statement on the settings table, or only its writes.
    void break_settings_table();
    void refuse_settings_writes();

    App handle() { return app.app(); }
    // The start shortcuts over the harness's shell, state and states.
    runs::StartShortcuts starts() {
        return {app.shell, *app.state, states.start_shortcuts, app.key_states, app.captures};
    }

    MemoryLog log;  // before the shell: a job the pools drop at the end still logs
    platform::testing::SimPlatform sim;
    desktop::testing::AppHarness app;
    OwnedCommandStates states;

private:
    Outcome settle(const std::shared_ptr<const shell::FakeShell::Reply>& reply);
    Dispatcher dispatcher_;
};

// The id of the skill numbered `last`, as a page sends it, and the arguments that name one:
// id_args(id_text(1), R"(,"name":"새 이름")") is {"id":"…01","name":"새 이름"}.
std::string id_text(std::uint8_t last);
std::string id_args(std::string_view id, std::string_view more = "");

// A skill numbered `last` (its id ends in that byte), named "버튼" unless named otherwise.
core::Skill numbered_skill(std::uint8_t last, std::vector<core::Action> actions, std::string name = "버튼",
                           std::optional<core::SkillKind> kind = core::SkillKind::Skill,
                           std::uint32_t version = 9);
// Stores the skill in the harness's library, failing the test when it cannot, and gives it back.
core::Skill store_in_library(CommandHarness& h, core::Skill skill);

class WebCommandProgram {
public:
    WebCommandProgram();
    ~WebCommandProgram();
    WebCommandProgram(const WebCommandProgram&) = delete;

    Outcome call(std::string_view window, std::string_view name, std::string_view args = "{}");
    Outcome call_bytes(std::string_view window, std::string_view name, std::string_view bytes);
    // The library's folder under APPDATA, as the program sees it.
    const std::filesystem::path& appdata() const;
    // The program's state, to script its platform object or read its library.
    AppState& state();
    // The state's pauses: each moves the fake clock on, then runs `after_sleep` (on the pausing thread).
    engine::testing::FakeSleeper& pauses();
    // The page channel of `window`, for calls whose reply a test awaits later, and for events.
    shell::PageChannel& channel(std::string_view window);
    // The shell, to reach its main thread.
    shell::Shell& shell();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace ostrel::desktop::commands::testing
