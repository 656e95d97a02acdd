#pragma once
// Filling the `{field}`s of a sentence of texts.hpp.
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "ostrel-engine/texts.hpp"

namespace ostrel::engine::detail {

enum class Language { Korean, English };

constexpr std::string_view in_language(const Sentence& sentence, Language language) {
    return language == Language::Korean ? sentence.korean : sentence.english;
}
constexpr std::string_view in_language(const core::TextRow& row, Language language) {
    return language == Language::Korean ? row.korean : row.english;
}

// The sentence with its fields filled from fmt::arg("field", value) arguments; arguments the sentence
// does not name are ignored. Every sentence of the tables is checked by the tests of its error.
template <class... Fields>
std::string fill_text(std::string_view sentence, const Fields&... fields) {
    if constexpr (sizeof...(Fields) == 0)
        return std::string(sentence);
    else
        return fmt::format(fmt::runtime(sentence), fields...);
}

}  // namespace ostrel::engine::detail
