// Runs through the dispatcher on the simulated desktop: the events and the recorded outcome, the
// exclusive-action slot, the run body's refusals, cancelling; the mode slots and the start-shortcut
// status, as the main-thread commands read them.
#include "commands/runs.hpp"

#include <gtest/gtest.h>

#include <future>

#include "commands/command_testing.hpp"
#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-core/packs/packs.hpp"
#include "ostrel-engine/testing/fake_platform.hpp"
#include "ostrel-platform-windows/utf16.hpp"
#include "ostrel-storage/browser_queue.hpp"
#include "ostrel-storage/events.hpp"
#include "ostrel-storage/skills.hpp"
#include "runs/run_body.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::id_args;
using testing::kBusy;
using testing::refusal;
using testing::refused;
using testing::refused_text;
using testing::WebCommandProgram;

// run_skill finds a built-in template by its id, so tests that use this one can start from an
// empty library.
std::string capture_template_id() {
    return core::to_string(core::find_template("windows.capture-region")->skill.id);
}

// Name and id are fixed by the helper, since the expected replies spell out both. A test passes
// another version only to get a skill saved in an older format.
core::Skill stored_skill(CommandHarness& h, std::uint8_t last, std::vector<core::Action> actions,
                         core::SkillKind kind = core::SkillKind::Skill, std::uint32_t version = 9) {
    return testing::store_in_library(
        h, testing::numbered_skill(last, std::move(actions), "버튼", kind, version));
}

// A failed load fails the test and yields an empty list, so a caller that goes on to count events
// does not read an absent value.
std::vector<storage::ExecutionEvent> recorded(CommandHarness& h) {
    auto events = storage::load_execution_events(*take_lock(*h.app.state->storage));
    EXPECT_TRUE(events) << events.error().debug();
    return events ? *events : std::vector<storage::ExecutionEvent>{};
}

// The slot is an optional behind a lock: empty means that no run or other exclusive action holds
// it.
bool slot_is_free(CommandHarness& h) { return !take_lock(*h.app.state->active_run)->has_value(); }

TEST(RunSkill, RunsTheCaptureTemplateAnnouncingEachStepAndRecordsTheSummary) {
    CommandHarness h;
    const std::string id = capture_template_id();
    // A null document counts as none given, and an empty targets object names no target, so
    // neither is refused.
    const auto reply = h.call("bar", "run_skill", id_args(id, R"(,"document":null,"targets":{})"));
    ASSERT_TRUE(reply.ok) << reply.json;
    // Only the head is compared as text. The rest is covered below, where the final event and the
    // stored payload must equal the whole reply.
    EXPECT_TRUE(reply.json.starts_with(R"({"skill_id":")" + id + R"(","skill_name":"화면 캡처","total":1,)"))
        << reply.json;

    // Every window hears the run, in order; the end carries the reply itself.
    const auto heard = h.app.heard("bar");
    // One action gives three events: its start, its finish and the end of the skill.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], R"(ostrel://action-started {"index":0,"kind":"capture","skill_id":")" + id +
                            R"(","skill_name":"화면 캡처","total":1})");
    EXPECT_TRUE(
        heard[1].starts_with(R"(ostrel://action-finished {"index":0,"kind":"capture","status":{"state":)"))
        << heard[1];
    EXPECT_EQ(heard[2], "ostrel://skill-finished " + reply.json);
    // The call came from the bar, yet the popup hears the same lines in the same order.
    EXPECT_EQ(h.app.heard("popup"), heard);

    const auto events = recorded(h);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event_type, storage::ExecutionEventType::SkillRun);
    EXPECT_EQ(events[0].skill_id, core::parse_uuid(id).value());
    // The stored payload is the reply's JSON, byte for byte.
    EXPECT_EQ(events[0].payload_json, reply.json);
    EXPECT_TRUE(slot_is_free(h));
}

