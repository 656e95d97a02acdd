#pragma once
// The sentences the core library gives: a refused skill's, by validation error in the variant order
// of ValidationError. They are the wording of logs and of the errors that wrap a refusal; the desktop
// shows the person a sentence of its own for each case, so these have no key and no English twin.
// A "{index}" is the action's 0-based place, "{len}", "{count}" and "{limit}" the numbers the case
// carries.
#include <array>
#include <string_view>

namespace ostrel::core::texts {

inline constexpr std::array<std::string_view, 18> kValidationErrorTexts = {{
    /* InvalidSkillKind */
    "Skill은 단일 동작만 담을 수 있습니다. 여러 동작과 끄기 동작은 Mode로 만들어 주세요",
    /* InvalidFlow */ "묶음의 대상·동작·깊이·실행 한도를 확인해 주세요",
    /* UnsupportedVersion */ "이 버튼의 형식을 지원하지 않습니다",
    /* InvalidDocument */ "이 PC의 PDF 파일을 선택해 주세요",
    // The two texts below do not show their index.
    /* InvalidCaptureFolder */ "저장할 폴더를 이 PC에서 다시 골라 주세요",
    /* InvalidFileName */ "파일 이름에 쓸 수 없는 글자가 있습니다",
    /* MixedInputs */ "한 번에 받을 수 있는 재료는 한 가지입니다",
    /* EmptyName */ "skill name must not be empty",
    /* NameTooLong */ "skill name is too long ({len} characters, limit {limit})",
    /* NoActions */ "skill has no actions",
    /* TooManyActions */ "skill has too many actions ({count}, limit {limit})",
    /* UnsupportedUrlScheme */ "action {index} has an unsupported web address",
    /* UrlTooLong */ "action {index} has a web address that is too long ({len}, limit {limit})",
    /* ControlCharacter */ "action {index} contains a control character where text was expected",
    /* TextTooLong */ "action {index} has text that is too long ({len} characters, limit {limit})",
    /* EmptyHotkey */ "action {index} has an empty hotkey",
    /* UnconfiguredAction */ "action {index} has nothing chosen yet",
    /* EmptyIcon */ "icon reference is empty",
}};

}  // namespace ostrel::core::texts
