#include "commands/reply.hpp"

#include "commands/text_tables.hpp"

namespace ostrel::desktop::commands {

const TextRow* row_of_sentence(std::string_view sentence) {
    if (sentence.empty()) return nullptr;
    for (std::span<const TextRow> table : kTextTables)
        for (const TextRow& row : table)
            if (row.korean == sentence && row.korean.find('{') == std::string_view::npos) return &row;
    return nullptr;
}

// Through the value tree, as every rejection goes: its keys come out in ascending order. A sentence
// made without its row (a text constant handed over as it is) takes the key of the row it is the
// sentence of.
void reject_with(shell::CommandReply& reply, const UiError& error) {
    shell::RejectionText text;
    if (!error.key.empty()) {
        text = {error.key, text_args_json(error.args)};
    } else if (const TextRow* row = row_of_sentence(error.message)) {
        text.key = row->key;
    }
    reply.reject(core::json::to_json_value(error), std::move(text));
}

}  // namespace ostrel::desktop::commands
