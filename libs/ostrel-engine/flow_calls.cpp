// Calls between skills: following a skill's calls before it is saved, run or shared; the call step of
// a flow run; and the self-contained copy of a skill made for sharing.
#include <fmt/format.h>

#include <algorithm>

#include "internal/flow_run.hpp"
#include "ostrel-core/model/flow.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/validation/skill_validation.hpp"

namespace ostrel::engine {
namespace {

using detail::fail;

// A mode skill before this version names no kind, and a callee without one is then taken as a skill.
constexpr std::uint32_t kLastUnkindedCallerVersion = 6;

// How many actions a skill adds to an expansion.
std::size_t expansion_count(const core::Skill& skill) {
    // Calls inside the flow add nothing here, because expand_one counts each callee when it visits
    // it.
    if (const core::Flow* flow = detail::single_compose_flow(skill))
        return core::embedded_actions(*flow).size();
    return skill.actions.size();
}

// A stated kind decides alone; the caller's version matters just when the callee has none. An
// unkinded two-action callee is accepted from a version 6 skill and refused from a version 7 mode.
bool is_mode_callee(const core::Skill& caller, const core::Skill& callee) {
    if (callee.kind) return *callee.kind == core::SkillKind::Mode;
    return caller.schema_version > kLastUnkindedCallerVersion && core::skill_is_mode(callee);
}

// Walks the calls depth first. chain holds the skills from the start down to the current caller,
// and counter runs on across the whole walk. A failure leaves chain as it is, since the error ends
// the expansion.
FlowResult expand_one(const core::Skill& skill, SkillLookup& lookup, std::vector<core::Uuid>& chain,
                      CallableSkills& result, std::uint64_t& counter) {
    OSTREL_TRY_VOID(core::validate_skill(skill));
    // Tested before the skill joins the chain, so the start skill counts towards the limit. A
    // fourth skill below A, B and C gets the same error as a skill calling itself.
    if (std::find(chain.begin(), chain.end(), skill.id) != chain.end() ||
        chain.size() >= detail::kMaxCallChain)
        return fail(flow_error::CallCycle{});
    // Added on each visit, not once per skill: a callee of 50 actions called nine times adds 450.
    counter += expansion_count(skill);
    if (counter > kMaxFlowActions) return fail(flow_error::ExpandedTooMany{});

    chain.push_back(skill.id);
    if (const core::Flow* flow = detail::single_compose_flow(skill)) {
        for (const core::Uuid& id : core::called_skill_ids(*flow)) {
            OSTREL_TRY(found, lookup.find_called_skill(id));
            if (found.id != id) return fail(flow_error::CalleeMismatch{});
            if (is_mode_callee(skill, found)) return fail(flow_error::ModeCallee{});
            OSTREL_TRY_VOID(expand_one(found, lookup, chain, result, counter));
            // Stored after the recursion, which still reads found. A repeated call overwrites the
            // entry, so the map has one per id.
            result.insert_or_assign(id, std::move(found));
        }
    }
    // Lets a sibling call reach the same skill again: A may call B twice, though B may not call
    // itself.
    chain.pop_back();
    return {};
}

// Each name is looked up once, so with a to b and b to c, a becomes b and not c. A name without an
// entry stays.
void rename_in(std::vector<core::FlowStep>& steps, const SlotRenames& renames) {
    const auto rename = [&](std::string& slot) {
        if (auto it = renames.find(slot); it != renames.end()) slot = it->second;
    };
    for (core::FlowStep& step : steps) {
        if (auto* app = std::get_if<core::flow_step::TargetApp>(&step))
            rename(app->slot);
        else if (auto* device = std::get_if<core::flow_step::TargetDevice>(&step))
            rename(device->slot);
        else if (auto* files = std::get_if<core::flow_step::EachFile>(&step))
            rename(files->slot);
        else if (auto* branch = std::get_if<core::flow_step::If>(&step)) {
            if (auto* input = std::get_if<core::condition::InputProvided>(&branch->condition))
                rename(input->slot);
            rename_in(branch->then_steps, renames);
            rename_in(branch->else_steps, renames);
        }
    }
}

std::expected<core::Skill, FlowError> collect_plain(const core::Skill& skill, SkillLookup& lookup) {
    // Has to come before flattening, which keeps no chain of its own and relies on cycles being
    // refused here. It also checks a skill that is returned unchanged for having no flow.
    OSTREL_TRY(callable, expand_skill_calls(skill, lookup));
    const core::Flow* flow = detail::single_compose_flow(skill);
    if (!flow) return skill;

    // Starts with the caller's slots under their own ids; flattening appends those of the callees.
    std::vector<core::TargetSlot> targets = flow->targets;
    OSTREL_TRY(steps, flatten_flow_steps(flow->steps, callable, targets));
    core::Skill copy = skill;
    copy.actions = {core::Action(core::action::Compose{core::Flow{std::move(targets), std::move(steps)}})};
    // Inlining gives the copy steps and slots that the check of the original did not cover.
    OSTREL_TRY_VOID(core::validate_skill(copy));
    return copy;
}

}  // namespace

namespace detail {

FlowResult run_call_step(FlowRunState& state, const core::flow_step::Call& step, const BoundTargets& bound) {
    auto it = state.callable.find(step.skill_id);
    if (it == state.callable.end()) return fail(flow_error::CalledSkillMissing{});
    const core::Skill& callee = it->second;
    // With the pre-check's result for this step at hand, the callee is not checked a second time.
    if (const CheckedSkill* reached = state.checked ? state.checked->reached_by(step) : nullptr)
        return run_flow_action(state, callee, *reached);
    // Steps run without the run's pre-check (a step on its own) check the callee here.
    std::uint64_t counter = 0;
    CheckedSkill checked;
    OSTREL_TRY_VOID(precheck_flow(callee, call_run_targets(callee, bound), state.callable,
                                  state.context.platform, counter, checked));
    return run_flow_action(state, callee, checked);
}

}  // namespace detail

std::expected<CallableSkills, FlowError> expand_skill_calls(const core::Skill& skill, SkillLookup& lookup) {
    std::vector<core::Uuid> chain;
    CallableSkills result;
    std::uint64_t counter = 0;
    OSTREL_TRY_VOID(expand_one(skill, lookup, chain, result, counter));
    return result;
}

std::expected<core::Skill, FlowError> collect_shared_skills(const core::Skill& skill, SkillLookup& lookup) {
    if (skill.off_actions.empty()) return collect_plain(skill, lookup);

    // Each side is collected as a skill of its own, since collect_plain rebuilds actions alone.
    // Both parts have empty off_actions, so the recursion goes one level deep.
    core::Skill on_part = skill;
    on_part.off_actions.clear();
    core::Skill off_part = skill;
    off_part.actions = skill.off_actions;
    off_part.off_actions.clear();

    OSTREL_TRY(on, collect_shared_skills(on_part, lookup));
    OSTREL_TRY(off, collect_shared_skills(off_part, lookup));
    core::Skill result = std::move(on);
    result.off_actions = std::move(off.actions);
    OSTREL_TRY_VOID(core::validate_skill(result));
    return result;
}

// Replaces each call in place by the callee's steps, keeping the order. targets is read and
// extended; callable has to be free of cycles, as expand_skill_calls returns it.
std::expected<std::vector<core::FlowStep>, FlowError> flatten_flow_steps(
    std::span<const core::FlowStep> steps, const CallableSkills& callable,
    std::vector<core::TargetSlot>& targets) {
    std::vector<core::FlowStep> out;
    for (const core::FlowStep& step : steps) {
        if (const auto* branch = std::get_if<core::flow_step::If>(&step)) {
            OSTREL_TRY(then_steps, flatten_flow_steps(branch->then_steps, callable, targets));
            OSTREL_TRY(else_steps, flatten_flow_steps(branch->else_steps, callable, targets));
            out.emplace_back(
                core::flow_step::If{branch->condition, std::move(then_steps), std::move(else_steps)});
        } else if (const auto* call = std::get_if<core::flow_step::Call>(&step)) {
            auto it = callable.find(call->skill_id);
            if (it == callable.end()) return fail(flow_error::SharedSkillMissing{});
            const core::Skill& callee = it->second;
            const core::Flow* flow = detail::single_compose_flow(callee);
            if (!flow) {
                for (const core::Action& action : callee.actions)
                    out.emplace_back(core::flow_step::Action{action, core::FailurePolicy::Stop});
                continue;
            }
            // A copy, because a later call may inline the same callee again.
            std::vector<core::FlowStep> copied = flow->steps;
            SlotRenames renames;
            for (const core::TargetSlot& slot : flow->targets) {
                core::TargetSlot renamed = slot;
                // The skill id keeps equal slot names of different skills apart. A second call to
                // the same skill gives the same id and shares the slot already added.
                renamed.id = fmt::format("{}-{}", core::to_string(call->skill_id), slot.id);
                const bool present =
                    std::any_of(targets.begin(), targets.end(),
                                [&](const core::TargetSlot& t) { return t.id == renamed.id; });
                // Needed even when the slot is present, as the fresh copy of the steps still has
                // the old names. It reads the id before the next line can move it away.
                renames.insert_or_assign(slot.id, renamed.id);
                if (!present) targets.push_back(std::move(renamed));
            }
            // Done before nested calls are inlined, so it touches this callee's steps alone;
            // nested slots are named after their own skill.
            rename_slot_references(copied, renames);
            OSTREL_TRY(flattened, flatten_flow_steps(copied, callable, targets));
            std::move(flattened.begin(), flattened.end(), std::back_inserter(out));
        } else {
            out.push_back(step);
        }
    }
    return out;
}

void rename_slot_references(std::vector<core::FlowStep>& steps, const SlotRenames& renames) {
    rename_in(steps, renames);
}

}  // namespace ostrel::engine
