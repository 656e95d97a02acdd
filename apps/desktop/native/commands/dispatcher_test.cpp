// The dispatcher's rules, on a table of its own whose rows have the argument shapes of the program's
// commands (their real handlers come with their features): matching, argument reading and its texts,
// where each kind runs, reply writing, and work that ends abnormally.
#include "commands/dispatcher.hpp"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <map>
#include <stdexcept>

#include "app/app_state.hpp"
#include "app/testing/app_testing.hpp"
#include "codecs/memory_log.hpp"
#include "commands/command_testing.hpp"
#include "commands/reply.hpp"
#include "commands/text_tables.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::desktop::commands {
namespace {

using core::json::JsonCodec;

// ---- The rows ----

struct IdArgs {
    std::string id;
};
// Binds the JSON key "id" to the field as a required argument: a missing key and a null are both
// refused, each with its own text. It is constexpr because the rows below take it as a template
// argument.
inline constexpr auto kIdArgs = arguments<IdArgs>(argument<&IdArgs::id>("id"));
// The string is the value the page gets, written as JSON: the id a answers "skill a" with its
// quotes.
Answer<std::string> get_skill(const IdArgs& args, CommandContext&) { return "skill " + args.id; }
// A handler that cannot fail may return its plain value; true is written as the JSON word true.
bool delete_skill(const IdArgs&, CommandContext&) { return true; }

// The three optional fields tell "not given" from an empty value, so a missing key and a null both
// end as nullopt while an empty string would stay a value.
struct RunArgs {
    std::string id;
    std::optional<std::string> input;
    std::optional<std::string> document;
    std::optional<std::map<std::string, std::string>> targets;
};
// The order here is the order of reading, and it decides which error a page sees: with input 7 and
// document 8, both wrong, the text names input because it is listed first.
inline constexpr auto kRunArgs = arguments<RunArgs>(
    argument<&RunArgs::id>("id"), optional_argument<&RunArgs::input>("input"),
    optional_argument<&RunArgs::document>("document"), optional_argument<&RunArgs::targets>("targets"));
// Echoes what was read so that a case can check every field from one string: absent fields show as
// none, and targets shows its number of entries, so {"x":"y"} gives targets=1.
std::string run_skill(const RunArgs& args, CommandContext&) {
    auto shown = [](const std::optional<std::string>& v) { return v ? *v : std::string("none"); };
    return "id=" + args.id + " input=" + shown(args.input) + " document=" + shown(args.document) +
           " targets=" + (args.targets ? std::to_string(args.targets->size()) : std::string("none"));
}

struct BindingArgs {
    std::string binding_id;
    std::string display_name;
    std::string target;
    std::string kind;
};
// These keys are snake case on the wire, so a page that sends bindingId is told that binding_id is
// missing. All four are required, and the first one absent is the one named.
inline constexpr auto kBindingArgs = arguments<BindingArgs>(
    argument<&BindingArgs::binding_id>("binding_id"), argument<&BindingArgs::display_name>("display_name"),
    argument<&BindingArgs::target>("target"), argument<&BindingArgs::kind>("kind"));
// The empty braces mean success without a value, which the page receives as null.
Answer<void> save_app_binding(const BindingArgs&, CommandContext&) { return {}; }

struct CreateArgs {
    std::optional<bool> open_only;
};
// The key differs from the field's name on purpose of the wire format: openOnly is read, while
// open_only counts as an unknown key, is ignored and leaves the field at nullopt.
inline constexpr auto kCreateArgs =
    arguments<CreateArgs>(optional_argument<&CreateArgs::open_only>("openOnly"));
// Returns the optional as it was read, so the answer itself shows whether the key matched: true
// when it did, null when it did not.
std::optional<bool> open_dashboard_create(const CreateArgs& args, CommandContext&) { return args.open_only; }

struct KeysArgs {
    std::optional<std::string> keys;
};
inline constexpr auto kKeysArgs = arguments<KeysArgs>(optional_argument<&KeysArgs::keys>("keys"));
// Success and absence are separate here: the outer Answer succeeds in either case, and an inner
// nullopt is written as null rather than as a failure.
Answer<std::optional<std::string>> set_pad_hotkey(const KeysArgs& args, CommandContext&) { return args.keys; }

struct CaptureArgs {
    bool capturing = false;
    std::string session;
};
// With an empty object both keys are missing; capturing is listed first, so the refusal names it
// and session is not reached.
inline constexpr auto kCaptureArgs = arguments<CaptureArgs>(argument<&CaptureArgs::capturing>("capturing"),
                                                            argument<&CaptureArgs::session>("session"));
// Answers the calling window, which only this command takes.
Answer<std::string> set_shortcut_capture(const CaptureArgs& args, CommandContext& context) {
    // The window comes from the call through the context, not from the arguments: popup with
    // capturing true and session s1 gives "popup capturing s1".
    return std::string(context.window()) + (args.capturing ? " capturing " : " stopped ") + args.session;
}

struct OnArgs {
    bool on = false;
};
// The value must be a JSON boolean. The string "true" is refused, not converted.
inline constexpr auto kOnArgs = arguments<OnArgs>(argument<&OnArgs::on>("on"));
Answer<void> set_quickbar_pinned(const OnArgs&, CommandContext&) { return {}; }

// Reads no argument, so whatever the payload holds cannot make it fail; nullopt is written as
// null.
std::optional<std::string> take_main_intent(const NoArguments&, CommandContext&) { return std::nullopt; }
// A TextAnswer failure reaches the page as a bare JSON string, unlike a UiError, which is written
// as an object with message and repairable.
TextAnswer<void> reset_onboarding(const NoArguments&, CommandContext&) {
    return std::unexpected(FailureText{"poisoned lock: another task failed inside"});
}
// The last member, the code, is left unset, so the written object has no code key at all instead
// of a null one.
Answer<void> open_site(const NoArguments&, CommandContext&) {
    return std::unexpected(UiError{"알 수 없는 페이지입니다", false, std::nullopt});
}
// Claims the exclusive-action slot for its work, as a run does.
Answer<void> run_exclusive(const NoArguments&, CommandContext& context) {
    // When the slot is taken, the macro returns the busy error from here. Otherwise guard holds
    // the slot until the function returns, which is why a later call can claim it again.
    OSTREL_TRY(guard, begin_exclusive_action(context.state().active_run));
    return {};
}
// The exception leaves the row unanswered; run_guarded catches it, logs its text and settles the
// reply in the row's place.
void blocking_panics(const NoArguments&, CommandContext&) { throw std::runtime_error("boom"); }

// Each row ties a name to its argument list, its handler and the place it runs. The kind matters
// to the tests: a MainThread row settles inside dispatch_command, while Async and Blocking rows
// wait for the shell to be drained.
constexpr CommandRow kRows[] = {
    command<kIdArgs, &get_skill>("get_skill", CommandKind::Blocking),
    command<kIdArgs, &delete_skill>("delete_skill", CommandKind::Blocking),
    command<kRunArgs, &run_skill>("run_skill", CommandKind::Blocking),
    command<kBindingArgs, &save_app_binding>("save_app_binding", CommandKind::Blocking),
    command<kCreateArgs, &open_dashboard_create>("open_dashboard_create", CommandKind::Async),
    command<kKeysArgs, &set_pad_hotkey>("set_pad_hotkey", CommandKind::MainThread),
    command<kCaptureArgs, &set_shortcut_capture>("set_shortcut_capture", CommandKind::MainThread),
    command<kOnArgs, &set_quickbar_pinned>("set_quickbar_pinned", CommandKind::MainThread),
    command<kNoArguments, &take_main_intent>("take_main_intent", CommandKind::MainThread),
    command<kNoArguments, &reset_onboarding>("reset_onboarding", CommandKind::Async),
    command<kNoArguments, &open_site>("open_site", CommandKind::Blocking),
    command<kNoArguments, &run_exclusive>("run_exclusive", CommandKind::Blocking),
    command<kNoArguments, &blocking_panics>("blocking_panics", CommandKind::Blocking),
};
// The span points at kRows, which has static storage, so the index built from it may keep
// referring to the rows.
constexpr CommandFamily kFamilies[] = {{"shapes", [] { return std::span<const CommandRow>(kRows); }}};

// ---- The harness ----

class DispatcherTest : public ::testing::Test {
protected:
    // The index must be complete before the dispatcher is made, since the dispatcher keeps a
    // reference to it, not a copy. The environment is put together from the harness's app, the
    // states and the log, all constructed earlier.
    DispatcherTest()
        : index_(*CommandIndex::build(kFamilies)),
          dispatcher_(index_, environment_of(harness_.app(), states_.refs(), log_)) {
        // Calls made through the fake shell enter by dispatch_command, whatever their kind;
        // take_on_arrival is not wired in here.
        shell_.set_command_handler(
            [this](shell::CommandCall& call) { return dispatcher_.dispatch_command(call); });
    }

