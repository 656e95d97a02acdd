#pragma once
// Why a skill file could not be written or read. The display text is the Korean sentence the person
// reads; a refused skill shows its validation error's own text.
#include <cstdint>
#include <expected>
#include <iosfwd>
#include <optional>
#include <string>

#include "ostrel-core/validation/validation_error.hpp"

namespace ostrel::share {

// The variants in their declaration order.
enum class SkillFileErrorKind : std::uint8_t {
    NotASkillFile,   // empty, or no zip archive this reader can open
    FileTooLarge,    // the file or an entry is above its limit
    Damaged,         // an entry cannot be read to its end, or the JSON is not UTF-8 or cannot be written
    ForeignContent,  // too many entries, an unexpected or repeated name, or calls into other skills
    NoSkill,         // no skill.json, or an entry the archive lists cannot be found
    NewerVersion,    // a schema version outside 1 to 9
    UnknownAction,   // skill.json is no readable skill document
    Validation,      // the skill breaks a rule of the skill model
};

class SkillFileError {
public:
    explicit SkillFileError(SkillFileErrorKind kind) : kind_(kind) {}
    static SkillFileError validation(core::ValidationError error) {
        SkillFileError e{SkillFileErrorKind::Validation};
        e.validation_ = std::move(error);
        return e;
    }

    SkillFileErrorKind kind() const { return kind_; }
    const core::ValidationError* validation_error() const { return validation_ ? &*validation_ : nullptr; }

    friend bool operator==(const SkillFileError&, const SkillFileError&) = default;

private:
    SkillFileErrorKind kind_;
    std::optional<core::ValidationError> validation_;
};

template <class T>
using SkillFileResult = std::expected<T, SkillFileError>;

// The display text: the variant's Korean sentence, or the validation error's own text.
std::string format_skill_file_error(const SkillFileError& error);

// "FileTooLarge", "Validation(…)": for test output.
void PrintTo(const SkillFileError& error, std::ostream* os);

}  // namespace ostrel::share
