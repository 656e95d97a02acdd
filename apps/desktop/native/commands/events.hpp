#pragma once
// Every event the program sends its pages, with the form of its payload: the one list the pages'
// generated event names come from. Each name stays spelled once, beside the code that sends it; this
// table only gathers them.
#include <span>
#include <string>
#include <string_view>

#include "commands/typescript.hpp"

namespace ostrel::desktop::commands {

struct EventRow {
    std::string_view name;
    // The payload in the pages' types.
    std::string (*payload)(contract::TypeScriptTypes& types) = nullptr;
};

std::span<const EventRow> program_events();

}  // namespace ostrel::desktop::commands