// A browser step waits for the extension on the program's own clock and pauses, like every other
// browser wait: here the fake ones, so a command nobody answers gives up after 30 s that pass at once.
TEST(RunPrepared, ABrowserStepWaitsOnTheProgramsClockAndPauses) {
    CommandHarness h;
    ASSERT_TRUE(storage::register_browser_client(*take_lock(*h.app.state->storage),
                                                 "6f1c1e35-4b8a-4d54-9a51-6a7a8c0f2b11",
                                                 core::BrowserKind::Chrome, 7, true));
    const core::Skill skill =
        core::testing::plain_skill(9, {core::action::BrowserUtility{core::browser_command::ToggleMute{}}});
    // Works beneath the command: preparation first, then the run with a token that nobody cancels.
    // No slot is claimed here.
    auto prepared =
        runs::prepare_run_side(skill, std::nullopt, *h.app.state->storage, *h.app.state->platform, h.log);
    ASSERT_TRUE(prepared) << prepared.error().message;
    const auto summary = runs::run_prepared(h.handle().shell, h.handle().state, h.app.state->platform,
                                            engine::CancelToken{}, *prepared);
    ASSERT_EQ(summary.results.size(), 1u);
    EXPECT_EQ(summary.results[0].status, engine::ActionStatus(engine::action_status::Failed{
                                             "브라우저에서 응답하지 않았습니다. 다시 실행하세요", false}));
    // 749 pauses make 29,960 ms, still within the limit; the 750th makes 30,000 ms, the first
    // multiple of 40 above 29,999.
    EXPECT_EQ(h.app.sleeper.sleeps.size(), 750u);  // 40 ms each, until more than 29,999 ms have passed
}

TEST(RunSkill, RunsAStoredSkillOnTheDesktopAndMarksTheFirstSuccess) {
    CommandHarness h;
    const auto skill = stored_skill(h, 7, {core::testing::copy_text("붙여 넣을 글")});
    // The id in capitals and braces names the same skill.
    std::string id = "{" + core::to_string(skill.id) + "}";
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The reply gives the id in its plain lower-case form without braces, so it comes from the
    // skill and does not echo the argument.
    EXPECT_EQ(h.call("main", "run_skill", id_args(id)),
              answered(R"({"skill_id":"00000000-0000-0000-0000-000000000007","skill_name":"버튼","total":1,)"
                       R"("succeeded":1,"failed":0,"skipped":0,"partial":0,"cancelled":false,)"
                       R"("results":[{"index":0,"kind":"copy_text","status":{"state":"succeeded"}}]})"));
    EXPECT_EQ(h.sim.sims.clipboard.text(), platform::to_utf16("붙여 넣을 글"));
    // A run that succeeds turns this setting on; the refusals in the next test must leave it
    // unset.
    EXPECT_EQ(h.app.setting("first_success_v1"), "on");
    EXPECT_EQ(recorded(h).size(), 1u);
}

