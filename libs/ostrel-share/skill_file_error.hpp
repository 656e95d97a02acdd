#pragma once
// Why a skill file could not be written or read. The display text is the Korean sentence the person
// reads; a refused skill shows its validation error's own text.
#include <cstdint>
#include <expected>
#include <iosfwd>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "ostrel-core/support/error_variant.hpp"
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

namespace skill_file_error {
struct NotASkillFile {
    bool operator==(const NotASkillFile&) const = default;
};
struct FileTooLarge {
    bool operator==(const FileTooLarge&) const = default;
};
struct Damaged {
    bool operator==(const Damaged&) const = default;
};
struct ForeignContent {
    bool operator==(const ForeignContent&) const = default;
};
struct NoSkill {
    bool operator==(const NoSkill&) const = default;
};
struct NewerVersion {
    bool operator==(const NewerVersion&) const = default;
};
struct UnknownAction {
    bool operator==(const UnknownAction&) const = default;
};
struct Validation {
    core::ValidationError error;
    bool operator==(const Validation&) const = default;
};
}  // namespace skill_file_error

struct SkillFileError
    : core::ErrorVariant<SkillFileErrorKind, skill_file_error::NotASkillFile, skill_file_error::FileTooLarge,
                         skill_file_error::Damaged, skill_file_error::ForeignContent,
                         skill_file_error::NoSkill, skill_file_error::NewerVersion,
                         skill_file_error::UnknownAction, skill_file_error::Validation> {
    using ErrorVariant::ErrorVariant;
    // A kind that carries nothing: every kind but `Validation`, which needs the refusal it reports.
    explicit SkillFileError(SkillFileErrorKind kind);
    static SkillFileError validation(core::ValidationError error) {
        return skill_file_error::Validation{std::move(error)};
    }

    // The refusal of a `Validation` error; none for the other kinds.
    const core::ValidationError* validation_error() const;

    // The variant's Korean sentence, or the validation error's own text.
    std::string display() const;
};

template <class T>
using SkillFileResult = std::expected<T, SkillFileError>;

// The display text, as `SkillFileError::display` gives it.
std::string format_skill_file_error(const SkillFileError& error);

// "FileTooLarge", "Validation(…)": for test output.
void PrintTo(const SkillFileError& error, std::ostream* os);

}  // namespace ostrel::share
