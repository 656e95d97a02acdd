#pragma once
// The sentences of the browser features, each spelled once. Native code sends the Korean sentence
// only; the pages hold the English twins.
#include <string_view>

namespace ostrel::desktop::browser::texts {

// A link command's result when its links could not be put on the clipboard.
inline constexpr std::string_view kLinkCopyFailed = "링크를 복사하지 못했습니다. 다시 실행하세요";

// ---- Link stashing ----
inline constexpr std::string_view kOnlyWebAddresses = "웹 주소만 담을 수 있습니다.";
inline constexpr std::string_view kLinkBundleNotFound = "링크 묶음을 찾지 못했습니다.";
// "{}" is the most links a set holds; the pages show this sentence in both languages.
inline constexpr std::string_view kLinkBundleFull = "한 묶음에는 링크를 {}개까지 담을 수 있습니다.";

// ---- Tab stashes ----
inline constexpr std::string_view kStashNotFound = "보관한 묶음을 찾지 못했습니다";

// ---- The companion extension ----
inline constexpr std::string_view kCompanionFilesMissing =
    "확장 파일을 찾지 못했습니다. 최신 설치 파일로 다시 설치하세요";

}  // namespace ostrel::desktop::browser::texts
