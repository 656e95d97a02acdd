#pragma once
// The sentences the program's own commands answer with, each spelled once. They go to the pages in
// Korean; the table at the end gives each its key and English twin (one is English already: the
// pages show it as it is).
#include <string_view>

#include "codecs/text_row.hpp"

namespace ostrel::desktop::texts {

// ---- The interface language ----
inline constexpr std::string_view kUnsupportedLanguage = "Unsupported language. Choose Korean or English.";

// ---- Settings ----
inline constexpr std::string_view kUnknownTheme = "알 수 없는 화면 모드입니다";
inline constexpr std::string_view kUnknownPage = "알 수 없는 페이지입니다";
inline constexpr std::string_view kNoDataFolder = "저장 위치를 찾지 못했습니다";
inline constexpr std::string_view kProgramNotFound = "KESTOVAN이 어디에 있는지 확인하지 못했습니다";

// ---- Skill files and the activity log ----
inline constexpr std::string_view kFileNotSaved = "파일을 저장하지 못했습니다";
inline constexpr std::string_view kFileNotOpened = "파일을 열지 못했습니다";

// The save road of the activity log writes its own words, in the interface language.
namespace activity_log {
struct Sentence {
    std::string_view korean;
    std::string_view english;
};
inline constexpr Sentence kDialogTitle{"사용 기록 저장", "Save activity log"};
inline constexpr std::string_view kDefaultFileName = "ostrel-events.json";
inline constexpr Sentence kSaved{"사용 기록을 저장했습니다", "Activity log saved"};
inline constexpr Sentence kCountUnit{"건", " entries"};  // after the count
inline constexpr Sentence kNotSaved{"사용 기록을 저장하지 못했습니다", "Could not save the activity log"};
// The English failure carries advice in place of the Korean error's message.
inline constexpr std::string_view kNotSavedAdvice =
    "Check the destination folder and available space, then try again.";
}  // namespace activity_log

// Both languages of every sentence above that goes to the pages, by key.
inline constexpr TextRow kCommandTextRows[] = {
    {"commands.unknown_theme", kUnknownTheme, "Unknown display mode."},
    {"commands.unknown_page", kUnknownPage, "Unknown page."},
    {"commands.no_data_folder", kNoDataFolder, "Could not find the save location."},
    {"commands.program_not_found", kProgramNotFound, "Could not locate KESTOVAN."},
    {"commands.file_not_saved", kFileNotSaved, "Could not save the file."},
    {"commands.file_not_opened", kFileNotOpened, "Could not open the file."},
};

}  // namespace ostrel::desktop::texts
