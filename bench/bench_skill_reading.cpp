// Reading skill documents: parse_skill_json followed by validate_skill on the largest skills the rules
// allow (50 actions; a composition of 10 slots, 100 counted steps and 3 levels), and the three
// built-in packs, beside Python's json.loads of the same bytes measured in the same run.
// `python_ratio` is Python's time per document over ours (above 1: we are faster), although
// json.loads only builds dictionaries while we also check every record and run the validation.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ostrel-core/model/skill_writer.hpp"
#include "ostrel-core/model_json/pack.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "ostrel-core/packs/pack_texts.hpp"
#include "ostrel-core/validation/skill_validation.hpp"
#include "python_reference.hpp"

namespace core = ostrel::core;

namespace {

// The literal is a well-formed UUID, so the result is dereferenced unchecked. Only byte 15 is
// replaced: id_ending(1) and id_ending(2) differ in their last two hex digits, and each run of the
// benchmark gets the same ids and so the same document text.
core::Uuid id_ending(std::uint8_t last) {
    core::Uuid id = *core::parse_uuid("5f0c2a8e-1d3b-4c6a-9e7f-000000000000");
    id.bytes[15] = last;
    return id;
}

// Fifty actions of every kind a version 6 skill may hold beside each other, cycled.
core::Skill maximal_skill() {
    using namespace core;
    const AppRef app{"binding-editor", "메모장"};
    const std::vector<Action> kinds{
        action::OpenApp{{app}},
        action::OpenWeb{{"https://example.com/search?q=reading"}},
        action::OpenFileOrFolder{{LocalPath{"C:\\Users\\me\\Documents", LocalPathKind::Folder}}},
        action::OpenTabSet{{"tabs-1", "아침 탭"}},
        action::SendHotkey{{KeyChord{{Modifier::Ctrl, Modifier::Shift}, "K"}}},
        action::ArrangeWindow{{app, WindowPreset::LeftHalf, 1}},
        action::ArrangeWindows{{{WindowPlacement{app, 0, 0, 0, 960, 1040, false},
                                 WindowPlacement{app, 1, 960, 0, 960, 1040, true}}}},
        action::CopyText{{"안녕하세요, 오늘도 좋은 하루 되세요."}},
        action::Notify{{"알림", "작업을 시작합니다"}},
        action::BrowserUtility{
            browser_command::CopyLinks{CopyLinkScope::CurrentWindow, CopyLinkFormat::Markdown}},
        action::OpenDocument{{document_source::Fixed{"C:\\Docs\\report.pdf"}}},
        action::StudyMode{study_command::Start{45, true}},
        action::DeviceControl{device_command::OpenSettings{SettingsDestination::Sound}},
        action::Capture{capture_command::FullScreen{capture_output::Folder{"C:\\Shots"}}},
        action::TypeText{{text_source::Fixed{"line one\nline two"}}},
        action::FileWork{file_operation::Copy{"C:\\a.txt", "D:\\Backup"}},
        action::OpenLink{{link_source::Fixed{"https://example.com/a"}}},
        action::SetDevice{{device_setting::Volume{"{0.0.0.00000000}.{speaker}"}, device_value::Percent{40}}},
    };
    Skill skill{6, id_ending(1), "하루 시작", IconRef{IconKind::Builtin, "sun"}, {}, std::nullopt, {}};
    // With 18 kinds, 50 actions make two full cycles (36) and then the first 14 again, so
    // TypeText, FileWork, OpenLink and SetDevice appear twice and the others three times. Adding a
    // kind shifts this mix and with it the size of the document being timed.
    for (std::size_t i = 0; i < 50; ++i) skill.actions.push_back(kinds[i % kinds.size()]);
    return skill;
}

// Ten app slots and 100 counted steps, with `if` steps at the first two levels and steps beneath.
core::Skill maximal_flow_skill() {
    using namespace core;
    namespace fs = flow_step;
    Flow flow;
    // The 8-bit counter is promoted to int by std::to_string, so the ids read "slot-0" to "slot-9"
    // and not raw characters.
    for (std::uint8_t i = 0; i < 10; ++i) {
        const std::string id = "slot-" + std::to_string(i);
        // Even slots carry a fixed app and odd ones stay empty, so the document holds both forms
        // of a slot.
        std::optional<TargetValue> fixed;
        if (i % 2 == 0)
            fixed = target_value::App{AppRef{"binding-" + std::to_string(i), "App " + std::to_string(i)}};
        flow.targets.push_back(TargetSlot{id, "앱 " + std::to_string(i), TargetKind::App, fixed});
    }
    // Counts steps at every depth, not just the entries of flow.steps, which end up as 16 nested
    // groups and 4 single steps.
    std::uint64_t counted = 0;
    const AppRef app{"binding-0", "App 0"};
    while (counted + 6 <= 100) {
        // The count grows by 6, so the groups name slots 0, 6, 2, 8, 4 and then 0 again: only even
        // slots, the ones with a fixed app, are used by a step.
        const std::string slot = "slot-" + std::to_string(counted % 10);
        flow.steps.push_back(
            fs::If{condition::AppRunning{app},
                   {fs::If{condition::AppAvailable{app},
                           {fs::Action{action::OpenWeb{{"https://example.com"}}, FailurePolicy::Continue},
                            fs::TargetApp{slot, WindowPreset::RightHalf}},
                           {fs::Wait{100}}}},
                   {fs::Action{action::OpenApp{{app}}, FailurePolicy::Stop}}});
        // One group is six steps: the outer If, the inner If, its OpenWeb, TargetApp and Wait, and
        // the outer If's OpenApp. This number must change along with the group's shape, or the
        // total drifts from 100.
        counted += 6;
    }
    // The last group brings the count from 90 to 96, and four plain steps fill the remainder.
    while (counted < 100) {
        flow.steps.push_back(fs::Action{action::OpenApp{{app}}, FailurePolicy::Continue});
        ++counted;
    }
    return Skill{6,
                 id_ending(2),
                 "흐름",
                 IconRef{IconKind::Builtin, "flow"},
                 {action::Compose{std::move(flow)}},
                 std::nullopt,
                 {}};
}

// Proves once, outside the timing, that the written text parses back to an equal skill and passes
// validation. The timed lambda relies on this when it dereferences its parse result unchecked.
void read_and_validate(benchmark::State& state, const core::Skill& skill) {
    const std::string text = core::write_skill_pretty_json(skill);
    auto check = core::parse_skill_json(text);
    if (!check || *check != skill || !core::validate_skill(*check)) {
        state.SkipWithError("the document does not read back as a valid skill");
        // SkipWithError only marks the run as failed; the return is what keeps the Python
        // comparison from starting.
        return;
    }
    run_against_python(state, text, "loads", [&] {
        auto read = core::parse_skill_json(text);
        benchmark::DoNotOptimize(read);
        auto valid = core::validate_skill(*read);
        benchmark::DoNotOptimize(valid);
    });
}

void BM_ReadAndValidateFiftyActions(benchmark::State& state) { read_and_validate(state, maximal_skill()); }
void BM_ReadAndValidateLargestFlow(benchmark::State& state) {
    read_and_validate(state, maximal_flow_skill());
}

// Times parsing alone, with no validate_skill call, and one iteration covers all three packs.
void BM_ReadBuiltinPacks(benchmark::State& state) {
    const std::vector<std::string_view> texts{
        core::device_basics_pack_text(), core::browser_basics_pack_text(), core::windows_basics_pack_text()};
    for (auto text : texts)
        if (!core::parse_pack_json(text)) {
            state.SkipWithError("a built-in pack does not read");
            return;
        }
    // Python reads the three documents as one JSON array of them.
    std::string together = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) together += (i ? "," : "") + std::string(texts[i]);
    together += "]";
    // Measured before the clock below starts, so Python's run is not counted in our time.
    const double python = python_seconds(together, "loads");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (auto text : texts) {
            auto pack = core::parse_pack_json(text);
            benchmark::DoNotOptimize(pack);
        }
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        static_cast<double>(state.iterations());
    // Takes off the two brackets and two commas added for Python: texts of 10, 20 and 30 bytes
    // join to 64 and count as 60. A fourth pack would make it 5.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (together.size() - 4)));
    // A zero time on either side gives a ratio of 0 instead of a division by zero. With 300 µs for
    // Python and 100 µs for ours it is 3.
    state.counters["python_ratio"] = python > 0 && ours > 0 ? python / ours : 0;
    state.counters["python_us"] = python * 1e6;
}

}  // namespace

BENCHMARK(BM_ReadAndValidateFiftyActions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndValidateLargestFlow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadBuiltinPacks)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
