#pragma once
// Every table of texts the program sends the pages, in a fixed order: the one list the pages' text map
// is written from and a rejection's key is found in. The execution errors' row of the `Platform` kind
// is empty: that kind shows the platform error's own text.
#include <span>
#include <string_view>

#include "app/texts.hpp"
#include "browser/texts.hpp"
#include "codecs/texts.hpp"
#include "commands/texts.hpp"
#include "devices/texts.hpp"
#include "library/texts.hpp"
#include "ostrel-engine/texts.hpp"
#include "ostrel-share/texts.hpp"
#include "ostrel-storage/texts.hpp"
#include "pad/texts.hpp"
#include "runs/start_texts.hpp"
#include "runs/texts.hpp"

namespace ostrel::desktop::commands {

inline constexpr std::span<const TextRow> kTextTables[] = {
    texts::kTextRows,
    browser::texts::kTextRows,
    texts::kCommandTextRows,
    library::texts::kTextRows,
    pad::texts::kTextRows,
    runs::texts::kTextRows,
    runs::start_texts::kTextRows,
    app_texts::kTextRows,
    devices::text::kTextRows,
    engine::kExecutionErrorTexts,
    engine::kFlowTextRows,
    storage::texts::kTextRows,
    share::texts::kTextRows,
};

// The row whose sentence, without slots, is `sentence`; none when no row has it (a filled sentence, one
// of no table). Rows' Korean texts are unique: the build refuses a table that repeats one.
const TextRow* row_of_sentence(std::string_view sentence);

}  // namespace ostrel::desktop::commands