TEST(RunSkill, RefusesBeforeRunningAndLeavesNoTrace) {
    CommandHarness h;
    // Saved at version 7 instead of the helper's 9, so the run is refused for its age before any
    // action starts.
    const auto mode =
        stored_skill(h, 1, {core::testing::open_web(), core::testing::copy_text()}, core::SkillKind::Mode, 7);
    // A program schedule is carried out by its reservations at their time, so running it by hand
    // is refused with a pointer to the reservation screen.
    const auto schedule = stored_skill(
        h, 2, {core::action::ProgramSchedule{{core::AppRef{"app-1", "메모장"}, 4102444800, std::nullopt}}});
    const auto web = stored_skill(h, 3, {core::testing::open_web()});
    const std::string older =
        refusal("이전 버전의 기능입니다. 내용을 확인하고 현재 기능으로 다시 저장하세요.");

    // The arguments of one call and the sentence it must be refused with.
    struct Case {
        std::string args;
        std::string refusal;
    };
    // An id that does not parse and one that parses but names nothing get different sentences. The
    // last case gives both an input and a document to a button that takes neither; it is refused
    // for the double delivery, so that check comes before the one on what the button accepts.
    const Case cases[] = {
        {id_args("not-a-uuid"), refusal("찾을 수 없는 Skill입니다")},
        {id_args("00000000-0000-4000-8000-0000000000ff"), refusal("이 Skill을 찾을 수 없습니다")},
        {id_args(core::to_string(mode.id)), older},
        {id_args(core::to_string(schedule.id)), refusal("예약 화면에서 실행 시각을 확인하세요.")},
        {id_args(core::to_string(web.id), R"(,"input":{"kind":"text","text":"a"})"),
         refusal("이 버튼은 입력 자료를 받지 않습니다")},
        {id_args(core::to_string(web.id), R"(,"document":"C:\\a.pdf")"),
         refusal("이 버튼은 입력 자료를 받지 않습니다")},
        {id_args(core::to_string(web.id), R"(,"targets":{"slot":{"kind":"device","id":"speaker"}})"),
         refusal("이 버튼이 받는 대상이 아닙니다")},
        {id_args(core::to_string(web.id),
                 R"(,"input":{"kind":"web","url":"https://a"},"document":"C:\\a.pdf")"),
         refusal("자료는 한 가지 방식으로만 전달하세요")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(h.call("main", "run_skill", c.args), refused(c.refusal)) << c.args;
        // Checked after each case, because a claim left behind would make later calls fail as busy
        // and hide which refusal leaked it.
        EXPECT_TRUE(slot_is_free(h)) << c.args;
    }
    // A refused run leaves no event row, no announcement, no first-success mark and no launched
    // program.
    EXPECT_TRUE(recorded(h).empty());
    EXPECT_TRUE(h.app.heard("panel").empty());
    EXPECT_FALSE(h.app.setting("first_success_v1"));
    EXPECT_TRUE(h.sim.sims.shell.launches().empty());
}

TEST(RunSkill, ReadsItsArgumentsBeforeAnything) {
    CommandHarness h;
    // The id `x` is not valid either, but the argument error wins because the handler is never
    // reached. Such errors are plain text, not a UiError.
    EXPECT_EQ(
        h.call("main", "run_skill", R"({"id":"x","input":{"kind":"pdf"}})"),
        refused_text("invalid args `input` for command `run_skill`: unknown variant `pdf`, expected one "
                     "of `document`, `web`, `text`"));
    // The array form is read as the tag followed by the content. After `text` nothing is left,
    // hence length 0.
    EXPECT_EQ(h.call("main", "run_skill", R"({"id":"x","input":["text"]})"),
              refused_text("invalid args `input` for command `run_skill`: invalid length 0, expected struct "
                           "variant RunInput::Text with 1 element"));
    // An unknown key inside an input is an error here, whereas an extra key in `pendingApp` is
    // passed over.
    EXPECT_EQ(h.call("main", "run_skill", R"({"id":"x","input":{"kind":"web","url":"u","title":"t"}})"),
              refused_text("invalid args `input` for command `run_skill`: unknown field `title`, expected "
                           "`url`"));
    EXPECT_EQ(
        h.call("main", "run_skill", R"({"id":"x","input":7})"),
        refused_text("invalid args `input` for command `run_skill`: invalid type: integer `7`, expected "
                     "internally tagged enum RunInput"));
}

TEST(RunSkill, IsRefusedAsBusyWhileTheSlotIsHeldButReadsItsIdFirst) {
    CommandHarness h;
    // The guard stays alive to the end of the test, so the slot is held for every call below.
    auto held = begin_exclusive_action(h.app.state->active_run);
    ASSERT_TRUE(held);
    EXPECT_EQ(h.call("main", "run_skill", id_args(capture_template_id())), refused(std::string(kBusy)));
    // The malformed id is reported although the slot is held: run_skill parses the id before it
    // tries to claim.
    EXPECT_EQ(h.call("main", "run_skill", id_args("nope")), refused(refusal("찾을 수 없는 Skill입니다")));
    EXPECT_EQ(h.call("main", "stop_active_mode", "{}"), refused(std::string(kBusy)));
    // The opposite order from run_skill: the slot is claimed before expectedId is parsed, so the
    // bad id goes unmentioned. With the slot free the same kind of id gets its own refusal.
    EXPECT_EQ(h.call("main", "stop_active_mode", R"({"expectedId":"nope"})"), refused(std::string(kBusy)));
    // An invalid skill is refused before the slot is looked at.
    EXPECT_EQ(h.call("main", "try_skill",
                     R"({"skill":{"schema_version":9,"id":"00000000-0000-4000-8000-000000000001","name":"",)"
                     R"("icon":{"kind":"builtin","value":"copy"},"actions":[{"type":"copy_text",)"
                     R"("params":{"text":"a"}}],"kind":"skill"}})"),
              refused(refusal("이름을 입력하세요")));
    // The same skill with a name passes validation and so gets as far as the held slot.
    EXPECT_EQ(h.call("main", "try_skill",
                     R"({"skill":{"schema_version":9,"id":"00000000-0000-4000-8000-000000000001","name":"a",)"
                     R"("icon":{"kind":"builtin","value":"copy"},"actions":[{"type":"copy_text",)"
                     R"("params":{"text":"a"}}],"kind":"skill"}})"),
              refused(std::string(kBusy)));

    // cancel_run reaches whatever holds the slot, and answers at once.
    EXPECT_FALSE(held->token().is_cancelled());
    // The slot is held by a bare guard here, not by a run. Cancelling only sets its token; letting
    // go is left to the holder.
    EXPECT_EQ(h.call("bar", "cancel_run"), answered("null"));
    EXPECT_TRUE(held->token().is_cancelled());
    EXPECT_TRUE(recorded(h).empty());
}

TEST(CancelRun, WithNothingRunningChangesNothing) {
    CommandHarness h;
    // cancel_run takes no arguments, and an unexpected key does not fail the call.
    EXPECT_EQ(h.call("main", "cancel_run", R"({"ignored":true})"), answered("null"));
    EXPECT_TRUE(slot_is_free(h));
    // A cancel sent while nothing runs must not linger and stop the next run.
    auto claimed = begin_exclusive_action(h.app.state->active_run);
    ASSERT_TRUE(claimed);
    EXPECT_FALSE(claimed->token().is_cancelled());  // a new claim has a new token
}

TEST(RunSkill, FreesTheSlotWhenTheRunEndsAbnormally) {
    CommandHarness h;
    auto fake = std::make_shared<engine::testing::FakePlatform>();
    // The hook sees each platform call as text before it is answered. Throwing from it makes the
    // run end by an exception instead of by a failed step.
    fake->on_call = [](const std::string& call) {
        if (call.starts_with("capture_screen")) throw std::runtime_error("the capture fell over");
    };
    h.app.state->platform = fake;
    // The page gets a general sentence; the text of the exception does not reach it.
    EXPECT_EQ(h.call("main", "run_skill", id_args(capture_template_id())),
              refused(refusal("작업을 끝내지 못했습니다")));
    EXPECT_TRUE(slot_is_free(h));
    ASSERT_FALSE(h.log.lines().empty());
    // The abnormal end is logged under `runtime`, and with no summary to keep, no event is
    // recorded.
    EXPECT_EQ(h.log.lines().back().target, "runtime");
    EXPECT_TRUE(recorded(h).empty());

    // With the hook gone the same call succeeds in the same program, which proves the slot usable
    // again. The one event recorded is from this second run.
    fake->on_call = nullptr;
    EXPECT_TRUE(h.call("main", "run_skill", id_args(capture_template_id())).ok);
    EXPECT_EQ(recorded(h).size(), 1u);
}

TEST(TrySkill, RunsAnUnsavedSkillWithoutRecordingIt) {
    CommandHarness h;
    const std::string skill =
        R"({"schema_version":9,"id":"00000000-0000-4000-8000-000000000009","name":"복사",)"
        R"("icon":{"kind":"builtin","value":"copy"},"actions":[{"type":"copy_text","params":{"text":"안녕"}}],"kind":"skill"})";
    // Null for document and pendingApp means the same as leaving them out.
    EXPECT_EQ(h.call("main", "try_skill",
                     R"({"skill":)" + skill + R"(,"document":null,"targets":{},"pendingApp":null})"),
              answered(R"({"skill_id":"00000000-0000-4000-8000-000000000009","skill_name":"복사","total":1,)"
                       R"("succeeded":1,"failed":0,"skipped":0,"partial":0,"cancelled":false,)"
                       R"("results":[{"index":0,"kind":"copy_text","status":{"state":"succeeded"}}]})"));
    EXPECT_EQ(h.sim.sims.clipboard.text(), platform::to_utf16("안녕"));
    // The trial leaves no event row, yet it counts as a first success and is announced with the
    // same three events as a saved skill.
    EXPECT_TRUE(recorded(h).empty());
    EXPECT_EQ(h.app.setting("first_success_v1"), "on");
    EXPECT_EQ(h.app.heard("panel").size(), 3u);

    // A program picked for a skill that opens no program does not fit it.
    EXPECT_EQ(h.call("main", "try_skill",
                     R"({"skill":)" + skill +
                         R"(,"pendingApp":{"binding_id":"00000000-0000-4000-8000-00000000000a",)"
                         R"("display_name":"메모장","kind":"path","target":"C:\\notepad.exe","extra":1}})"),
              refused(refusal("선택한 프로그램이 이 기능과 맞지 않습니다. 다시 선택하세요.")));
}

TEST(RunSkill, OverTheWebShellAnnouncesTheRunAndStopsWhenCancelledMidRun) {
    WebCommandProgram program;
    shell::PageChannel& pad = program.channel("panel");
    const std::string capture = capture_template_id();
    // This first run goes through undisturbed and has its events read off one by one, so that the
    // queue is empty before the cancelled run starts.
    const auto reply = pad.call("run_skill", id_args(capture));
    ASSERT_TRUE(reply.ok) << reply.json;
    const auto started = pad.next_event();
    EXPECT_EQ(started.event, "ostrel://action-started");
    EXPECT_EQ(started.payload, R"({"index":0,"kind":"capture","skill_id":")" + capture +
                                   R"(","skill_name":"화면 캡처","total":1})");
    const auto finished = pad.next_event();
    EXPECT_EQ(finished.event, "ostrel://action-finished");
    const auto ended = pad.next_event();
    EXPECT_EQ(ended.event, "ostrel://skill-finished");
    EXPECT_EQ(ended.payload, reply.json);
    {
        auto events = storage::load_execution_events(*take_lock(*program.state().storage));
        ASSERT_TRUE(events);
        ASSERT_EQ(events->size(), 1u);
        EXPECT_EQ(events->front().payload_json, reply.json);
    }

    // A run held inside its preparation; the stop from another window answers while it is held.
    core::Skill skill =
        core::testing::plain_skill(9, {core::testing::open_app("app-1", "메모장")}, core::SkillKind::Skill);
    // An open_app skill is used because preparing it resolves the program, which gives the fake
    // platform a point at which to hold the run.
    skill.id = core::testing::uuid_ending(5);
    ASSERT_TRUE(storage::store_skill(*take_lock(*program.state().storage), skill));
    auto fake = std::make_shared<engine::testing::FakePlatform>();
    // `entered` tells the test that the run is inside its preparation; `release` lets the run go
    // on.
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> held{false};
    fake->on_call = [&](const std::string& call) {
        // Only the first resolve_app call is held. exchange returns true for later ones, which
        // matters because setting `entered` twice would throw.
        if (!call.starts_with("resolve_app") || held.exchange(true)) return;
        entered.set_value();
        released.wait();
    };
    program.state().platform = fake;

    // Sends without waiting for the reply, which cannot come until the run is released below.
    const auto id = pad.send_call("run_skill", id_args(core::to_string(skill.id)));
    // Without this wait the cancel could arrive before the run had claimed the slot, and would
    // then change nothing.
    entered.get_future().wait();
    // The run is still blocked here, so a cancel_run that waited for it would never return and the
    // test would hang.
    const auto stop = program.channel("bar").call("cancel_run");
    EXPECT_TRUE(stop.ok);
    EXPECT_EQ(stop.json, "null");
    release.set_value();

    const auto cancelled = pad.wait_reply(id);
    // A cancelled run is not a refusal: the call succeeds with a summary whose `cancelled` is true
    // and whose step counts as neither failed nor skipped.
    EXPECT_TRUE(cancelled.ok);
    EXPECT_EQ(cancelled.json,
              R"({"skill_id":"00000000-0000-0000-0000-000000000005","skill_name":"Skill","total":1,)"
              R"("succeeded":0,"failed":0,"skipped":0,"partial":0,"cancelled":true,)"
              R"("results":[{"index":0,"kind":"open_app","status":{"state":"cancelled"}}]})");
    // The step's finish arrives without an action-started before it, because the token was already
    // set when the step's turn came.
    const auto not_begun = pad.next_event();
    EXPECT_EQ(not_begun.event, "ostrel://action-finished");
    EXPECT_EQ(not_begun.payload, R"({"index":0,"kind":"open_app","status":{"state":"cancelled"}})");
    EXPECT_EQ(pad.next_event().event, "ostrel://skill-finished");
    EXPECT_TRUE(fake->calls_starting("launch_app").empty());
    EXPECT_FALSE(take_lock(*program.state().active_run)->has_value());
    // The hook refers to locals of this test that are destroyed before `program`, which shares the
    // fake, so it is cleared while they still exist.
    fake->on_call = nullptr;
}

