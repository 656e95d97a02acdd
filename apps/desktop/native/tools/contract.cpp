// Writes the contract between the program and its pages from the native tables, run by the build:
//
//     ostrel-contract OUT
//
// OUT/commands.txt        the command list (name, kind, failure, argument keys)
// OUT/lib/contract.ts     the records, unions and names the commands and events carry; the command
//                         names, each command's argument and reply types, a typed call and one
//                         wrapper per command; the event names with their payload types
// OUT/lib/builtin-texts.ts  the built-in packs' names and their buttons' names and descriptions, in
//                         Korean (the stored packs) and English (their English table); the pad
//                         controls' names; the names the platform gives devices that tell none
// OUT/lib/texts.ts        every sentence of the libraries' text tables, by key, in both languages;
//                         the engine's platform error texts by kind, its operation names and the
//                         names of the run inputs its sentences carry
//
// The pages' copies (apps/desktop/src/shared/generated, testdata/desktop/commands.txt) are committed; the
// build's contract check fails, showing the difference, while they differ from what this writes.
// Everything is written in a fixed order, so the same tables always give the same bytes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/texts.hpp"
#include "browser/texts.hpp"
#include "codecs/texts.hpp"
#include "codecs/ui_error.hpp"
#include "commands/command_index.hpp"
#include "commands/events.hpp"
#include "commands/text_tables.hpp"
#include "commands/texts.hpp"
#include "devices/texts.hpp"
#include "library/texts.hpp"
#include "ostrel-core/packs/pack_english.hpp"
#include "ostrel-core/packs/packs.hpp"
#include "ostrel-engine/platform_error.hpp"
#include "ostrel-engine/texts.hpp"
#include "ostrel-platform-windows/device_names.hpp"
#include "ostrel-share/texts.hpp"
#include "ostrel-storage/texts.hpp"
#include "pad/texts.hpp"
#include "runs/start_texts.hpp"
#include "runs/texts.hpp"

