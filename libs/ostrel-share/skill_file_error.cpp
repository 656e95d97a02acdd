/*
 * Builds the errors of the skill file code and turns them into text. The index of the variant's
 * held alternative picks both the test name and the Korean sentence, so the two tables and the
 * enum must keep the variant's order. A validation refusal goes round the sentence table and takes
 * its text from the error it carries.
 */
#include "ostrel-share/skill_file_error.hpp"

#include <array>
#include <ostream>
#include <string_view>

#include "ostrel-core/support/unreachable.hpp"
#include "ostrel-share/texts.hpp"

namespace ostrel::share {
namespace {

// The tables take their length from the variant. A missing last entry still compiles and leaves an
// empty name or a null sentence.
constexpr std::size_t kKinds = std::variant_size_v<SkillFileError::Variant>;

constexpr std::array<std::string_view, kKinds> kKindNames{"NotASkillFile",  "FileTooLarge", "Damaged",
                                                          "ForeignContent", "NoSkill",      "NewerVersion",
                                                          "UnknownAction",  "Validation"};

// Each kind's sentence by variant index; a validation refusal shows its own text instead.
constexpr std::array<const texts::Sentence*, kKinds> kSentences{
    &texts::kNotASkillFile, &texts::kFileTooLarge, &texts::kDamaged,       &texts::kForeignContent,
    &texts::kNoSkill,       &texts::kNewerVersion, &texts::kUnknownAction, nullptr};

}  // namespace

// Turns the runtime kind into a compile-time index: FileTooLarge is 1, so alternative 1 is built.
SkillFileError::SkillFileError(SkillFileErrorKind kind)
    : ErrorVariant(core::with_index<kKinds>(static_cast<std::size_t>(kind), [](auto index) -> Variant {
          using Alternative = std::variant_alternative_t<decltype(index)::value, Variant>;
          if constexpr (std::is_empty_v<Alternative>)
              return Alternative{};
          else
              OSTREL_UNREACHABLE("a validation refusal is made with the error it reports");
      })) {}

const core::ValidationError* SkillFileError::validation_error() const {
    const auto* refused = std::get_if<skill_file_error::Validation>(&value);
    return refused ? &refused->error : nullptr;
}

std::string SkillFileError::display() const {
    if (const core::ValidationError* refused = validation_error())
        return core::validation_error_text(*refused);
    // Validation has returned above, so its null entry is not dereferenced.
    return std::string(kSentences[value.index()]->korean);
}

std::string format_skill_file_error(const SkillFileError& error) { return error.display(); }

void PrintTo(const SkillFileError& error, std::ostream* os) {
    *os << kKindNames[error.value.index()];
    if (error.validation_error()) *os << "(" << error.display() << ")";
}

}  // namespace ostrel::share
