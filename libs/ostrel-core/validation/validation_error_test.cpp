/*
 * Pins the sentence of every validation error and the match between the kind enum and the
 * variant's order. Both tests walk a table, and compile-time or run-time counts tie the tables and
 * the enum to the number of variant cases.
 */
#include <gtest/gtest.h>

#include "ostrel-core/validation/validation_error.hpp"

namespace ostrel::core {
namespace {

namespace ve = validation_error;

TEST(ValidationError, DisplayTexts) {
    struct Case {
        ValidationError error;
        std::string text;
    };
    // The numbers differ within a row, so swapped fields would show: {2, 2049, 2048} must come out
    // as index, length and limit. The row with 18446744073709551615 uses the largest 64-bit value
    // to show that an index is not narrowed or made signed. Some cases carry an index that their
    // sentence leaves out, such as InvalidCaptureFolder{7}.
    const Case cases[] = {
        {ve::InvalidSkillKind{},
         "Skill은 단일 동작만 담을 수 있습니다. 여러 동작과 끄기 동작은 Mode로 만들어 주세요"},
        {ve::InvalidFlow{}, "묶음의 대상·동작·깊이·실행 한도를 확인해 주세요"},
        {ve::UnsupportedVersion{}, "이 버튼의 형식을 지원하지 않습니다"},
        {ve::InvalidDocument{}, "이 PC의 PDF 파일을 선택해 주세요"},
        {ve::InvalidCaptureFolder{7}, "저장할 폴더를 이 PC에서 다시 골라 주세요"},
        {ve::InvalidFileName{4}, "파일 이름에 쓸 수 없는 글자가 있습니다"},
        {ve::MixedInputs{}, "한 번에 받을 수 있는 재료는 한 가지입니다"},
        {ve::EmptyName{}, "skill name must not be empty"},
        {ve::NameTooLong{81, 80}, "skill name is too long (81 characters, limit 80)"},
        {ve::NoActions{}, "skill has no actions"},
        {ve::TooManyActions{33, 32}, "skill has too many actions (33, limit 32)"},
        {ve::UnsupportedUrlScheme{0}, "action 0 has an unsupported web address"},
        {ve::UrlTooLong{2, 2049, 2048}, "action 2 has a web address that is too long (2049, limit 2048)"},
        {ve::ControlCharacter{12}, "action 12 contains a control character where text was expected"},
        {ve::TextTooLong{3, 1001, 1000}, "action 3 has text that is too long (1001 characters, limit 1000)"},
        {ve::EmptyHotkey{1}, "action 1 has an empty hotkey"},
        {ve::UnconfiguredAction{18446744073709551615u}, "action 18446744073709551615 has nothing chosen yet"},
        {ve::EmptyIcon{}, "icon reference is empty"},
    };
    // A case added to the variant without a row here stops the build.
    static_assert(std::size(cases) == std::variant_size_v<ValidationError::Variant>);
    for (const auto& c : cases) {
        EXPECT_EQ(validation_error_text(c.error), c.text) << "case " << c.error.value.index();
        // Starts with text already in the string, to prove that formatting appends and does not
        // overwrite.
        std::string appended = "> ";
        format_validation_error(c.error, appended);
        EXPECT_EQ(appended, "> " + c.text);
    }
}

TEST(ValidationError, KindIsTheVariantIndex) {
    struct Case {
        ValidationError error;
        ValidationErrorKind kind;
    };
    const Case cases[] = {
        {ve::InvalidSkillKind{}, ValidationErrorKind::InvalidSkillKind},
        {ve::MixedInputs{}, ValidationErrorKind::MixedInputs},
        {ve::TooManyActions{2, 1}, ValidationErrorKind::TooManyActions},
        {ve::UnconfiguredAction{3}, ValidationErrorKind::UnconfiguredAction},
        {ve::EmptyIcon{}, ValidationErrorKind::EmptyIcon},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.kind(), c.kind) << c.error.display();
        // The enum value is compared with the raw index as well, since the two lists are written
        // separately and could drift apart.
        EXPECT_EQ(static_cast<std::size_t>(c.kind), c.error.value.index()) << c.error.display();
    }
    EXPECT_TRUE(ValidationError(ve::EmptyName{}).is<ve::EmptyName>());
    // EmptyIcon is the last enumerator, with value 17, so adding 1 gives the 18 cases of the
    // variant. Extending only one of the two lists breaks this.
    EXPECT_EQ(static_cast<std::size_t>(ValidationErrorKind::EmptyIcon) + 1,
              std::variant_size_v<ValidationError::Variant>);
}

}  // namespace
}  // namespace ostrel::core
