#pragma once
// The sentences of the UiError mappings, each spelled once. Native code sends the Korean sentence
// only; the table at the end gives each its key and English twin, which the pages show in English.
#include <string_view>

#include "codecs/text_row.hpp"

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

// Both languages of every sentence above that goes to the pages, by key.
inline constexpr TextRow kTextRows[] = {
    {"codecs.busy", kBusy, "Another operation is in progress. Try again when it finishes."},
    {"codecs.pad_layout_conflict", kPadLayoutConflict,
     "The layout changed in another window. Try again with the latest layout."},
    {"codecs.pad_frame_conflict", kPadFrameConflict, "The pad size changed in another window. Try again."},
    {"codecs.task_failed", kTaskFailed, "Could not finish the operation."},
    {"codecs.skill_not_found", kSkillNotFound, "This button could not be found."},
    {"codecs.storage_unavailable", kStorageUnavailable,
     "Storage is unavailable. Check the save location and free space."},
    {"codecs.stored_skill_unreadable", kStoredSkillUnreadable, "Could not read the saved button."},
    {"codecs.newer_library", kNewerLibrary,
     "This library was created by a newer KESTOVAN version. Update the app."},
    {"validation.invalid_skill_kind", validation::kInvalidSkillKind,
     "A button can contain one function. Use a mode to combine functions."},
    {"validation.invalid_flow", validation::kInvalidFlow,
     "Check the targets, actions and run limits of the combined actions."},
    {"validation.unsupported_version", validation::kUnsupportedVersion,
     "This button's format is not supported."},
    {"validation.invalid_document", validation::kInvalidDocument, "Choose a PDF file on this PC."},
    {"validation.mixed_inputs", validation::kMixedInputs, "A button can take only one kind of input."},
    {"validation.empty_name", validation::kEmptyName, "Enter a name."},
    {"validation.no_actions", validation::kNoActions, "Add at least one action."},
    {"validation.empty_icon", validation::kEmptyIcon, "Choose an icon."},
    {"validation.name_too_long", validation::kNameTooLong, "Names can contain up to {limit} characters."},
    {"validation.too_many_actions", validation::kTooManyActions, "You can add up to {limit} actions."},
    {"validation.unsupported_url_scheme", validation::kUnsupportedUrlScheme,
     "Check the web address in action {position}."},
    {"validation.url_too_long", validation::kUrlTooLong, "The web address in action {position} is too long."},
    {"validation.control_character", validation::kControlCharacter,
     "Action {position} contains an unsupported character."},
    {"validation.text_too_long", validation::kTextTooLong, "The text in action {position} is too long."},
    {"validation.not_filled_in", validation::kNotFilledIn, "Action {position} is not configured yet."},
    {"validation.invalid_capture_folder", validation::kInvalidCaptureFolder,
     "Choose the save folder for action {position} again."},
    {"validation.invalid_file_name", validation::kInvalidFileName,
     "Choose a different file name for action {position}."},
};

}  // namespace ostrel::desktop::texts