namespace {

using namespace ostrel::desktop;
namespace core = ostrel::core;
namespace engine = ostrel::engine;
using commands::CommandKind;
using commands::CommandRow;
using commands::FailureStyle;

constexpr std::string_view kBanner =
    "// Written by the build (ostrel-contract) from the program's command, record, event and text\n"
    "// tables. Do not edit: change the native table, rebuild, and copy the build's output here\n"
    "// (make contract).\n";

std::string_view kind_word(CommandKind kind) {
    switch (kind) {
        case CommandKind::MainThread:
            return "main";
        case CommandKind::Async:
            return "async";
        case CommandKind::Blocking:
            return "blocking";
    }
    return "?";
}

std::string_view failure_word(FailureStyle failure) {
    switch (failure) {
        case FailureStyle::UiError:
            return "ui";
        case FailureStyle::Never:
            return "none";
        case FailureStyle::Text:
            return "text";
    }
    return "?";
}

// get_pad_layout -> getPadLayout
std::string camel_case(std::string_view name) {
    std::string out;
    bool upper = false;
    for (char c : name) {
        if (c == '_') {
            upper = true;
        } else {
            out += upper ? static_cast<char>(c - 'a' + 'A') : c;
            upper = false;
        }
    }
    return out;
}

// A key that is not a plain identifier is quoted.
std::string property(std::string_view key) {
    const bool plain = !key.empty() && std::ranges::all_of(key, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    return plain ? std::string(key) : contract::quoted(key);
}

struct Command {
    const CommandRow* row;
    commands::CommandShape shape;
};

std::string arguments_type(const commands::CommandShape& shape) {
    if (shape.arguments.empty()) return "Record<string, never>";
    std::string out = "{";
    for (const auto& argument : shape.arguments)
        out += " " + property(argument.key) + (argument.required ? ": " : "?: ") + "Sent<" + argument.type +
               ">" + (argument.required ? "" : " | null") + ";";
    return out + " }";
}

std::string commands_txt(const std::vector<Command>& all) {
    std::string out = "# The program's " + std::to_string(all.size()) +
                      " commands, one a line: name, how it runs, how it fails, its argument keys in the\n"
                      "# order it reads them (\"?\" marks an optional one). Written by the build from the "
                      "command table.\n"
                      "#   main      synchronous, on the main thread, settled before the dispatcher returns\n"
                      "#   async     a task on the async runtime, nothing moved to the blocking pool\n"
                      "#   blocking  a task on the async runtime whose work runs on the blocking pool\n"
                      "#   ui        failures answer with a UiError; none: never fails with one; text: fails "
                      "with a plain text\n";
    for (const Command& command : all) {
        out += std::string(command.row->name) + " " + std::string(kind_word(command.row->kind)) + " " +
               std::string(failure_word(command.row->failure));
        for (const auto& key : command.row->arguments)
            out += " " + std::string(key.key) + (key.required ? "" : "?");
        out += "\n";
    }
    return out;
}

std::string records_ts(const contract::TypeScriptTypes& types) {
    std::string out(kBanner);
    out +=
        "// The records, unions and names that the commands and events carry, from their codecs' tables.\n";
    if (!types.page_side.empty()) {
        out += "// The model's own records are kept by hand in ../types under these names.\n";
        out += "import type {\n";
        for (const std::string& name : types.page_side)
            if (!types.declarations.contains(name)) out += "  " + name + ",\n";
        out += "} from '../types';\n";
    }
    out += "import { invoke, listen, type EventHandler, type Unlisten } from '../transport';\n";
    for (const auto& [name, declaration] : types.declarations)
        out += "\n" + declaration + (declaration.starts_with("export interface") ? "\n" : ";\n");
    return out;
}

std::string commands_ts(const std::vector<Command>& all) {
    std::string out = "\n// ---- Commands ----\n\n";
    out +=
        "// Every command of the program, its arguments and its reply; `call` takes only these names\n"
        "// with exactly their argument types.\n";
    out += "\n";
    out += "export const COMMAND_NAMES = [\n";
    for (const Command& command : all) out += "  " + contract::quoted(command.row->name) + ",\n";
    out += "] as const;\n\nexport type CommandName = (typeof COMMAND_NAMES)[number];\n\n";

    out +=
        "export type CommandKind = 'main' | 'async' | 'blocking';\nexport type CommandFailure = 'ui' | "
        "'none' | 'text';\n\n";
    out +=
        "export const COMMAND_TABLE: Readonly<Record<CommandName, { kind: CommandKind; failure: "
        "CommandFailure; keys: readonly string[] }>> = {\n";
    for (const Command& command : all) {
        out += "  " + std::string(command.row->name) +
               ": { kind: " + contract::quoted(kind_word(command.row->kind)) +
               ", failure: " + contract::quoted(failure_word(command.row->failure)) + ", keys: [";
        bool first = true;
        for (const auto& key : command.row->arguments) {
            out += (first ? "" : ", ") + contract::quoted(key.key);
            first = false;
        }
        out += "] },\n";
    }
    out += "};\n\n";

    out +=
        "// What the program reads: a member it may leave out of what it writes may also be sent as null.\n"
        "export type Sent<T> = T extends readonly (infer E)[]\n"
        "  ? Sent<E>[]\n"
        "  : T extends object\n"
        "    ? { [K in keyof T]: undefined extends T[K] ? Sent<T[K]> | null : Sent<T[K]> }\n"
        "    : T;\n\n";
    out += "export interface CommandArguments {\n";
    for (const Command& command : all)
        out += "  " + std::string(command.row->name) + ": " + arguments_type(command.shape) + ";\n";
    out += "}\n\nexport interface CommandReplies {\n";
    for (const Command& command : all)
        out += "  " + std::string(command.row->name) + ": " + command.shape.reply + ";\n";
    out += "}\n\n";

    out +=
        "// A command without arguments may be called without an object.\n"
        "type ArgumentList<C extends CommandName> = Record<string, never> extends CommandArguments[C]\n"
        "  ? [args?: CommandArguments[C]]\n"
        "  : [args: CommandArguments[C]];\n\n"
        "// Resolves with the reply, or rejects with the failure exactly as native code sent it.\n"
        "export function call<C extends CommandName>(cmd: C, ...args: ArgumentList<C>): "
        "Promise<CommandReplies[C]> {\n"
        "  return invoke(cmd, args[0] as Record<string, unknown> | undefined) as "
        "Promise<CommandReplies[C]>;\n"
        "}\n\n";

    out += "// One wrapper per command, named after it in lower camel case, taking its argument object.\n";
    out += "export const commands = {\n";
    for (const Command& command : all) {
        const std::string name(command.row->name);
        if (command.shape.arguments.empty())
            out += "  " + camel_case(name) + ": () => call(" + contract::quoted(name) + "),\n";
        else
            out += "  " + camel_case(name) + ": (args: CommandArguments[" + contract::quoted(name) +
                   "]) => call(" + contract::quoted(name) + ", args),\n";
    }
    out += "};\n";
    return out;
}

// An event's constant: "EVENT_" and its name past the scheme, upper case, its hyphens underscores.
std::string event_constant(std::string_view name) {
    constexpr std::string_view kScheme = "ostrel://";
    if (name.starts_with(kScheme)) name.remove_prefix(kScheme.size());
    std::string out = "EVENT_";
    for (char c : name) out += c == '-' ? '_' : (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return out;
}

std::string events_ts(const std::vector<std::pair<std::string_view, std::string>>& events) {
    std::string out = "\n// ---- Events ----\n\n";
    out += "// Every event the program sends its pages, by its constant.\n";
    for (const auto& [name, payload] : events)
        out += "export const " + event_constant(name) + " = " + contract::quoted(name) + ";\n";
    out += "\n// Every event the program sends its pages, with its payload.\n";
    out += "export const NATIVE_EVENTS = {\n";
    for (const auto& [name, payload] : events) out += "  [" + event_constant(name) + "]: true,\n";
    out += "} as const;\n\nexport type NativeEventName = keyof typeof NATIVE_EVENTS;\n\n";
    out += "export interface NativeEventPayloads {\n";
    for (const auto& [name, payload] : events) out += "  [" + event_constant(name) + "]: " + payload + ";\n";
    out += "}\n\n";
    out +=
        "// Waits for one of the program's events, its handler given the event's payload; resolves once "
        "the\n"
        "// subscription is in place, with the function that removes it.\n"
        "export function listenEvent<E extends NativeEventName>(\n"
        "  event: E,\n"
        "  handler: (payload: NativeEventPayloads[E]) => void,\n"
        "): Promise<Unlisten> {\n"
        "  return listen(event, handler as EventHandler);\n"
        "}\n";
    return out;
}

// Both languages of a text, as the pages hold them.
std::string bilingual(std::string_view korean, std::string_view english) {
    return "{ ko: " + contract::quoted(korean) + ", en: " + contract::quoted(english) + " }";
}

// The "{name}" slots of a text, sorted.
std::vector<std::string_view> slots(std::string_view text) {
    std::vector<std::string_view> found;
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) break;
        found.push_back(text.substr(open, close - open + 1));
    }
    std::ranges::sort(found);
    return found;
}

// The texts of the built-in packs; a pack or template without its English row is a defect of the
// build, reported by name.
std::optional<std::string> builtin_texts_ts() {
    std::string packs;
    std::string skills;
    for (const core::Pack& pack : core::basic_packs()) {
        const auto english = core::pack_english_name(pack.pack_id);
        if (!english) {
            std::fprintf(stderr, "ostrel-contract: the pack %s has no English name\n", pack.pack_id.c_str());
            return std::nullopt;
        }
        packs += "  " + contract::quoted(pack.pack_id) + ": " + bilingual(pack.name, *english) + ",\n";
        for (const core::BuiltinSkillTemplate& entry : pack.skills) {
            const core::TemplateEnglish* text = core::template_english(entry.template_id);
            if (text == nullptr) {
                std::fprintf(stderr, "ostrel-contract: the template %s has no English texts\n",
                             entry.template_id.c_str());
                return std::nullopt;
            }
            skills += "  " + contract::quoted(core::to_string(entry.skill.id)) +
                      ": {\n    template_id: " + contract::quoted(entry.template_id) +
                      ",\n    name: " + bilingual(entry.skill.name, text->name) +
                      ",\n    description: " + bilingual(entry.description, text->description) + ",\n  },\n";
        }
    }
    std::string devices;
    for (const TextRow& row : ostrel::platform::kDeviceNameRows) {
        if (slots(row.korean) != slots(row.english)) {
            std::fprintf(stderr,
                         "ostrel-contract: the device name %.*s has other slots in English than in Korean\n",
                         static_cast<int>(row.key.size()), row.key.data());
            return std::nullopt;
        }
        devices += "  " + contract::quoted(row.key) + ": " + bilingual(row.korean, row.english) + ",\n";
    }
    std::string controls;
    for (const pad::texts::ControlName& control : pad::texts::kControlNames)
        controls += "  " + property(control.kind) + ": " + bilingual(control.korean, control.english) + ",\n";
    std::string out(kBanner);
    out +=
        "// The texts of the built-in packs in both languages: each pack's name by its id, and each "
        "built-in\n"
        "// button's name and description by its fixed skill id; and the pad controls' own names by "
        "kind.\n\n"
        "export interface BilingualText {\n  readonly ko: string;\n  readonly en: string;\n}\n\n"
        "export interface BuiltinSkillTexts {\n  readonly template_id: string;\n  readonly name: "
        "BilingualText;\n"
        "  readonly description: BilingualText;\n}\n\n";
    out +=
        "export const BUILTIN_PACK_NAMES: Readonly<Record<string, BilingualText>> = {\n" + packs + "};\n\n";
    out += "export const BUILTIN_SKILL_TEXTS: Readonly<Record<string, BuiltinSkillTexts>> = {\n" + skills +
           "};\n\n";
    out +=
        "// The name a pad control goes by while its stored name is empty or one of its kind's two "
        "names.\n";
    out += "export const PAD_CONTROL_NAMES = {\n" + controls +
           "} as const satisfies Readonly<Record<string, BilingualText>>;\n\n";
    out += "export type PadControlName = keyof typeof PAD_CONTROL_NAMES;\n\n";
    out +=
        "// The names the program gives devices that tell none of their own, by key; a device's record "
        "carries\n"
        "// the Korean as its name. \"{number}\" counts the monitors. They stand here, beside the other "
        "names\n"
        "// of the program's own, because every window shows them; the sentences of ./texts load with "
        "English.\n";
    out += "export const DEVICE_NAME_TEXTS = {\n" + devices +
           "} as const satisfies Readonly<Record<string, BilingualText>>;\n";
    return out;
}

// Every row once: keys and Korean texts are unique (the pages tell a sentence's key by its Korean),
// the English is given, and both languages have the same slots. A broken rule is a defect of the
// build, reported by key.
std::optional<std::string> texts_ts() {
    std::set<std::string_view> keys;
    std::set<std::string_view> korean;
    std::string rows;
    bool sound = true;
    const auto fail = [&](std::string_view key, const char* what) {
        std::fprintf(stderr, "ostrel-contract: the text %.*s %s\n", static_cast<int>(key.size()), key.data(),
                     what);
        sound = false;
    };
    for (std::span<const TextRow> table : ostrel::desktop::commands::kTextTables)
        for (const TextRow& row : table) {
            if (row.key.empty() && row.korean.empty()) continue;
            if (!keys.insert(row.key).second) fail(row.key, "is listed twice");
            if (!korean.insert(row.korean).second) fail(row.key, "has the Korean of another row");
            if (row.english.empty()) fail(row.key, "has no English");
            if (slots(row.korean) != slots(row.english))
                fail(row.key, "has other slots in English than in Korean");
            rows += "  " + contract::quoted(row.key) + ": " + bilingual(row.korean, row.english) + ",\n";
        }
    // The engine's platform error texts, one per kind, keyed by the kind.
    std::string platform;
    for (std::size_t i = 0; i < engine::kPlatformErrorTexts.size(); ++i) {
        const engine::Sentence& text = engine::kPlatformErrorTexts[i];
        const std::string key =
            ostrel::desktop::platform_error_key(static_cast<engine::PlatformErrorKind>(i));
        if (!korean.insert(text.korean).second) fail(key, "has the Korean of another row");
        if (slots(text.korean) != slots(text.english)) fail(key, "has other slots in English than in Korean");
        platform += "  " + contract::quoted(key) + ": " + bilingual(text.korean, text.english) + ",\n";
    }
    std::string operations;
    for (const engine::OperationText& operation : engine::kOperationTexts)
        if (operation.english)
            operations += "  " + contract::quoted(operation.key) + ": " +
                          bilingual(operation.text, *operation.english) + ",\n";
    std::string inputs;
    for (std::size_t i = 0; i < engine::kInputKindTexts.size(); ++i) {
        const engine::Sentence& input = engine::kInputKindTexts[i];
        const std::string_view key = ostrel::desktop::input_kind_key(static_cast<engine::InputKind>(i));
        inputs += "  " + contract::quoted(key) + ": " + bilingual(input.korean, input.english) + ",\n";
    }
    if (!sound) return std::nullopt;
    std::string out(kBanner);
    out +=
        "// Every sentence the libraries' text tables send the pages, by its key, in both languages. A\n"
        "// \"{slot}\" stands for the same value in both.\n"
        "import type { BilingualText } from './builtin-texts';\n\n";
    out += "export const NATIVE_TEXTS = {\n" + rows +
           "} as const satisfies Readonly<Record<string, BilingualText>>;\n\n";
    out += "export type NativeTextKey = keyof typeof NATIVE_TEXTS;\n\n";
    out +=
        "// The engine's platform error texts, by kind. \"{operation}\" is an operation's name: in English "
        "its\n"
        "// row in OPERATION_TEXTS where it has one.\n";
    out += "export const PLATFORM_TEXTS = {\n" + platform +
           "} as const satisfies Readonly<Record<string, BilingualText>>;\n\n";
    out += "export type PlatformTextKey = keyof typeof PLATFORM_TEXTS;\n\n";
    out += "// The operation names the engine puts into its sentences, by key, with their English twins.\n";
    out += "export const OPERATION_TEXTS = {\n" + operations +
           "} as const satisfies Readonly<Record<string, BilingualText>>;\n\n";
    out += "export type OperationTextKey = keyof typeof OPERATION_TEXTS;\n\n";
    out += "// The names of the inputs a button may wait for, as \"{input}\" carries them, by key.\n";
    out += "export const INPUT_TEXTS = {\n" + inputs +
           "} as const satisfies Readonly<Record<string, BilingualText>>;\n\n";
    out += "export type InputTextKey = keyof typeof INPUT_TEXTS;\n";
    return out;
}

bool write_file(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: ostrel-contract OUT\n", stderr);
        return 2;
    }
    const std::filesystem::path root = argv[1];

