/*
 * Turns storage, platform, execution and task failures into a UiError: a message to show, and
 * usually a key with arguments from which the pages can build the sentence in another language.
 * Fixed sentences are found in a table by their Korean text, their slots are filled, and the row's
 * key travels with the arguments. Platform and execution errors keep their own display text as the
 * message and work out key and arguments separately. Storage and task failures are written to the
 * log first, because the sentence shown may leave out the detail.
 */
#include "codecs/ui_error.hpp"

#include <algorithm>
#include <span>
#include <variant>

#include "codecs/texts.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-core/support/overloaded.hpp"
#include "ostrel-core/support/unreachable.hpp"
#include "ostrel-engine/texts.hpp"
#include "ostrel-storage/texts.hpp"

namespace ostrel::desktop {
namespace {

namespace ve = core::validation_error;
namespace pe = engine::platform_error;

// The sentence must have a row in texts::kTextRows, since text_row treats a miss as unreachable. A
// new constant used here needs its row added as well.
FilledText filled(std::string_view korean, std::vector<TextArg> args = {}) {
    return fill_text(text_row(texts::kTextRows, korean), std::move(args));
}

// Positions count actions from 1; the limit is the rule's, never the measured length or count.
FilledText at_position(std::string_view sentence, std::uint64_t index) {
    // The index counts from 0, so index 2 fills the slot with "3".
    return filled(sentence, {text_arg("position", std::to_string(index + 1))});
}
FilledText with_limit(std::string_view sentence, std::uint64_t limit) {
    return filled(sentence, {text_arg("limit", std::to_string(limit))});
}

// There is a handler for each error and no catch-all, so a new alternative in the variant stops
// the build here until it is given a sentence. EmptyHotkey and UnconfiguredAction share one row,
// and therefore one key.
FilledText validation_sentence(const core::ValidationError& error) {
    namespace t = texts::validation;
    return std::visit(
        core::Overloaded{
            [](const ve::InvalidSkillKind&) { return filled(t::kInvalidSkillKind); },
            [](const ve::InvalidFlow&) { return filled(t::kInvalidFlow); },
            [](const ve::UnsupportedVersion&) { return filled(t::kUnsupportedVersion); },
            [](const ve::InvalidDocument&) { return filled(t::kInvalidDocument); },
            [](const ve::InvalidCaptureFolder& e) { return at_position(t::kInvalidCaptureFolder, e.index); },
            [](const ve::InvalidFileName& e) { return at_position(t::kInvalidFileName, e.index); },
            [](const ve::MixedInputs&) { return filled(t::kMixedInputs); },
            [](const ve::EmptyName&) { return filled(t::kEmptyName); },
            [](const ve::NameTooLong& e) { return with_limit(t::kNameTooLong, e.limit); },
            [](const ve::NoActions&) { return filled(t::kNoActions); },
            [](const ve::TooManyActions& e) { return with_limit(t::kTooManyActions, e.limit); },
            [](const ve::UnsupportedUrlScheme& e) { return at_position(t::kUnsupportedUrlScheme, e.index); },
            [](const ve::UrlTooLong& e) { return at_position(t::kUrlTooLong, e.index); },
            [](const ve::ControlCharacter& e) { return at_position(t::kControlCharacter, e.index); },
            [](const ve::TextTooLong& e) { return at_position(t::kTextTooLong, e.index); },
            [](const ve::EmptyHotkey& e) { return at_position(t::kNotFilledIn, e.index); },
            [](const ve::UnconfiguredAction& e) { return at_position(t::kNotFilledIn, e.index); },
            [](const ve::EmptyIcon&) { return filled(t::kEmptyIcon); },
        },
        error.value);
}

// PathNotFound -> path_not_found
std::string snake_case(std::string_view name) {
    std::string out;
    for (char c : name) {
        // Compares ASCII ranges directly, so the result does not depend on the locale; digits and
        // other characters pass unchanged.
        if (c >= 'A' && c <= 'Z') {
            // No underscore goes before the first letter. Adjacent capitals are split one by one:
            // "AB" becomes "a_b".
            if (!out.empty()) out += '_';
            out += static_cast<char>(c - 'A' + 'a');
        } else {
            out += c;
        }
    }
    return out;
}

// Takes the text apart by moving its members into the error. The code stays unset; with_code fills
// it in afterwards.
UiError from_filled(FilledText text, bool repairable = false) {
    return UiError{std::move(text.korean), repairable, std::nullopt, std::move(text.keyed.key),
                   std::move(text.keyed.args)};
}

// A text with its "{name}" slots filled from `args`; a slot no arg names stays as written.
std::string filled_slots(std::string_view text, const std::vector<TextArg>& args) {
    std::string out;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t open = rest.find('{');
        // A missing "{" makes close npos as well, so the one check below covers both no slot and a
        // slot that is never closed.
        const std::size_t close = open == std::string_view::npos ? open : rest.find('}', open);
        // What is left, including an unclosed "{", is appended unchanged after the loop.
        if (close == std::string_view::npos) break;
        out += rest.substr(0, open);
        // For "up to {limit} x", open is 6 and close is 12, so the name is the 5 characters from
        // 7. The next round starts at 13, with " x".
        const std::string_view name = rest.substr(open + 1, close - open - 1);
        // The first argument of that name is used. Its value goes straight to the output and is
        // not scanned again, so braces inside a value stay as they are.
        const auto arg = std::ranges::find(args, name, &TextArg::name);
        if (arg == args.end())
            out += rest.substr(open, close - open + 1);
        else
            out += arg->value;
        rest.remove_prefix(close + 1);
    }
    out += rest;
    return out;
}

// Storage's own sentences, which its display text is for these kinds.
UiError storage_text(std::string_view sentence) {
    // Looks in storage's own table, not the one filled() uses, so the key is one of storage's.
    return from_filled(fill_text(text_row(storage::texts::kTextRows, sentence), {}));
}

// The kinds a person can put right: pick another name, reconnect or reinstall the app, restore or
// choose the path, close the extra window.
bool is_repairable(const engine::PlatformError& error) {
    return error.is<pe::DestinationExists>() || error.is<pe::AppNotFound>() || error.is<pe::PathNotFound>() ||
           error.is<pe::WindowAmbiguous>();
}

}  // namespace

