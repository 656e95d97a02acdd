#pragma once
// Every sentence the bridge sends the extension, in one place: the sentence of each case of its error
// (bridge_error.hpp), which the error reply carries. A `{limit}` is filled from the case's member of
// that name. The extension shows the Korean as it comes.
#include <string_view>

namespace ostrel::bridge::texts {

inline constexpr std::string_view kMissingDatabase = "KESTOVAN을 먼저 한 번 실행해 주세요";
inline constexpr std::string_view kOpenFailed = "KESTOVAN 저장소를 열지 못했습니다";
inline constexpr std::string_view kMalformed = "알 수 없는 요청입니다";
inline constexpr std::string_view kTooLarge = "보낸 내용이 너무 큽니다";
inline constexpr std::string_view kReplyTooLarge = "받을 탭 정보가 너무 큽니다";
inline constexpr std::string_view kBrowserFailure =
    "브라우저 작업을 안전하게 처리하지 못했습니다. 탭을 닫기 전이라면 그대로 두었습니다";
inline constexpr std::string_view kTooManyTabs = "탭이 너무 많습니다 (최대 {limit}개)";
inline constexpr std::string_view kNoTabsToSave = "저장할 수 있는 탭이 없습니다";
inline constexpr std::string_view kSaveFailed = "저장하지 못했습니다";
inline constexpr std::string_view kListFailed = "목록을 읽지 못했습니다";
inline constexpr std::string_view kDeleteFailed = "지우지 못했습니다";

}  // namespace ostrel::bridge::texts