    // What the page saw of one call. settled keeps a call that got no answer apart from one
    // refused with empty text, and the defaulted comparison lets a test check all three at once.
    struct Outcome {
        bool settled = false;
        bool ok = false;
        std::string json;
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };
    // Draining between the call and the reading of the reply runs the jobs posted to the pools;
    // without it an Async or Blocking row would still show as unsettled.
    Outcome call(std::string_view window, std::string_view name, std::string_view args) {
        auto reply = shell_.call(window, name, args);
        shell_.drain();
        return {reply->settled, reply->ok, reply->json};
    }
    // Sends raw bytes in place of a JSON object. The content is irrelevant, because the refusals
    // under test depend on the kind of payload and on whether the command reads an argument.
    Outcome call_bytes(std::string_view name) {
        auto reply = shell_.call_bytes("main", name, "\x01\x02");
        shell_.drain();
        return {reply->settled, reply->ok, reply->json};
    }

    // The order of these members is the order of construction and must stay: shell_ refers into
    // harness_, and dispatcher_ is built from log_, harness_, states_ and index_. Destruction runs
    // the other way, so the dispatcher goes before what it refers to.
    MemoryLog log_;
    desktop::testing::AppHarness harness_;
    shell::FakeShell& shell_ = harness_.shell;
    testing::OwnedCommandStates states_;
    CommandIndex index_;
    Dispatcher dispatcher_;
};

// Turns an expected text into the JSON string a page receives, with inner quotes escaped: string
// "true" inside a message becomes string \"true\". This keeps the long cases readable.
std::string quoted(std::string_view text) {
    std::string out;
    core::json::append_json_string(out, text);
    return out;
}

TEST_F(DispatcherTest, CallsAnswerWithTheirExactJson) {
    // json owns its text because many cases build it with quoted(), whose temporary string would
    // be gone before a view of it was read. The other texts are literals, so views are enough.
    struct Case {
        std::string_view window, name, args;
        bool ok;
        std::string json;
    };
    const Case cases[] = {
        // Names match whole, byte for byte, case included; the not-found text repeats the name as sent.
        {"main", "get_skill", R"({"id":"a"})", true, R"("skill a")"},
        {"main", "Get_skill", R"({"id":"a"})", false, R"("Command Get_skill not found")"},
        {"main", "get_skill ", R"({"id":"a"})", false, R"("Command get_skill  not found")"},
        {"main", "get_skil", R"({"id":"a"})", false, R"("Command get_skil not found")"},
        {"main", "get_skills", R"({"id":"a"})", false, R"("Command get_skills not found")"},
        {"main", "", "{}", false, R"("Command  not found")"},
        {"main", "run", "{}", false, R"("Command run not found")"},
        {"main", "save_pad_control_appearances", "{}", false,
         R"("Command save_pad_control_appearances not found")"},
        // A required key: missing, null (read like any value), present.
        {"main", "get_skill", "{}", false,
         quoted("invalid args `id` for command `get_skill`: command get_skill missing required key id")},
        {"main", "get_skill", R"({"id":null})", false,
         quoted("invalid args `id` for command `get_skill`: invalid type: null, expected a string")},
        {"main", "get_skill", R"({"id":5})", false,
         quoted("invalid args `id` for command `get_skill`: invalid type: integer `5`, expected a string")},
        // Optional keys missing or null are none; keys no argument names are ignored.
        {"main", "run_skill", R"({"id":"a"})", true, R"("id=a input=none document=none targets=none")"},
        {"main", "run_skill", R"({"id":"a","input":null,"document":null,"targets":null})", true,
         R"("id=a input=none document=none targets=none")"},
        {"main", "run_skill", R"({"id":"a","document":"d.pdf","targets":{"x":"y"},"extra":[1]})", true,
         R"("id=a input=none document=d.pdf targets=1")"},
        // The first argument that fails ends the call; later ones are not looked at.
        {"main", "run_skill", R"({"id":"a","input":7,"document":8})", false,
         quoted(
             "invalid args `input` for command `run_skill`: invalid type: integer `7`, expected a string")},
        // Camel-case keys where the command names them so, snake case for the two that carry records.
        {"main", "open_dashboard_create", R"({"openOnly":true})", true, "true"},
        {"main", "open_dashboard_create", R"({"open_only":true})", true, "null"},
        {"main", "save_app_binding",
         R"({"bindingId":"b","displayName":"메모장","target":"notepad.exe","kind":"path"})", false,
         quoted("invalid args `binding_id` for command `save_app_binding`: command save_app_binding missing "
                "required key binding_id")},
        {"main", "save_app_binding",
         R"({"binding_id":"b","display_name":"메모장","target":"notepad.exe","kind":"path"})", true, "null"},
        // Two bad arguments: the text names the earlier one.
        {"main", "set_shortcut_capture", "{}", false,
         quoted("invalid args `capturing` for command `set_shortcut_capture`: command set_shortcut_capture "
                "missing required key capturing")},
        {"popup", "set_shortcut_capture", R"({"capturing":true,"session":"s1"})", true,
         R"("popup capturing s1")"},
        {"main", "set_pad_hotkey", "{}", true, "null"},
        {"main", "set_pad_hotkey", R"({"keys":null})", true, "null"},
        {"main", "set_pad_hotkey", R"({"keys":"Alt+K"})", true, R"("Alt+K")"},
        {"main", "set_pad_hotkey", R"({"keys":5})", false,
         quoted("invalid args `keys` for command `set_pad_hotkey`: invalid type: integer `5`, expected a "
                "string")},
        {"main", "set_quickbar_pinned", R"({"on":"true"})", false,
         quoted(
             "invalid args `on` for command `set_quickbar_pinned`: invalid type: string \"true\", expected "
             "a boolean")},
        // A command without arguments answers whatever the call carries.
        {"main", "take_main_intent", R"({"anything":[1,2,{"deep":null}]})", true, "null"},
        // Every window may call every command.
        {"bar", "delete_skill", R"({"id":"a"})", true, "true"},
        {"panel", "delete_skill", R"({"id":"a"})", true, "true"},
        {"popup", "delete_skill", R"({"id":"a"})", true, "true"},
        // Failures: a UiError with its keys sorted and `code` only when set; a plain text as a string.
        {"main", "open_site", "{}", false, R"({"message":"알 수 없는 페이지입니다","repairable":false})"},
        {"main", "reset_onboarding", "{}", false, R"("poisoned lock: another task failed inside")"},
    };
    // Every case expects settled to be true, the unknown names included: there the dispatcher
    // returns false and the shell writes the refusal.
    for (const auto& c : cases) {
        EXPECT_EQ(call(c.window, c.name, c.args), (Outcome{true, c.ok, c.json}))
            << c.window << " " << c.name << " " << c.args;
    }
    // Unknown names, bad arguments and failures returned by a handler are ordinary answers, so
    // none of them leaves a line in the log. Work that ends abnormally does.
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(DispatcherTest, WhileAnActionHoldsTheSlotAClaimIsBusyAndOtherCallsAreAnswered) {
    // Claims the same slot that run_exclusive reaches through its context, so the test plays the
    // part of a running action without starting one.
    auto held = begin_exclusive_action(harness_.state->active_run);
    ASSERT_TRUE(held);
    EXPECT_EQ(
        call("main", "run_exclusive", "{}"),
        (Outcome{
            true, false,
            R"({"code":"busy","message":"다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요","repairable":false})"}));
    // One Blocking row and one MainThread row that do not claim the slot: holding it must not hold
    // up either path.
    EXPECT_EQ(call("bar", "get_skill", R"({"id":"a"})"), (Outcome{true, true, R"("skill a")"}));
    EXPECT_EQ(call("main", "set_pad_hotkey", "{}"), (Outcome{true, true, "null"}));
    held = std::unexpected(UiError{});  // the action ends: its guard empties the slot
    // Success here shows two things: the slot was emptied with the held guard, and the refused
    // claim before it left nothing behind.
    EXPECT_EQ(call("main", "run_exclusive", "{}"), (Outcome{true, true, "null"}));
}

TEST_F(DispatcherTest, ABytesPayloadRefusesTheFirstArgumentOfCommandsThatTakeAny) {
    // A bytes payload has no keys to look up, so reading id fails with a text of its own rather
    // than the "missing required key" one.
    EXPECT_EQ(
        call_bytes("get_skill"),
        (Outcome{true, false,
                 quoted("invalid args `id` for command `get_skill`: command get_skill expected a value for "
                        "key id but the IPC call used a bytes payload")}));
    // Optional arguments too.
    EXPECT_EQ(
        call_bytes("set_pad_hotkey"),
        (Outcome{true, false,
                 quoted("invalid args `keys` for command `set_pad_hotkey`: command set_pad_hotkey expected "
                        "a value for key keys but the IPC call used a bytes payload")}));
    // With no argument to read, the payload is not looked at and the call succeeds.
    EXPECT_EQ(call_bytes("take_main_intent"), (Outcome{true, true, "null"}));
}

TEST_F(DispatcherTest, MainThreadRowsSettleBeforeTheDispatcherReturns) {
    // The call is built by hand and given straight to the dispatcher, so that nothing drains the
    // queues between dispatch and the check.
    shell::CommandCall call{"set_pad_hotkey", shell::JsonArguments{R"({"keys":"Alt+K"})"}, "main", {}};
    std::string answer;
    call.reply = shell::CommandReply([&](bool, std::string json) { answer = std::move(json); });
    EXPECT_TRUE(dispatcher_.dispatch_command(call));
    // The answer is already here although nothing has been drained, which proves that the row ran
    // inside dispatch_command.
    EXPECT_EQ(answer, R"("Alt+K")");

    // An async row has only been handed to its pool.
    shell::CommandCall later{"open_dashboard_create", shell::JsonArguments{"{}"}, "main", {}};
    bool settled = false;
    later.reply = shell::CommandReply([&](bool, std::string) { settled = true; });
    EXPECT_TRUE(dispatcher_.dispatch_command(later));
    // Posting queues the job and does not run it in place, so true from dispatch_command means the
    // call was taken, not that it was answered.
    EXPECT_FALSE(settled);
    shell_.drain();
    EXPECT_TRUE(settled);
}

TEST_F(DispatcherTest, AnUnknownNameLeavesTheReplyToTheShell) {
    bool settled = false;  // outlives the call, whose reply still answers when it goes
    // The name is a known one, get_skill, with a letter added, so a lookup by prefix would wrongly
    // take the call.
    shell::CommandCall call{"get_skills", shell::JsonArguments{"{}"}, "main", {}};
    call.reply = shell::CommandReply([&](bool, std::string) { settled = true; });
    EXPECT_FALSE(dispatcher_.dispatch_command(call));
    // The reply must still be open, as the shell has yet to write its refusal through it. Both the
    // reply's own state and its callback are checked.
    EXPECT_FALSE(call.reply.settled());
    EXPECT_FALSE(settled);
}

TEST_F(DispatcherTest, ABlockingJobThatEndsAbnormallyIsLoggedAndAnsweredAsUnfinished) {
    // The page gets a fixed sentence; the exception's own text, boom, stays out of the answer and
    // goes to the log.
    EXPECT_EQ(call("main", "blocking_panics", "{}"),
              (Outcome{true, false, R"({"message":"작업을 끝내지 못했습니다","repairable":false})"}));
    // Exactly one line is expected: when the finished job is destroyed, PooledCall finds its reply
    // settled and adds no "was cancelled" line.
    EXPECT_EQ(log_.lines(),
              (std::vector<MemoryLog::Line>{{"runtime", "command blocking_panics ended abnormally: boom"}}));
}

TEST_F(DispatcherTest, ABlockingJobDroppedUnrunIsAnsweredAsUnfinished) {
    // This context is not run at any point, so a job posted to it stays queued. It sits behind a
    // pointer so that the test can destroy it at a chosen moment.
    auto pool = std::make_unique<boost::asio::io_context>();
    CommandEnvironment dropping = environment_of(harness_.app(), states_.refs(), log_);
    // Only the blocking executor is replaced, and in a copy, so the fixture's own dispatcher keeps
    // its pools while this one sends get_skill to the idle context.
    dropping.blocking = pool->get_executor();
    const Dispatcher dispatcher(index_, dropping);
    shell::CommandCall call{"get_skill", shell::JsonArguments{R"({"id":"a"})"}, "main", {}};
    Outcome outcome;
    call.reply = shell::CommandReply([&](bool ok, std::string json) {
        outcome = {true, ok, std::move(json)};
    });
    ASSERT_TRUE(dispatcher.dispatch_command(call));
    EXPECT_FALSE(outcome.settled);
    pool.reset();  // the pool stops with the job still queued
    // Destroying the context destroys the queued PooledCall, whose destructor logs and answers on
    // the spot. No drain is needed before the check.
    EXPECT_EQ(outcome,
              (Outcome{true, false, R"({"message":"작업을 끝내지 못했습니다","repairable":false})"}));
    EXPECT_EQ(log_.lines(), (std::vector<MemoryLog::Line>{{"runtime", "command get_skill was cancelled"}}));
}

TEST(RejectWith, ARejectionCarriesTheKeyOfItsRowBesideTheUnchangedError) {
    // json is the error the page receives, and text names the table row and slot values that
    // travel beside it.
    struct Case {
        UiError error;
        std::string json;
        shell::RejectionText text;
    };
    // In the first case 81 is the actual length and 80 the limit. Only the limit has a slot in the
    // sentence, so the arguments are {"limit":"80"}, with the number carried as a string.
    const Case cases[] = {
        // Written from its row, with the values of its slots.
        {validation_error_message(core::validation_error::NameTooLong{81, 80}),
         R"({"message":"이름은 80자까지 쓸 수 있습니다","repairable":false})",
         {"validation.name_too_long", R"({"limit":"80"})"}},
        {busy_error(),
         R"({"code":"busy","message":"다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요","repairable":false})",
         {"codecs.busy", "{}"}},
        // A text constant handed over as it is takes the key of the row it is the sentence of.
        {plain_ui_error(texts::kUnknownPage),
         R"({"message":"알 수 없는 페이지입니다","repairable":false})",
         {"commands.unknown_page", "{}"}},
        // A sentence of no row goes without one.
        {plain_ui_error("모르는 문장"), R"({"message":"모르는 문장","repairable":false})", {}},
    };
    for (const auto& c : cases) {
        std::string json;
        // Starts with a key no case expects. The last case wants an empty text, which would pass
        // by accident if this began empty and the callback did not write it.
        shell::RejectionText text{"unset"};
        shell::CommandReply reply([&](bool ok, std::string j, shell::RejectionText t) {
            EXPECT_FALSE(ok);
            json = std::move(j);
            text = std::move(t);
        });
        reject_with(reply, c.error);
        EXPECT_EQ(json, c.json);
        EXPECT_EQ(text, c.text) << c.json;
    }
}

TEST(RowOfSentence, EveryRowWithoutSlotsIsFoundByItsSentenceAndNoneWithSlots) {
    std::size_t rows = 0;
    for (std::span<const TextRow> table : kTextTables)
        for (const TextRow& row : table) {
            // A row without a Korean sentence has nothing to be looked up by, so it is left out of
            // the count as well.
            if (row.korean.empty()) continue;
            const TextRow* found = row_of_sentence(row.korean);
            // A brace marks a slot. Such a sentence changes with its values, so its template must
            // not be found as though it were a finished sentence.
            if (row.korean.find('{') == std::string_view::npos) {
                ASSERT_NE(found, nullptr) << row.key;
                // Comparing keys also demands that sentences without slots be unique: if two rows
                // with different keys shared one, the lookup could return just one of them and the
                // other would fail here.
                EXPECT_EQ(found->key, row.key);
                ++rows;
            } else {
                EXPECT_EQ(found, nullptr) << row.key;
            }
        }
    // Keeps the loops from passing on empty or mostly skipped tables; at least 151 rows without
    // slots must have been found.
    EXPECT_GT(rows, 150u);
    EXPECT_EQ(row_of_sentence(""), nullptr);
    // The busy sentence with its last syllable changed: a near match must not be given that row's
    // key.
    EXPECT_EQ(row_of_sentence("다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세오"), nullptr);
}

}  // namespace
}  // namespace ostrel::desktop::commands
