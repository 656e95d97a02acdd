// The program's command families: one line per feature. The lookup is built over all of them.
#include "commands/app.hpp"
#include "commands/app_keys.hpp"
#include "commands/apps.hpp"
#include "commands/bar.hpp"
#include "commands/brightness.hpp"
#include "commands/browser.hpp"
#include "commands/command_index.hpp"
#include "commands/deck.hpp"
#include "commands/devices.hpp"
#include "commands/files.hpp"
#include "commands/intents.hpp"
#include "commands/library.hpp"
#include "commands/packs.hpp"
#include "commands/pad.hpp"
#include "commands/pad_entry.hpp"
#include "commands/runs.hpp"
#include "commands/settings.hpp"
#include "commands/shelf.hpp"
#include "commands/starts.hpp"
#include "commands/surfaces.hpp"

namespace ostrel::desktop::commands {

// Each row pairs a family's name with the function that gives its commands; the functions are only
// stored here, not called. A new family needs its header above and a row below, or its commands
// are missing from whatever is built over this list.
std::span<const CommandFamily> program_command_families() {
    // Static, because the returned span only points at the table: a plain local array would be
    // gone on return. Being constexpr, it needs no setup at the first call.
    static constexpr CommandFamily kFamilies[] = {
        {"app", app_commands},
        {"settings", settings_commands},
        {"runs", runs_commands},
        {"pad", pad_commands},
        {"packs", packs_commands},
        {"intents", intent_commands},
        {"browser", browser_commands},
        {"library", library_commands},
        {"files", files_commands},
        {"starts", starts_commands},
        {"deck", deck_commands},
        {"devices", devices_commands},
        {"brightness", brightness_commands},
        {"apps", apps_commands},
        {"surfaces", surface_commands},
        {"bar", bar_commands},
        {"pad_entry", pad_entry_commands},
        {"app_keys", app_key_commands},
        {"shelf", shelf_commands},
    };
    return kFamilies;
}

}  // namespace ostrel::desktop::commands