TEST(StopActiveMode, AnswersFromTheEmptyModeState) {
    CommandHarness h;
    // With no mode on and none expected there is nothing to stop, which is a success and not an
    // error.
    EXPECT_EQ(h.call("main", "stop_active_mode", "{}"), answered("null"));
    EXPECT_EQ(h.call("main", "stop_active_mode", R"({"expectedId":null})"), answered("null"));
    // A well-formed id that is not the current mode is refused as changed, even when no mode is on
    // at all.
    EXPECT_EQ(h.call("main", "stop_active_mode", R"({"expectedId":"00000000-0000-4000-8000-000000000001"})"),
              refused(refusal("켜진 Mode가 바뀌었습니다. 현재 Mode를 확인한 뒤 다시 끄세요")));
    EXPECT_EQ(h.call("main", "stop_active_mode", R"({"expectedId":"mode"})"),
              refused(refusal("찾을 수 없는 Skill입니다")));
    // Both the successful stops and the refused ones have let go of the slot.
    EXPECT_TRUE(slot_is_free(h));
    EXPECT_TRUE(h.app.heard("panel").empty());
    EXPECT_EQ(h.call("main", "get_active_mode"), answered("null"));
    EXPECT_EQ(h.call("main", "get_mode_transition"), answered("null"));
}

