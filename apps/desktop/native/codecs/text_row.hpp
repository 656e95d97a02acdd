#pragma once
// The desktop libraries' text tables are rows of the one shape every library uses.
#include "ostrel-core/text/text_row.hpp"

namespace ostrel::desktop {

using core::TextRow;

}  // namespace ostrel::desktop