// Compares the whole text and returns the first match. The reference points into the caller's
// table, which must outlive it. A sentence without a row is a programming error, not a result to
// handle.
const TextRow& text_row(std::span<const TextRow> table, std::string_view sentence) {
    for (const TextRow& row : table)
        if (row.korean == sentence) return row;
    OSTREL_UNREACHABLE("a sentence handed over with its table stands in it");
}

FilledText fill_text(const TextRow& row, std::vector<TextArg> args) {
    // Must run before the arguments are moved into the keyed text on the next line; afterwards
    // there would be nothing left to fill the slots from.
    std::string korean = filled_slots(row.korean, args);
    return FilledText{std::move(korean), KeyedText{std::string(row.key), std::move(args)}};
}

// The empty last member marks a plain value, which write_args writes as a JSON string.
TextArg text_arg(std::string name, std::string value) {
    return TextArg{std::move(name), std::move(value), {}};
}
// For an argument that is itself a translatable sentence: the filled Korean serves the message,
// and the keyed form lets write_args send key and arguments in its place.
TextArg text_arg(std::string name, FilledText text) {
    return TextArg{std::move(name), std::move(text.korean), {std::move(text.keyed)}};
}

// Sets no key or arguments, so the message is all there is to show.
UiError plain_ui_error(std::string_view message) {
    return UiError{std::string(message), false, std::nullopt};
}
UiError plain_ui_error(const TextRow& row) { return from_filled(fill_text(row, {})); }
UiError plain_ui_error(FilledText text) { return from_filled(std::move(text)); }
UiError plain_ui_error(const TextRow& row, bool english, std::vector<TextArg> args) {
    // Only the message depends on the language; key and arguments are the same for both. The
    // filling comes first because the arguments are moved away on the next line.
    std::string message = filled_slots(in_language(row, english), args);
    return UiError{std::move(message), false, std::nullopt, std::string(row.key), std::move(args)};
}

UiError validation_error_message(const core::ValidationError& error) {
    return from_filled(validation_sentence(error));
}

