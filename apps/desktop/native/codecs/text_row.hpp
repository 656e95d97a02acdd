#pragma once
// The desktop libraries' text tables are rows of the one shape every library uses.
#include <string_view>

#include "ostrel-core/text/text_row.hpp"

namespace ostrel::desktop {

using core::row_of;
using core::TextRow;

// A row's text in the interface language, for what the program shows or answers in it itself.
constexpr std::string_view in_language(const TextRow& row, bool english) {
    return english ? row.english : row.korean;
}

}  // namespace ostrel::desktop
