/*
 * Drives command calls in tests along two paths that share the program's command table and
 * dispatcher. CommandHarness posts each call to a fake shell and drains it until the reply
 * settles, all inside one call. WebCommandProgram starts a WebShell on its own thread and sends
 * calls through one cached channel per window. Both put the simulated desktop under the
 * application state and give back an Outcome, so answers from the two paths compare directly. Both
 * also route arrival and dispatch to the same Dispatcher, which refers to state that must outlive
 * it.
 */
#include "commands/command_testing.hpp"

#include <future>
#include <map>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-storage/data_folder.hpp"
#include "ostrel-storage/skills.hpp"
#include "shell/testing/web_client.hpp"
#include "shell/web_shell.hpp"

namespace ostrel::desktop::commands::testing {
namespace {

// The platform object of the state is the simulated desktop's; it outlives the state.
void use_simulated_platform(AppState& state, platform::testing::SimPlatform& sim) {
    // The desktop is filled before the state can see it. The shared pointer's deleter does
    // nothing, because `sim` stays the owner.
    sim.standard_desktop();
    state.platform =
        std::shared_ptr<const engine::PlatformOps>(&sim.platform, [](const engine::PlatformOps*) {});
}

// The lock is a temporary held until the end of the statement, so it is free again before the
// result is examined. A failed statement throws, which ends the test at its setup and not at a
// later, misleading expectation.
void execute(AppState& state, std::string_view sql) {
    auto done = take_lock(*state.storage)->execute(sql);
    if (!done) throw std::runtime_error(done.error().debug());
}

}  // namespace

Outcome refused_text(std::string_view text) {
    std::string json;
    core::json::append_json_string(json, text);
    return refused(std::move(json));
}

std::string id_text(std::uint8_t last) { return core::to_string(core::testing::uuid_ending(last)); }

// `more` is pasted in unescaped after the id, so it must be empty or start with a comma: an empty
// one gives {"id":"…"}.
std::string id_args(std::string_view id, std::string_view more) {
    return R"({"id":")" + std::string(id) + "\"" + std::string(more) + "}";
}

// The id depends on `last` alone, so two skills with the same number share an id whatever their
// names or actions.
core::Skill numbered_skill(std::uint8_t last, std::vector<core::Action> actions, std::string name,
                           std::optional<core::SkillKind> kind, std::uint32_t version) {
    core::Skill skill = core::testing::plain_skill(version, std::move(actions), kind);
    skill.id = core::testing::uuid_ending(last);
    skill.name = std::move(name);
    return skill;
}

// A failure is recorded without stopping the test, and the skill is returned either way. The error
// is read only when the expectation fails, since gtest evaluates the streamed message only then.
core::Skill store_in_library(CommandHarness& h, core::Skill skill) {
    auto stored = storage::store_skill(*take_lock(*h.app.state->storage), skill);
    EXPECT_TRUE(stored) << stored.error().debug();
    return skill;
}

// The dispatcher is the last member, so the log, application and states it refers to are built
// before it and destroyed after it. The handlers below capture `this`, which ties them to this
// object's address.
CommandHarness::CommandHarness()
    : dispatcher_(program_command_index(), environment_of(app.app(), states.refs(), log)) {
    use_simulated_platform(*app.state, sim);
    app.shell.set_arrival_handler(
        [this](shell::CommandCall& call) { return dispatcher_.take_on_arrival(call); });
    app.shell.set_command_handler(
        [this](shell::CommandCall& call) { return dispatcher_.dispatch_command(call); });
}

// Draining runs the queued work to its end. A reply still open after that has nothing left to
// settle it, so this throws rather than return a default Outcome that would look like a refusal.
Outcome CommandHarness::settle(const std::shared_ptr<const shell::FakeShell::Reply>& reply) {
    app.shell.drain();
    if (!reply->settled) throw std::logic_error("the call was not settled");
    return {reply->ok, reply->json};
}

Outcome CommandHarness::call(std::string_view window, std::string_view name, std::string_view args) {
    return settle(app.shell.call(window, name, args));
}

// The reply is kept in a local because its text is read after settling; before the drain it would
// not be filled in yet.
CommandHarness::KeyedOutcome CommandHarness::call_keyed(std::string_view window, std::string_view name,
                                                        std::string_view args) {
    const auto reply = app.shell.call(window, name, args);
    Outcome outcome = settle(reply);
    return {std::move(outcome), reply->text};
}

Outcome CommandHarness::call_bytes(std::string_view window, std::string_view name, std::string bytes) {
    return settle(app.shell.call_bytes(window, name, std::move(bytes)));
}

void CommandHarness::break_settings_table() { execute(*app.state, "DROP TABLE settings"); }

// An SQLite trigger watches one kind of event, so inserts, updates and deletes each need their
// own. Reads still work, unlike after break_settings_table. A second call on the same database
// throws, because the trigger names are already taken.
void CommandHarness::refuse_settings_writes() {
    execute(
        *app.state,
        "CREATE TRIGGER refuse_insert BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'read only'); END");
    execute(
        *app.state,
        "CREATE TRIGGER refuse_update BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'read only'); END");
    execute(
        *app.state,
        "CREATE TRIGGER refuse_delete BEFORE DELETE ON settings BEGIN SELECT RAISE(ABORT, 'read only'); END");
}

// ---- The program on a WebShell ----

