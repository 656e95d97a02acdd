#pragma once
// Shared by the flow runner's modules: the fixed texts of flow runs and the step rules.
#include <string_view>

#include "ostrel-engine/flow.hpp"

namespace ostrel::engine::flow_text {
inline constexpr std::string_view kCancelled = "실행을 중단했습니다. 이미 실행한 동작은 유지됩니다";
inline constexpr std::string_view kTimeLimit = "실행 개수 또는 시간을 초과해 중단했습니다";
inline constexpr std::string_view kCountLimit = "실행 개수가 500개를 넘어 중단했습니다";
inline constexpr std::string_view kTooManyActions = "실행 동작이 500개를 넘습니다";
inline constexpr std::string_view kUnknownTarget = "이 Skill이 받는 대상이 아닙니다";
inline constexpr std::string_view kChooseDevice = "기기 대상을 선택하세요";
inline constexpr std::string_view kChooseFile = "파일을 선택하세요";
inline constexpr std::string_view kChooseApp = "앱 대상을 선택하세요";
inline constexpr std::string_view kCalledSkillMissing = "호출할 Skill을 찾지 못했습니다";
inline constexpr std::string_view kStateUnreadable = "현재 상태를 읽지 못해 이 항목을 바꾸지 않았습니다.";
inline constexpr std::string_view kAlreadyRunning = "이미 실행 중인 프로그램입니다.";
inline constexpr std::string_view kAlreadySet = "이미 저장한 값과 같습니다.";
inline constexpr std::string_view kDeviceUnchanged = "기기 설정을 바꾸지 않았습니다";
inline constexpr std::string_view kActionUnfinished = "동작을 마치지 못해 다음 단계를 멈췄습니다";
inline constexpr std::string_view kDuplicateUnknown = "현재 탭의 중복 여부를 확인하지 못했습니다";
inline constexpr std::string_view kBadNewFileName = "만들어질 파일 이름을 확인하세요";
inline constexpr std::string_view kWaitCancelled = "기다리기를 중단했습니다";
inline constexpr std::string_view kRememberFailed = "설정을 기억하지 못했습니다";
inline constexpr std::string_view kRestoreFailed = "일부 설정을 복원하지 못했습니다";
inline constexpr std::string_view kBranchAbnormal = "동시 실행을 마치지 못했습니다";
inline constexpr std::string_view kParallelFailed = "동시에 실행한 동작을 마치지 못했습니다";
inline constexpr std::string_view kCallCycle = "다른 Skill 호출이 순환하거나 너무 깊습니다";
inline constexpr std::string_view kExpandedTooMany = "호출을 펼친 동작이 500개를 넘습니다";
inline constexpr std::string_view kModeCallee = "Mode 안에는 단일 기능 Skill만 넣을 수 있습니다";
inline constexpr std::string_view kCalleeMismatch = "호출할 Skill을 확인하세요";
inline constexpr std::string_view kSharedSkillMissing = "공유할 Skill을 찾지 못했습니다";
}  // namespace ostrel::engine::flow_text

namespace ostrel::engine::detail {

inline std::unexpected<std::string> fail(std::string_view text) { return std::unexpected(std::string(text)); }

// The flow of a skill that consists of exactly one `compose` action, or none.
const core::Flow* single_compose_flow(const core::Skill& skill);

// `check_run_limits`, then one more executed action; the 501st fails.
FlowResult count_executed(FlowRunState& state);

// How deep calls may nest below the starting skill, counted in skills on the chain.
inline constexpr std::size_t kMaxCallChain = 3;

// The step rules other than the action step.
FlowResult run_if_step(FlowRunState& state, const core::flow_step::If& step, const BoundTargets& bound);
FlowResult run_target_app_step(FlowRunState& state, const core::flow_step::TargetApp& step,
                               const BoundTargets& bound);
FlowResult run_target_device_step(FlowRunState& state, const core::flow_step::TargetDevice& step,
                                  const BoundTargets& bound);
FlowResult run_each_tab_step(FlowRunState& state, const core::flow_step::EachTab& step);
FlowResult run_each_file_step(FlowRunState& state, const core::flow_step::EachFile& step,
                              const BoundTargets& bound);
FlowResult run_wait_step(FlowRunState& state, const core::flow_step::Wait& step);
FlowResult run_remember_step(FlowRunState& state, const core::flow_step::Remember& step);
FlowResult run_restore_step(FlowRunState& state, const core::flow_step::Restore& step);
FlowResult run_parallel_step(FlowRunState& state, const core::flow_step::Parallel& step);
FlowResult run_call_step(FlowRunState& state, const core::flow_step::Call& step, const BoundTargets& bound);

// The run targets a call step hands the called skill: the caller's values for the callee's slot ids.
RunTargets call_run_targets(const core::Skill& callee, const BoundTargets& caller_bound);

// The set_device action a target_device step makes for a device.
core::SetDevice target_device_change(const core::TargetDeviceOperation& operation,
                                     const std::string& device_id);

}  // namespace ostrel::engine::detail