UiError ui_error_from_storage_error(storage::StorageError error, LogSink& log) {
    // Logged before the kind is looked at, so the full detail is kept even where the person gets a
    // general sentence.
    log.write_log_line("storage", error.display());
    switch (error.kind()) {
        case storage::StorageErrorKind::InvalidSkill:
            // With a validation error at hand, the answer names the broken rule and, where it
            // applies, the action or limit.
            if (const auto* validation = error.validation_error())
                return validation_error_message(*validation);
            break;
        case storage::StorageErrorKind::Sqlite:
            return from_filled(filled(texts::kStorageUnavailable));
        case storage::StorageErrorKind::Corrupt:
            return from_filled(filled(texts::kStoredSkillUnreadable));
        case storage::StorageErrorKind::UnsupportedDatabaseVersion:
            return from_filled(filled(texts::kNewerLibrary));
        case storage::StorageErrorKind::BrowserUnavailable:
            return storage_text(storage::texts::kBrowserUnavailable);
        case storage::StorageErrorKind::BrowserQueueFull:
            return storage_text(storage::texts::kBrowserQueueFull);
        case storage::StorageErrorKind::InvalidBrowserData:
            return storage_text(storage::texts::kInvalidBrowserData);
        case storage::StorageErrorKind::InvalidQuickDeck:
            return storage_text(storage::texts::kInvalidQuickDeck);
    }
    // Reached by an InvalidSkill without a validation error and by any kind that has no case
    // above. The display text is shown as it is, without a key.
    return UiError{error.display(), false, std::nullopt};
}

// Lets a function that returns std::expected with a UiError log and pass on a storage failure in
// one return statement.
std::unexpected<UiError> storage_failure(storage::StorageError error, LogSink& log) {
    return std::unexpected(ui_error_from_storage_error(std::move(error), log));
}

// Carries its log along, so it can be called with the error alone.
UiError StorageErrorToUi::operator()(storage::StorageError error) const {
    return ui_error_from_storage_error(std::move(error), log);
}

// These overloads mirror plain_ui_error and wrap its result, so a refusal can be returned directly
// from a function whose error type is UiError.
std::unexpected<UiError> refuse(std::string_view message) { return std::unexpected(plain_ui_error(message)); }
std::unexpected<UiError> refuse(const TextRow& row) { return std::unexpected(plain_ui_error(row)); }
std::unexpected<UiError> refuse(FilledText text) { return std::unexpected(plain_ui_error(std::move(text))); }
std::unexpected<UiError> refuse(const TextRow& row, bool english, std::vector<TextArg> args) {
    return std::unexpected(plain_ui_error(row, english, std::move(args)));
}

// The key is built from the kind's name: PathNotFound gives "platform.path_not_found". Renaming a
// kind therefore changes the key the pages have to know.
std::string platform_error_key(engine::PlatformErrorKind kind) {
    return "platform." + snake_case(engine::platform_error_kind_name(kind));
}

// Every kind other than Text gets the web address key, so a further InputKind needs a branch of
// its own.
std::string_view input_kind_key(engine::InputKind kind) {
    return kind == engine::InputKind::Text ? "input.text" : "input.web_address";
}

namespace {
// An operation with an English twin is a text of its own row; one without is shown as it is.
TextArg operation_arg(const std::string& operation) {
    // Matched by exact text. On a hit the original wording stays as the value and the entry's key
    // is added beside it.
    for (const engine::OperationText& entry : engine::kOperationTexts)
        if (entry.text == operation && entry.english)
            return TextArg{"operation", operation, {KeyedText{std::string(entry.key), {}}}};
    return text_arg("operation", operation);
}
}  // namespace

KeyedText platform_error_text(const engine::PlatformError& error) {
    KeyedText keyed{platform_error_key(error.kind()), {}};
    std::visit(
        [&](const auto& e) {
            // The first member found decides, so an error gives at most one argument. An
            // alternative with none of the three still compiles and adds nothing; renaming such a
            // member drops its argument without a build error.
            if constexpr (requires { e.name; })
                keyed.args.push_back(text_arg("name", e.name));
            else if constexpr (requires { e.display_name; })
                keyed.args.push_back(text_arg("display_name", e.display_name));
            else if constexpr (requires { e.operation; })
                keyed.args.push_back(operation_arg(e.operation));
        },
        error.value);
    return keyed;
}