struct WebCommandProgram::Parts {
    // Member order matters: later members are built from earlier ones and destroyed first. The
    // folder therefore outlives the database opened in it, and the clock outlives the sleeper and
    // the state that use it.
    desktop::testing::ScratchFolder scratch;
    std::filesystem::path data_folder = scratch.path() / "com.ostrel.desktop";
    desktop::testing::AppDataVariable appdata{scratch.path()};
    MemoryLog log;
    platform::testing::SimPlatform sim;
    engine::testing::FakeSleeper pauses{sim.clock};
    config::AppContext context = *config::create_context();
    std::unique_ptr<AppState> state;
    std::unique_ptr<shell::WebShell> shell;
    SurfaceState surface_state;
    AppKeyStates key_states;
    std::unique_ptr<ShortcutCaptureSlot> captures;
    HomeWindow home_window;
    std::unique_ptr<FrameSurfaceHost> surface_host;
    OwnedCommandStates states;
    std::vector<std::string> args{"/opt/kestovan/ostrel-desktop"};
    BackgroundThreads threads;
    std::unique_ptr<Dispatcher> dispatcher;
    std::thread loop;
    std::map<std::string, std::unique_ptr<shell::PageChannel>, std::less<>> channels;

    // The first call for a window opens its channel and later calls reuse it. The port and token
    // are read at that moment, so the shell must already exist. The transparent comparator lets
    // the lookup use a string_view without building a string.
    shell::PageChannel& channel(std::string_view window) {
        auto it = channels.find(window);
        if (it == channels.end())
            it = channels
                     .emplace(std::string(window),
                              std::make_unique<shell::PageChannel>(shell->port(), window, shell->token()))
                     .first;
        return *it->second;
    }
};

WebCommandProgram::WebCommandProgram() : parts_(std::make_unique<Parts>()) {
    Parts& p = *parts_;
    // A true result here means failure, the reverse of the database and shell results below.
    if (storage::create_data_folder(p.data_folder)) throw std::runtime_error("no data folder");
    auto db = storage::open_database(storage::database_path(p.data_folder));
    if (!db) throw std::runtime_error(db.error().debug());
    p.state = new_app_state(std::move(*db), {}, p.sim.clock, p.pauses);
    use_simulated_platform(*p.state, p.sim);
    auto made = shell::WebShell::create(p.context);
    if (!made) throw std::runtime_error(made.error().message());
    p.shell = std::move(*made);
    p.surface_host = std::make_unique<FrameSurfaceHost>(*p.shell, desktop_platform_services());
    p.captures = std::make_unique<ShortcutCaptureSlot>(p.state->clock);
    // This handle can be a local because CommandEnvironment keeps an App by value, while the
    // shell, state and slots it is built from live in Parts.
    const App app{*p.shell,
                  *p.state,
                  Surfaces{*p.shell, *p.state->storage, p.surface_state, *p.surface_host},
                  p.key_states,
                  *p.captures,
                  p.home_window,
                  p.threads,
                  desktop_platform_services(),
                  p.args};
    p.dispatcher =
        std::make_unique<Dispatcher>(program_command_index(), environment_of(app, p.states.refs(), p.log));
    // Both handlers are installed before the loop starts, so no call can arrive without them. They
    // capture Parts by reference, which is on the heap and keeps its address.
    p.shell->set_arrival_handler(
        [&p](shell::CommandCall& call) { return p.dispatcher->take_on_arrival(call); });
    p.shell->set_command_handler(
        [&p](shell::CommandCall& call) { return p.dispatcher->dispatch_command(call); });
    // The routine shares ownership of the promise, which stays alive as long as the shell keeps
    // the routine. It may run only once, since a second set_value throws.
    auto ready = std::make_shared<std::promise<void>>();
    auto started = ready->get_future();
    p.shell->set_setup_routine([ready]() -> shell::ShellResult<void> {
        ready->set_value();
        return {};
    });
    p.loop = std::thread([&p] { p.shell->run(); });
    // The constructor returns only after setup has run on the loop thread, so a test's first call
    // finds the shell started.
    started.wait();
}

// Channels go first, while the shell they talk to still exists. The loop is then told to exit and
// joined, because destroying a joinable std::thread terminates the process. Background threads
// stop before any member they might use is destroyed.
WebCommandProgram::~WebCommandProgram() {
    Parts& p = *parts_;
    p.channels.clear();
    p.shell->exit(0);
    if (p.loop.joinable()) p.loop.join();
    p.threads.stop_all();
}

Outcome WebCommandProgram::call(std::string_view window, std::string_view name, std::string_view args) {
    auto reply = parts_->channel(window).call(name, args);
    return {reply.ok, std::move(reply.json)};
}

Outcome WebCommandProgram::call_bytes(std::string_view window, std::string_view name,
                                      std::string_view bytes) {
    auto reply = parts_->channel(window).call_bytes(name, bytes);
    return {reply.ok, std::move(reply.json)};
}

// This is the scratch root; the database lies one level below it, in com.ostrel.desktop.
const std::filesystem::path& WebCommandProgram::appdata() const { return parts_->scratch.path(); }

AppState& WebCommandProgram::state() { return *parts_->state; }

engine::testing::FakeSleeper& WebCommandProgram::pauses() { return parts_->pauses; }

shell::PageChannel& WebCommandProgram::channel(std::string_view window) { return parts_->channel(window); }

shell::Shell& WebCommandProgram::shell() { return *parts_->shell; }

}  // namespace ostrel::desktop::commands::testing