constexpr std::string_view kMode = "0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f";

TEST(ModeCommands, AnswerTheSlotsOrNull) {
    // The slots are written directly, without running a mode. Each write locks its slot for that
    // one statement, so the commands can read it afterwards.
    CommandHarness h;
    EXPECT_EQ(h.call("panel", "get_active_mode", R"({"ignored":1})"), answered("null"));
    EXPECT_EQ(h.call("panel", "get_mode_transition"), answered("null"));

    *take_lock(h.states.modes.active_mode) =
        ActiveMode{std::string(kMode), "공부", ActiveModeState::Active, {}};
    *take_lock(h.states.modes.mode_transition) =
        ModeTransition{std::string(kMode), "공부", ModeTransitionPhase::Applying, false, {}};
    // A mode without an error has no `error` key; a transition always has one.
    EXPECT_EQ(h.call("main", "get_active_mode"),
              answered(R"({"id":"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f","name":"공부","state":"active"})"));
    EXPECT_EQ(h.call("main", "get_mode_transition"),
              answered(R"({"id":"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f","name":"공부","phase":"applying",)"
                       R"("finished":false,"error":null})"));

    *take_lock(h.states.modes.active_mode) = ActiveMode{
        std::string(kMode), "공부", ActiveModeState::NeedsAttention, "소리 장치를 찾지 못했습니다"};
    *take_lock(h.states.modes.mode_transition) = ModeTransition{
        std::string(kMode), "공부", ModeTransitionPhase::Restoring, true, "되돌리지 못했습니다"};
    // With an error set the `error` key appears, so a page must treat it as optional.
    EXPECT_EQ(
        h.call("main", "get_active_mode"),
        answered(R"({"id":"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f","name":"공부","state":"needs_attention",)"
                 R"("error":"소리 장치를 찾지 못했습니다"})"));
    // `finished` can be true while the transition is still in its slot, so a page can still read
    // how it ended.
    EXPECT_EQ(h.call("main", "get_mode_transition"),
              answered(R"({"id":"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f","name":"공부","phase":"restoring",)"
                       R"("finished":true,"error":"되돌리지 못했습니다"})"));
}

