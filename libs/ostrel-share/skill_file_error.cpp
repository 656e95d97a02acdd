#include "ostrel-share/skill_file_error.hpp"

#include <array>
#include <ostream>

#include "ostrel-share/texts.hpp"

namespace ostrel::share {
namespace {

constexpr std::array<std::string_view, 8> kKindNames{"NotASkillFile",  "FileTooLarge", "Damaged",
                                                     "ForeignContent", "NoSkill",      "NewerVersion",
                                                     "UnknownAction",  "Validation"};

std::string_view sentence(SkillFileErrorKind kind) {
    switch (kind) {
        case SkillFileErrorKind::NotASkillFile:
            return texts::kNotASkillFile.korean;
        case SkillFileErrorKind::FileTooLarge:
            return texts::kFileTooLarge.korean;
        case SkillFileErrorKind::Damaged:
            return texts::kDamaged.korean;
        case SkillFileErrorKind::ForeignContent:
            return texts::kForeignContent.korean;
        case SkillFileErrorKind::NoSkill:
            return texts::kNoSkill.korean;
        case SkillFileErrorKind::NewerVersion:
            return texts::kNewerVersion.korean;
        case SkillFileErrorKind::UnknownAction:
            return texts::kUnknownAction.korean;
        case SkillFileErrorKind::Validation:
            break;
    }
    return {};
}

}  // namespace

std::string format_skill_file_error(const SkillFileError& error) {
    if (const core::ValidationError* refused = error.validation_error())
        return core::validation_error_text(*refused);
    return std::string(sentence(error.kind()));
}

void PrintTo(const SkillFileError& error, std::ostream* os) {
    *os << kKindNames[static_cast<std::size_t>(error.kind())];
    if (error.validation_error()) *os << "(" << format_skill_file_error(error) << ")";
}

}  // namespace ostrel::share
