// The button details through the dispatcher over a real library and the simulated desktop's files:
// the action, the shortcut and what is gone per listed button, and a hanging path answered at the
// deadline on fake time with one probe however many requests ask.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>

#include "commands/command_testing.hpp"
#include "library/button_details.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-storage/bindings.hpp"
#include "ostrel-storage/skills.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::id_text;
using testing::refused;

void store(CommandHarness& h, std::uint8_t last, core::Action action) {
    testing::store_in_library(h, testing::numbered_skill(last, {std::move(action)}, "Skill"));
}

core::Action open_path(std::string path, core::LocalPathKind kind = core::LocalPathKind::File) {
    return core::action::OpenFileOrFolder{{core::LocalPath{std::move(path), kind}}};
}

std::string shortcut(std::string_view keys) {
    return R"({"kind":"shortcut","keys":")" + std::string(keys) + "\"}";
}
std::string set_starts(CommandHarness& h, std::uint8_t last, bool enabled, std::string_view methods) {
    return h
        .call("main", "set_starts",
              R"({"id":")" + id_text(last) + R"(","starts":{"enabled":)" + (enabled ? "true" : "false") +
                  R"(,"methods":[)" + std::string(methods) + "]}}")
        .json;
}

// A probe's answer is waited for whole: the files of the simulated desktop answer at once.
library::ProbeWait wait_for_answer() {
    return [](const std::shared_future<bool>& answer, std::chrono::steady_clock::time_point) {
        answer.wait();
        return true;
    };
}

// Per listed button: "action" when it has one, then its shortcut and what is gone, "-" for none.
struct Shown {
    bool action = false;
    std::string shortcut;
    std::string missing;
    friend bool operator==(const Shown&, const Shown&) = default;
};
void PrintTo(const Shown& s, std::ostream* os) {
    *os << (s.action ? "action " : "no action ") << s.shortcut << " " << s.missing;
}

std::map<std::string, Shown> details(CommandHarness& h, std::vector<std::string>* order = nullptr) {
    const auto reply = h.call("main", "list_button_details");
    EXPECT_TRUE(reply.ok) << reply.json;
    std::map<std::string, Shown> shown;
    const auto list = core::json::parse_json_value(reply.json);
    for (const auto& row : list->as_array()) {
        const auto* shortcut = row.find("shortcut");
        const auto* missing = row.find("missing");
        const std::string id(row.find("id")->as_string());
        shown[id] = Shown{row.find("action") != nullptr, shortcut ? std::string(shortcut->as_string()) : "-",
                          missing ? std::string(missing->as_string()) : "-"};
        if (order) order->push_back(id);
    }
    return shown;
}

std::vector<std::string> listed_ids(CommandHarness& h) {
    const auto list = core::json::parse_json_value(h.call("main", "list_skills").json);
    std::vector<std::string> ids;
    for (const auto& entry : list->as_array()) ids.push_back(std::string(entry.find("id")->as_string()));
    return ids;
}

