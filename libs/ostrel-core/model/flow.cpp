/*
 * Collects skill ids or actions from a flow by walking its step tree depth first. Each public
 * query starts with an empty list and hands it to a recursive helper, which appends to it, so
 * results come out in step order without merging lists.
 */
#include "ostrel-core/model/flow.hpp"

#include <span>

namespace ostrel::core {
namespace {

// Only collects ids and never looks up the called skill, so a skill that calls itself cannot make
// this loop.
void collect_called(std::span<const FlowStep> steps, std::vector<Uuid>& out) {
    for (const FlowStep& step : steps) {
        if (const auto* call = std::get_if<flow_step::Call>(&step)) {
            out.push_back(call->skill_id);
        } else if (const auto* branch = std::get_if<flow_step::If>(&step)) {
            collect_called(branch->then_steps, out);
            collect_called(branch->else_steps, out);
        }
    }
}

void collect_actions(std::span<const FlowStep> steps,
                     std::vector<std::reference_wrapper<const Action>>& out) {
    // The elements are reached by reference; a copied step would leave the collected references
    // dangling.
    for (const FlowStep& step : steps) {
        if (const auto* one = std::get_if<flow_step::Action>(&step)) {
            out.emplace_back(one->action);
        } else if (const auto* parallel = std::get_if<flow_step::Parallel>(&step)) {
            for (const Action& action : parallel->actions) out.emplace_back(action);
        } else if (const auto* branch = std::get_if<flow_step::If>(&step)) {
            // Then before else fixes the order of the result. Recursion goes as deep as the `if`
            // steps are nested.
            collect_actions(branch->then_steps, out);
            collect_actions(branch->else_steps, out);
        }
    }
}

}  // namespace

std::vector<Uuid> called_skill_ids(const Flow& flow) {
    std::vector<Uuid> ids;
    collect_called(flow.steps, ids);
    return ids;
}

std::vector<std::reference_wrapper<const Action>> embedded_actions(const Flow& flow) {
    std::vector<std::reference_wrapper<const Action>> actions;
    collect_actions(flow.steps, actions);
    return actions;
}

}  // namespace ostrel::core
