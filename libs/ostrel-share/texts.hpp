#pragma once
// The sentences of a refused skill file, Korean beside English, each spelled once. The native side
// always sends the Korean one; the table at the end gives the pages each one's key and English.
#include <string_view>

#include "ostrel-core/text/text_row.hpp"

namespace ostrel::share::texts {

struct Sentence {
    std::string_view korean;
    std::string_view english;
};

inline constexpr Sentence kNotASkillFile{"이 파일은 KESTOVAN Skill 파일이 아닙니다",
                                         "This file is not a KESTOVAN skill file."};
inline constexpr Sentence kFileTooLarge{"파일이 너무 큽니다", "The file is too large."};
inline constexpr Sentence kDamaged{"Skill 파일이 손상되었습니다", "The skill file is damaged."};
inline constexpr Sentence kForeignContent{"이 파일에는 Skill이 아닌 내용이 들어 있습니다",
                                          "This file holds something that is not a skill."};
inline constexpr Sentence kNoSkill{"이 파일에 Skill이 없습니다", "This file holds no skill."};
inline constexpr Sentence kNewerVersion{"이 Skill은 이 버전의 KESTOVAN으로 열 수 없습니다",
                                        "This version of KESTOVAN cannot open this skill."};
inline constexpr Sentence kUnknownAction{"이 Skill에는 KESTOVAN이 모르는 동작이 들어 있습니다",
                                         "This skill holds an action KESTOVAN does not know."};

// Both languages of every sentence above, by key.
inline constexpr core::TextRow kTextRows[] = {
    {"share.not_a_skill_file", kNotASkillFile.korean, kNotASkillFile.english},
    {"share.file_too_large", kFileTooLarge.korean, kFileTooLarge.english},
    {"share.damaged", kDamaged.korean, kDamaged.english},
    {"share.foreign_content", kForeignContent.korean, kForeignContent.english},
    {"share.no_skill", kNoSkill.korean, kNoSkill.english},
    {"share.newer_version", kNewerVersion.korean, kNewerVersion.english},
    {"share.unknown_action", kUnknownAction.korean, kUnknownAction.english},
};

}  // namespace ostrel::share::texts