KeyedText execution_error_text(const engine::ExecutionError& error) {
    // A platform error inside an execution error keeps its platform key, so the same failure gets
    // the same keyed text on either path.
    if (const engine::PlatformError* platform = error.platform()) return platform_error_text(*platform);
    // Indexed by the variant's position, so the table must list its rows in the order of the
    // alternatives.
    KeyedText keyed{std::string(engine::kExecutionErrorTexts[error.value.index()].key), {}};
    std::visit(
        [&](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            // The specific types are tested before the general name branch. WindowsPartlyArranged
            // also has a name and would otherwise lose its moved and missing counts.
            if constexpr (std::is_same_v<T, engine::execution_error::InputRequired>) {
                // The enum's number serves as the index, so kInputKindTexts must follow the order
                // of InputKind.
                const auto index = static_cast<std::size_t>(e.kind);
                keyed.args.push_back(TextArg{"input",
                                             std::string(engine::kInputKindTexts[index].korean),
                                             {KeyedText{std::string(input_kind_key(e.kind)), {}}}});
            } else if constexpr (std::is_same_v<T, engine::execution_error::WindowsPartlyArranged>) {
                keyed.args.push_back(text_arg("name", e.name));
                keyed.args.push_back(text_arg("moved", std::to_string(e.moved)));
                keyed.args.push_back(text_arg("missing", std::to_string(e.missing)));
            } else if constexpr (requires { e.name; }) {
                keyed.args.push_back(text_arg("name", e.name));
            }
        },
        error.value);
    return keyed;
}

namespace {
// A plain argument becomes "name":"value". One with a keyed text becomes
// "name":{"key":…,"args":{…}}, and its own value is not written.
void write_args(core::json::JsonWriter& w, const std::vector<TextArg>& args) {
    w.begin_object();
    for (const TextArg& arg : args) {
        w.key(arg.name);
        if (arg.text.empty()) {
            w.string(arg.value);
        } else {
            w.begin_object().key("key").string(arg.text.front().key).key("args");
            // The nested object is the value for the "args" key just written, so this call has to
            // follow it directly. The recursion ends at arguments that have no keyed text.
            write_args(w, arg.text.front().args);
            w.end_object();
        }
    }
    w.end_object();
}
}  // namespace

// An empty list gives "{}", not an empty string.
std::string text_args_json(const std::vector<TextArg>& args) {
    core::json::JsonWriter w;
    write_args(w, args);
    return std::move(w).take();
}

UiError ui_error_from_platform_error(engine::PlatformError error) {
    // Reads the error without consuming it, since display() and is_repairable() still need it
    // below.
    KeyedText keyed = platform_error_text(error);
    return UiError{error.display(), is_repairable(error), std::nullopt, std::move(keyed.key),
                   std::move(keyed.args)};
}

UiError ui_error_from_execution_error(const engine::ExecutionError& error) {
    KeyedText keyed = execution_error_text(error);
    // The repairable flag is false here for every execution error, including one that holds a
    // platform error.
    return UiError{error.display(), false, std::nullopt, std::move(keyed.key), std::move(keyed.args)};
}

UiError ui_error_from_task_failure(TaskFailure failure, LogSink& log) {
    // The reason goes to the log only; the person sees one fixed sentence whatever went wrong.
    log.write_log_line("runtime", failure.reason);
    return from_filled(filled(texts::kTaskFailed));
}

UiError skill_not_found_error() { return from_filled(filled(texts::kSkillNotFound)); }

namespace {
// The code lets a caller tell these errors apart without comparing sentences.
UiError with_code(std::string_view sentence, UiErrorCode code) {
    UiError error = from_filled(filled(sentence));
    error.code = code;
    return error;
}
}  // namespace

UiError busy_error() { return with_code(texts::kBusy, UiErrorCode::Busy); }
UiError pad_layout_conflict_error() {
    return with_code(texts::kPadLayoutConflict, UiErrorCode::PadLayoutConflict);
}
UiError pad_frame_conflict_error() {
    return with_code(texts::kPadFrameConflict, UiErrorCode::PadFrameConflict);
}

}  // namespace ostrel::desktop