TEST(GetShortcutStatus, ListsTheFailedShortcutsInIdOrder) {
    CommandHarness h;
    EXPECT_EQ(h.call("main", "get_shortcut_status"), answered("[]"));
    {
        // The block ends the lock before the command is called and reads the same map.
        auto status = take_lock(h.states.start_shortcuts.status);
        // Added in the reverse of the expected order: `f000…` goes in first but is listed after
        // `0b8a…`, so the order comes from the map's keys.
        status->emplace("f0000000-0000-4000-8000-000000000000", "이 키는 단축키로 지정할 수 없습니다.");
        status->emplace("0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f",
                        "다른 프로그램이 이미 이 키를 쓰고 있습니다.");
    }
    EXPECT_EQ(
        h.call("main", "get_shortcut_status"),
        answered(
            R"([{"id":"0b8a6f0e-4a47-4d5c-9b43-6f2a8c1d2e3f","message":"다른 프로그램이 이미 이 키를 쓰고 )"
            R"(있습니다."},{"id":"f0000000-0000-4000-8000-000000000000","message":"이 키는 단축키로 )"
            R"(지정할 수 없습니다."}])"));
}

TEST(TrySkill, FindsThePendingProgramThroughAPlatformObjectOfItsOwn) {
    CommandHarness h;
    // The replacement works on the same simulated systems as the harness, so its launches are
    // counted in h.sim. The lookup it is handed is how the run finds a binding that is not in the
    // library.
    h.app.state->make_platform = [&](engine::AppLookup lookup) -> std::shared_ptr<const engine::PlatformOps> {
        return std::make_shared<platform::WindowsPlatform>(h.sim.systems(), std::move(lookup));
    };
    // The target has to exist on the simulated disk, or the trial is refused as not found, as with
    // gone.exe below.
    h.sim.write_file("C:\\Tools\\memo.exe");
    const std::string binding = "00000000-0000-4000-8000-00000000000a";
    const auto skill = [&](std::string_view binding_id) {
        return R"({"schema_version":9,"id":"00000000-0000-4000-8000-000000000009","name":"메모",)"
               R"("icon":{"kind":"builtin","value":"app"},"actions":[{"type":"open_app","params":{"app":)"
               R"({"binding_id":")" +
               std::string(binding_id) + R"(","display_name":"메모"}}}],"kind":"skill"})";
    };
    // The target goes into the JSON as it is, so callers double each backslash for JSON and again
    // for C++: four in the source become one in the path.
    const auto args = [&](std::string_view binding_id, std::string_view target) {
        return R"({"skill":)" + skill(binding_id) + R"(,"pendingApp":{"binding_id":")" +
               std::string(binding_id) + R"(","display_name":"메모","kind":"path","target":")" +
               std::string(target) + R"("}})";
    };

    const auto ran = h.call("main", "try_skill", args(binding, "C:\\\\Tools\\\\memo.exe"));
    ASSERT_TRUE(ran.ok) << ran.json;
    EXPECT_NE(ran.json.find(R"("succeeded":1,)"), std::string::npos) << ran.json;
    EXPECT_EQ(h.sim.sims.shell.launches().size(), 1u);
    EXPECT_FALSE(
        storage::load_app_binding(*take_lock(*h.app.state->storage), binding).value());  // not stored

    // memo.txt was never written either, but the refusal names the file type, so the extension is
    // checked before the file is looked for.
    EXPECT_EQ(h.call("main", "try_skill", args(binding, "C:\\\\Tools\\\\memo.txt")),
              refused(refusal("프로그램 파일(.exe)을 선택하세요.")));
    EXPECT_EQ(h.call("main", "try_skill", args(binding, "C:\\\\Tools\\\\gone.exe")),
              refused(refusal("프로그램을 찾지 못했습니다. 파일을 다시 선택하세요.")));
    // The skill and the pending program agree on `memo`, so they fit each other; what is refused
    // is an id that is not a UUID.
    EXPECT_EQ(h.call("main", "try_skill", args("memo", "C:\\\\Tools\\\\memo.exe")),
              refused(refusal("찾을 수 없는 Skill입니다")));
    // A target of blanks counts as no program at all.
    EXPECT_EQ(h.call("main", "try_skill", args(binding, "  ")),
              refused(refusal("선택한 프로그램이 이 기능과 맞지 않습니다. 다시 선택하세요.")));

    // The library now has the same binding id with another path. The pending program does not
    // override it; the user is asked to pick again.
    ASSERT_TRUE(
        storage::upsert_app_binding(*take_lock(*h.app.state->storage),
                                    {binding, "메모", storage::AppBindingKind::Path, "C:\\Other\\memo.exe"}));
    EXPECT_EQ(h.call("main", "try_skill", args(binding, "C:\\\\Tools\\\\memo.exe")),
              refused(refusal("저장된 프로그램이 바뀌었습니다. 프로그램을 다시 선택하세요.")));
    // Still the one launch from the first trial: none of the refusals above started a program.
    EXPECT_EQ(h.sim.sims.shell.launches().size(), 1u);
}

}  // namespace
}  // namespace ostrel::desktop::commands
