#include "ostrel-core/validation/validation_error.hpp"

#include <fmt/format.h>

#include <iterator>
#include <ostream>

#include "ostrel-core/support/overloaded.hpp"

namespace ostrel::core {

void format_validation_error(const ValidationError& error, std::string& out) {
    namespace ve = validation_error;
    auto sink = std::back_inserter(out);
    std::visit(
        Overloaded{
            [&](const ve::InvalidSkillKind&) {
                out += "Skill은 단일 동작만 담을 수 있습니다. 여러 동작과 끄기 동작은 Mode로 만들어 주세요";
            },
            [&](const ve::InvalidFlow&) { out += "묶음의 대상·동작·깊이·실행 한도를 확인해 주세요"; },
            [&](const ve::UnsupportedVersion&) { out += "이 버튼의 형식을 지원하지 않습니다"; },
            [&](const ve::InvalidDocument&) { out += "이 PC의 PDF 파일을 선택해 주세요"; },
            // The two texts below do not show their index.
            [&](const ve::InvalidCaptureFolder&) { out += "저장할 폴더를 이 PC에서 다시 골라 주세요"; },
            [&](const ve::InvalidFileName&) { out += "파일 이름에 쓸 수 없는 글자가 있습니다"; },
            [&](const ve::MixedInputs&) { out += "한 번에 받을 수 있는 재료는 한 가지입니다"; },
            [&](const ve::EmptyName&) { out += "skill name must not be empty"; },
            [&](const ve::NameTooLong& e) {
                fmt::format_to(sink, "skill name is too long ({} characters, limit {})", e.len, e.limit);
            },
            [&](const ve::NoActions&) { out += "skill has no actions"; },
            [&](const ve::TooManyActions& e) {
                fmt::format_to(sink, "skill has too many actions ({}, limit {})", e.count, e.limit);
            },
            [&](const ve::UnsupportedUrlScheme& e) {
                fmt::format_to(sink, "action {} has an unsupported web address", e.index);
            },
            [&](const ve::UrlTooLong& e) {
                fmt::format_to(sink, "action {} has a web address that is too long ({}, limit {})", e.index,
                               e.len, e.limit);
            },
            [&](const ve::ControlCharacter& e) {
                fmt::format_to(sink, "action {} contains a control character where text was expected",
                               e.index);
            },
            [&](const ve::TextTooLong& e) {
                fmt::format_to(sink, "action {} has text that is too long ({} characters, limit {})", e.index,
                               e.len, e.limit);
            },
            [&](const ve::EmptyHotkey& e) { fmt::format_to(sink, "action {} has an empty hotkey", e.index); },
            [&](const ve::UnconfiguredAction& e) {
                fmt::format_to(sink, "action {} has nothing chosen yet", e.index);
            },
            [&](const ve::EmptyIcon&) { out += "icon reference is empty"; },
        },
        error);
}

std::string validation_error_text(const ValidationError& error) {
    std::string text;
    format_validation_error(error, text);
    return text;
}

void validation_error::PrintTo(const ValidationError& error, std::ostream* os) {
    *os << "ValidationError #" << error.index() << " \"" << validation_error_text(error) << '"';
}

void validation_error::PrintTo(const ValidationResult& result, std::ostream* os) {
    if (result)
        *os << "valid";
    else
        PrintTo(result.error(), os);
}

}  // namespace ostrel::core
