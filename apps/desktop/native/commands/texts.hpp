#pragma once
// The sentences the program's own commands answer with, each spelled once. They go to the pages in
// Korean; the pages hold the English twins (one is English already: the pages show it as it is).
#include <string_view>

namespace ostrel::desktop::texts {

// ---- The interface language ----
inline constexpr std::string_view kUnsupportedLanguage = "Unsupported language. Choose Korean or English.";

// ---- Settings ----
inline constexpr std::string_view kUnknownTheme = "알 수 없는 화면 모드입니다";
inline constexpr std::string_view kUnknownPage = "알 수 없는 페이지입니다";
inline constexpr std::string_view kNoDataFolder = "저장 위치를 찾지 못했습니다";
inline constexpr std::string_view kProgramNotFound = "KESTOVAN이 어디에 있는지 확인하지 못했습니다";

}  // namespace ostrel::desktop::texts
