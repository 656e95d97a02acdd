/*
 * Builds valid skills, actions and steps from a few arguments, so that a test spells out just the
 * part it is about. The action builders feed plain_skill directly, or go through step and flow
 * into compose_skill when a flow is wanted. Harness then supplies the fakes: a test scripts them,
 * runs with context() or run_flow, and reads the same objects afterwards. Ids come from uuid,
 * where a single byte tells skills apart, and called_ids and statuses turn results back into short
 * text for comparison.
 */
#pragma once
// Small builders for the skills, actions and steps of engine tests, and a harness holding one run's
// fakes.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ostrel-core/support/temp_folder.hpp"
#include "ostrel-engine/testing/fake_platform.hpp"

namespace ostrel::engine::testing {

namespace act = core::action;
namespace fs = core::flow_step;

// Only the last byte varies, so ids made here compare in the order of n, and uuid(0xa0) ends in
// "a0" when printed.
inline core::Uuid uuid(std::uint8_t n) {
    core::Uuid id;
    id.bytes = {0x1a, 0xc1, 0x4e, 0x77, 0x02, 0xe7, 0x4e, 0x5d, 0xb7, 0x44, 0x2e, 0xb1, 0xae, 0x51, 0x98, n};
    return id;
}

// The display name is derived from the id, so an error that quotes the name, such as '앱 gone',
// shows which app it means. The id is used twice and is therefore copied, not moved.
inline core::AppRef app(std::string id) { return core::AppRef{id, "앱 " + id}; }

inline core::Action open_app(std::string id) { return act::OpenApp{{app(std::move(id))}}; }
inline core::Action open_web(std::string url) { return act::OpenWeb{{std::move(url)}}; }
inline core::Action copy_text(std::string text) { return act::CopyText{{std::move(text)}}; }
inline core::Action notify(std::string title) { return act::Notify{{std::move(title), "본문"}}; }
inline core::Action type_text(std::string text) {
    return act::TypeText{{core::text_source::Fixed{std::move(text)}}};
}
// Holds the Input marker instead of a text. The preflight replaces it with the run's text, after
// which the action equals type_text of that text.
inline core::Action type_text_input() { return act::TypeText{{core::text_source::Input{}}}; }
inline core::Action open_link(std::string url) {
    return act::OpenLink{{core::link_source::Fixed{std::move(url)}}};
}
inline core::Action open_link_input() { return act::OpenLink{{core::link_source::Input{}}}; }
inline core::Action open_document(std::string path) {
    return act::OpenDocument{{core::document_source::Fixed{std::move(path)}}};
}
inline core::Action open_document_input() { return act::OpenDocument{{core::document_source::Input{}}}; }
inline core::Action study_start(std::uint16_t minutes = 25) {
    return act::StudyMode{core::study_command::Start{minutes, false}};
}
inline core::Action set_volume(std::string device, std::uint8_t percent) {
    return act::SetDevice{
        {core::device_setting::Volume{std::move(device)}, core::device_value::Percent{percent}}};
}
inline core::Action arrange_window(std::string id, core::WindowPreset preset = core::WindowPreset::LeftHalf) {
    return act::ArrangeWindow{{app(std::move(id)), preset, std::nullopt}};
}
inline core::WindowPlacement placement(std::string id, std::int32_t x = 0) {
    return core::WindowPlacement{app(std::move(id)), 0, x, 0, 800, 600, false};
}
inline core::Action arrange_windows(std::vector<core::WindowPlacement> windows) {
    return act::ArrangeWindows{{std::move(windows)}};
}

// Every skill built here has the same id, 0xa0, so a test that needs several skills side by side
// must give them ids of their own, as numbered_skill and compose_skill do. Version 6 is the
// default, while passing 1 gives a skill that the preflight neither checks nor binds.
inline core::Skill plain_skill(std::vector<core::Action> actions, std::uint32_t version = 6) {
    core::Skill skill;
    skill.schema_version = version;
    skill.id = uuid(0xa0);
    skill.name = "테스트 버튼";
    skill.icon = core::IconRef{core::IconKind::Builtin, "play"};
    skill.actions = std::move(actions);
    return skill;
}

inline core::Flow flow(std::vector<core::FlowStep> steps, std::vector<core::TargetSlot> targets = {}) {
    return core::Flow{std::move(targets), std::move(steps)};
}

// The default id differs from plain_skill's, so a composition and a plain skill can be used
// together without clashing.
inline core::Skill compose_skill(core::Flow content, std::uint8_t id = 0xb0) {
    core::Skill skill = plain_skill({core::Action(act::Compose{std::move(content)})});
    skill.id = uuid(id);
    return skill;
}

inline core::FlowStep step(core::Action action, core::FailurePolicy on_error = core::FailurePolicy::Stop) {
    return fs::Action{std::move(action), on_error};
}
inline core::FlowStep wait_step(std::uint32_t ms) { return fs::Wait{ms}; }
inline core::FlowStep call_step(std::uint8_t id) { return fs::Call{uuid(id)}; }

// A composition with id n: one action of its own, then a call of each skill named by its id's last byte.
inline core::Skill calling_skill(std::uint8_t n, const std::vector<std::uint8_t>& callees) {
    // For callees 2 and 3 this gives three steps: the copy, the call of 02 and the call of 03. A
    // callee listed twice is called twice.
    std::vector<core::FlowStep> steps{step(copy_text("own"))};
    for (auto c : callees) steps.push_back(call_step(c));
    return compose_skill(flow(steps), n);
}

// A plain skill with id n and as many actions as asked.
inline core::Skill numbered_skill(std::uint8_t n, std::size_t actions) {
    core::Skill skill = plain_skill(std::vector<core::Action>(actions, copy_text("p")));
    skill.id = uuid(n);
    return skill;
}

// The skill as a mode, in the first version that names a skill's kind.
inline core::Skill as_mode(core::Skill skill) {
    skill.schema_version = 7;
    skill.kind = core::SkillKind::Mode;
    return skill;
}

// The called skills' ids by their last byte, in id order: "02 03".
inline std::string called_ids(const CallableSkills& callable) {
    std::string out;
    for (const auto& [id, skill] : callable) {
        if (!out.empty()) out += ' ';
        // A printed id has 36 characters, so starting at 34 leaves the two hex digits of the last
        // byte, the one byte in which these ids differ.
        out += core::to_string(id).substr(34);
    }
    return out;
}

inline core::TargetSlot slot(std::string id, core::TargetKind kind,
                             std::optional<core::TargetValue> fixed = {}) {
    return core::TargetSlot{id, "대상 " + id, kind, std::move(fixed)};
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    // The folder belongs to this one object. Copying is deleted because two owners would both
    // remove it, the first while the second was still using it.
    TempFolder() : path_(core::new_temp_folder("ostrel-engine-")) {}
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        // With the error code, a failed removal is ignored instead of throwing, and an exception
        // leaving a destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, so it is closed and its bytes are written out by the end of
        // the statement. Binary mode keeps line ends as given.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};

// The fakes of one run, and its context.
struct Harness {
    FakePlatform platform;
    FakeTabSets tab_sets;
    RecordingSink sink;
    FakeBrowser browser;
    FakeClock clock;
    // Bound to the clock declared above it, so a sleep during the run moves the time that the
    // engine reads.
    FakeSleeper sleeper{clock};
    FakeMemory memory;
    CancelToken cancel;

    // The context refers to this harness's own fakes, so the harness must outlive it, and scripts
    // set after this call but before the run still count.
    RunContext context() {
        return RunContext{.platform = platform,
                          .tab_set_lookup = tab_sets,
                          .events = sink,
                          .cancel = cancel,
                          .browser = browser,
                          .clock = clock,
                          .sleeper = sleeper};
    }
    ExecutionSummary run_flow(const core::Skill& skill, const RunTargets& targets = {},
                              const CallableSkills& callable = {}, bool environment = false) {
        // The qualified name is needed, since a plain run_flow would find this member. The memory
        // is passed separately because the context does not carry it.
        return engine::run_flow(skill, targets, callable, memory, context(), environment);
    }
};

inline std::vector<std::string> statuses(const ExecutionSummary& summary) {
    std::vector<std::string> out;
    for (const auto& r : summary.results)
        out.push_back(fmt::format("{} {} {}", r.index, r.kind, describe_status(r.status)));
    return out;
}

}  // namespace ostrel::engine::testing
