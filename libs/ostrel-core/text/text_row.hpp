#pragma once
// One sentence of the program in both languages, by the key that names it for good. Native code sends
// the Korean; the build writes every library's rows out for the pages, which show the English by key.
// A slot ("{position}", "{name}") stands in both languages for the same value.
#include <string_view>

namespace ostrel::core {

struct TextRow {
    std::string_view key;  // "library.sentence", never reused for another sentence
    std::string_view korean;
    std::string_view english;
    friend constexpr bool operator==(const TextRow&, const TextRow&) = default;
};

}  // namespace ostrel::core