    std::vector<Command> all;
    contract::TypeScriptTypes types;
    for (const auto& family : commands::program_command_families())
        for (const CommandRow& row : family.rows()) all.push_back({&row, {}});
    std::ranges::sort(all, {}, [](const Command& c) { return c.row->name; });
    for (Command& command : all) command.shape = command.row->shape(types);

    std::vector<std::pair<std::string_view, std::string>> events;
    for (const auto& row : commands::program_events()) events.emplace_back(row.name, row.payload(types));
    std::ranges::sort(events);
    for (std::size_t i = 1; i < events.size(); ++i)
        if (events[i].first == events[i - 1].first) {
            std::fprintf(stderr, "ostrel-contract: the event %.*s is listed twice\n",
                         static_cast<int>(events[i].first.size()), events[i].first.data());
            return 1;
        }

    if (!types.clashes.empty()) {
        for (const std::string& name : types.clashes)
            std::fprintf(stderr, "ostrel-contract: two different types are both named %s\n", name.c_str());
        return 1;
    }

    const std::optional<std::string> builtin_texts = builtin_texts_ts();
    const std::optional<std::string> texts = texts_ts();
    if (!builtin_texts || !texts) return 1;

    // A file the tables no longer give must not linger into the pages' copy.
    std::error_code cleared;
    std::filesystem::remove_all(root, cleared);
    if (cleared) {
        std::fprintf(stderr, "ostrel-contract: could not clear %s\n", root.c_str());
        return 1;
    }
    const bool written =
        write_file(root / "commands.txt", commands_txt(all)) &&
        write_file(root / "lib" / "builtin-texts.ts", *builtin_texts) &&
        write_file(root / "lib" / "texts.ts", *texts) &&
        write_file(root / "lib" / "contract.ts", records_ts(types) + commands_ts(all) + events_ts(events));
    if (!written) {
        std::fprintf(stderr, "ostrel-contract: could not write into %s\n", root.c_str());
        return 1;
    }
    return 0;
}
