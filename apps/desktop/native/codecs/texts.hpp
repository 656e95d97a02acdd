#pragma once
// The sentences of the UiError mappings, each spelled once. Native code sends the Korean sentence
// only; the pages hold the English twins in their message table and show them in the English UI.
#include <string_view>

namespace ostrel::desktop::texts {

// ---- Codes' messages ----
inline constexpr std::string_view kBusy = "다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요";
inline constexpr std::string_view kPadLayoutConflict =
    "다른 창에서 배치가 바뀌었습니다. 최신 배치에서 다시 시도하세요.";
inline constexpr std::string_view kPadFrameConflict =
    "다른 창에서 패드 크기가 바뀌었습니다. 다시 시도하세요.";

// ---- Fixed sentences ----
inline constexpr std::string_view kTaskFailed = "작업을 끝내지 못했습니다";
inline constexpr std::string_view kSkillNotFound = "찾을 수 없는 Skill입니다";

// ---- Storage failures the person cannot read the detail of ----
inline constexpr std::string_view kStorageUnavailable =
    "저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요";
inline constexpr std::string_view kStoredSkillUnreadable = "저장한 Skill을 읽을 수 없습니다";
inline constexpr std::string_view kNewerLibrary = "최신 KESTOVAN에서 만든 저장소입니다. 앱을 업데이트하세요";

// ---- A refused skill, by validation error (in the variant order of ValidationError) ----
// A "{position}" is the action's place, counted from 1; "{limit}" the rule's limit.
namespace validation {
inline constexpr std::string_view kInvalidSkillKind =
    "Skill에는 기능 하나를 넣으세요. 여러 기능은 Mode로 만들 수 있습니다";
inline constexpr std::string_view kInvalidFlow = "묶음의 대상·동작·실행 한도를 확인하세요";
inline constexpr std::string_view kUnsupportedVersion = "이 버튼의 형식을 지원하지 않습니다";
inline constexpr std::string_view kInvalidDocument = "이 PC에 있는 PDF 파일을 선택하세요";
inline constexpr std::string_view kInvalidCaptureFolder = "{position}번째 동작의 저장 폴더를 다시 선택하세요";
inline constexpr std::string_view kInvalidFileName = "{position}번째 동작의 파일 이름을 다시 정하세요";
inline constexpr std::string_view kMixedInputs = "한 버튼이 받을 수 있는 재료는 한 가지입니다";
inline constexpr std::string_view kEmptyName = "이름을 입력하세요";
inline constexpr std::string_view kNameTooLong = "이름은 {limit}자까지 쓸 수 있습니다";
inline constexpr std::string_view kNoActions = "동작을 하나 이상 추가하세요";
inline constexpr std::string_view kTooManyActions = "동작은 {limit}개까지 추가할 수 있습니다";
inline constexpr std::string_view kUnsupportedUrlScheme = "{position}번째 동작의 웹 주소를 확인해 주세요";
inline constexpr std::string_view kUrlTooLong = "{position}번째 동작의 웹 주소가 너무 깁니다";
inline constexpr std::string_view kControlCharacter = "{position}번째 동작에 사용할 수 없는 문자가 있습니다";
inline constexpr std::string_view kTextTooLong = "{position}번째 동작의 글자가 너무 깁니다";
// An empty hotkey and an action with nothing chosen read the same to the person.
inline constexpr std::string_view kNotFilledIn = "{position}번째 동작을 아직 채우지 않았습니다";
inline constexpr std::string_view kEmptyIcon = "아이콘을 선택하세요";
}  // namespace validation

}  // namespace ostrel::desktop::texts