TEST(ListButtonDetails, NamesWhatEachButtonDoesItsShortcutAndWhatIsGone) {
    CommandHarness h;
    *take_lock(h.states.library.target_prober) = std::make_shared<library::TargetProber>(
        library::platform_path_exists(h.app.state->platform), h.app.clock, wait_for_answer());
    h.sim.write_file("C:\\Docs\\a.txt", "x");
    h.sim.make_folder("C:\\Docs\\kept");
    ASSERT_TRUE(
        storage::upsert_app_binding(*take_lock(*h.app.state->storage),
                                    {"b-mail", "메일", storage::AppBindingKind::AppsFolder, "Mail!App"}));
    store(h, 1, open_path("C:\\Docs\\a.txt"));
    store(h, 2, open_path("C:\\Docs\\gone.txt"));
    store(h, 3, open_path("C:\\Docs\\kept", core::LocalPathKind::Folder));
    store(h, 4, open_path("C:\\Docs\\gone", core::LocalPathKind::Folder));
    store(h, 5, core::testing::open_app("b-gone", "없는 앱"));
    store(h, 6, core::testing::open_app("b-mail", "메일"));
    store(h, 7, core::testing::copy_text());
    store(h, 8, core::testing::copy_text());
    ASSERT_EQ(set_starts(h, 7, true, shortcut("Ctrl+Alt+K") + "," + shortcut("Ctrl+Alt+L")), "null");
    ASSERT_EQ(set_starts(h, 8, false, shortcut("Ctrl+Alt+M")), "null");

    std::vector<std::string> order;
    auto shown = details(h, &order);
    EXPECT_EQ(order, listed_ids(h));  // every listed button, templates too, in list order
    const std::map<std::string, Shown> expected{
        {id_text(1), {true, "-", "-"}},          {id_text(2), {true, "-", "file"}},
        {id_text(3), {true, "-", "-"}},          {id_text(4), {true, "-", "folder"}},
        {id_text(5), {true, "-", "program"}},    {id_text(6), {true, "-", "-"}},
        {id_text(7), {true, "Ctrl+Alt+K", "-"}}, {id_text(8), {true, "-", "-"}},
    };
    for (const auto& [id, want] : expected) EXPECT_EQ(shown[id], want) << id;

    // Once the installed list is read, an apps-folder program not in it is gone; the file put back
    // is not.
    h.app.state->installed_apps->set(
        {engine::InstalledApp{"그림판", engine::app_target::AppsFolder{"Paint!App"}}});
    h.sim.write_file("C:\\Docs\\gone.txt", "x");
    shown = details(h);
    EXPECT_EQ(shown[id_text(6)], (Shown{true, "-", "program"}));
    EXPECT_EQ(shown[id_text(2)], (Shown{true, "-", "-"}));

    // Starts that cannot be read fail the whole list.
    h.app.set_setting("skill_start_methods_v1", "{");
    EXPECT_EQ(h.call("main", "list_button_details"),
              refused(R"({"message":"시작 방법을 읽지 못했습니다","repairable":false})"));
}

// A probe that hangs until the test lets it go.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    void let_go() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
};

TEST(ListButtonDetails, AHangingPathCountsAsPresentAtTheDeadlineWithOneProbeForEveryRequest) {
    CommandHarness h;
    auto gate = std::make_shared<Gate>();
    bool wait_for_answers = false;
    // Fake time: a probe that has not answered makes the wait last until the deadline.
    const library::ProbeWait wait = [&](const std::shared_future<bool>& answer,
                                        std::chrono::steady_clock::time_point deadline) {
        if (wait_for_answers) return answer.wait(), true;
        if (answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return true;
        if (h.app.clock.now() < deadline) h.app.clock.advance(deadline - h.app.clock.now());
        return false;
    };
    auto prober = std::make_shared<library::TargetProber>(
        [gate](const std::string&) {
            std::unique_lock lock(gate->mutex);
            gate->changed.wait(lock, [&] { return gate->open; });
            return false;
        },
        h.app.clock, wait);
    *take_lock(h.states.library.target_prober) = prober;
    // A mapped drive whose server is gone (a share named by its host is never asked about at all).
    store(h, 1, open_path("Z:\\dead\\a.txt"));
    store(h, 2, open_path("Z:\\dead\\a.txt"));

    const auto start = h.app.clock.now();
    EXPECT_EQ(details(h)[id_text(1)], (Shown{true, "-", "-"}));
    EXPECT_EQ(h.app.clock.now() - start, library::kTargetCheckDeadline);  // one deadline for both rows
    EXPECT_EQ(details(h)[id_text(2)], (Shown{true, "-", "-"}));
    EXPECT_EQ(prober->in_flight(), 1u);  // the second request waited on the first one's probe

    gate->let_go();
    wait_for_answers = true;
    EXPECT_EQ(details(h)[id_text(1)], (Shown{true, "-", "file"}));
}

}  // namespace
}  // namespace ostrel::desktop::commands
