#pragma once
// One sentence of the program in both languages, by the key that names it for good. Native code sends
// the Korean; the build writes every library's rows out for the pages, which show the English by key.
// A slot ("{position}", "{name}") stands in both languages for the same value.
#include <cstddef>
#include <string_view>

namespace ostrel::core {

struct TextRow {
    std::string_view key;  // "library.sentence", never reused for another sentence
    std::string_view korean;
    std::string_view english;
    friend constexpr bool operator==(const TextRow&, const TextRow&) = default;
};

// The row of `table` whose Korean is `sentence`, found while compiling: a sentence its table does not
// hold does not compile. `refuse(row_of(texts::kTextRows, texts::kEmptyName))` hands over the row, so
// its key goes with the sentence.
template <std::size_t N>
consteval const TextRow& row_of(const TextRow (&table)[N], std::string_view sentence) {
    for (const TextRow& row : table)
        if (row.korean == sentence) return row;
    throw "the sentence is not in its table";
}

}  // namespace ostrel::core
