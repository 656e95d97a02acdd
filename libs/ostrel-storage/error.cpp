/*
 * Turns a storage failure into text: a fixed sentence for a person and a debug form that names the
 * variant and its details. format() picks the sentence by the index of the alternative held in
 * `value`, while debug() starts from the kind's name and asks validation_error(), sqlite_error()
 * and json_error() for inner detail. Those accessors test the variant and give null when another
 * alternative is held, which cause() relies on too. The name and sentence tables are read by
 * position, so they must follow the declaration order of the variants and of SQLite's codes.
 */
#include "ostrel-storage/error.hpp"

#include <fmt/format.h>

#include <iterator>

#include <sqlite3.h>

#include "ostrel-core/text/escape.hpp"
#include "ostrel-storage/texts.hpp"

namespace ostrel::storage {
namespace {

// SQLite offers the English text of a code but not its C name, which is what a developer greps for.
// The primary codes run from 0 (SQLITE_OK) to 28 (SQLITE_WARNING); 100 and 101 are the step results.
std::string_view primary_code_name(int code) {
    static constexpr std::string_view kNames[] = {
        "SQLITE_OK",       "SQLITE_ERROR",   "SQLITE_INTERNAL", "SQLITE_PERM",     "SQLITE_ABORT",
        "SQLITE_BUSY",     "SQLITE_LOCKED",  "SQLITE_NOMEM",    "SQLITE_READONLY", "SQLITE_INTERRUPT",
        "SQLITE_IOERR",    "SQLITE_CORRUPT", "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN",
        "SQLITE_PROTOCOL", "SQLITE_EMPTY",   "SQLITE_SCHEMA",   "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
        "SQLITE_MISMATCH", "SQLITE_MISUSE",  "SQLITE_NOLFS",    "SQLITE_AUTH",     "SQLITE_FORMAT",
        "SQLITE_RANGE",    "SQLITE_NOTADB",  "SQLITE_NOTICE",   "SQLITE_WARNING",
    };
    // Ties the table to the header's last consecutive code: a missing or extra entry stops the
    // build instead of shifting the names after it.
    static_assert(std::size(kNames) == SQLITE_WARNING + 1);
    // An extended code keeps its primary code in the low byte: 517 & 0xff is 5, which gives
    // SQLITE_BUSY. The mask also makes the index non-negative.
    const int primary = code & 0xff;
    // 100 and 101 lie past the end of the table, so they are matched before the bounds check,
    // which would call them unknown.
    if (primary == SQLITE_ROW) return "SQLITE_ROW";
    if (primary == SQLITE_DONE) return "SQLITE_DONE";
    if (primary < static_cast<int>(std::size(kNames))) return kNames[primary];
    return "unknown";
}

// The message goes through the debug quoting, so quotes and line breaks in it come out escaped and
// the result stays on one line.
std::string json_error_debug(const core::json::JsonReadError& error) {
    std::string out = "JsonReadError { message: ";
    core::append_debug_quoted(out, error.message);
    out += fmt::format(", line: {}, column: {} }}", error.line, error.column);
    return out;
}

// The variant's name and its numbers by name, as the other debug forms are written.
std::string validation_error_debug(const core::ValidationError& error) {
    // Indexed by the variant's position. The assertion below compares counts only, so swapping two
    // alternatives without swapping their names would still compile and print the wrong name.
    static constexpr std::string_view kNames[] = {
        "InvalidSkillKind",     "InvalidFlow",      "UnsupportedVersion", "InvalidDocument",
        "InvalidCaptureFolder", "InvalidFileName",  "MixedInputs",        "EmptyName",
        "NameTooLong",          "NoActions",        "TooManyActions",     "UnsupportedUrlScheme",
        "UrlTooLong",           "ControlCharacter", "TextTooLong",        "EmptyHotkey",
        "UnconfiguredAction",   "EmptyIcon",
    };
    static_assert(std::size(kNames) == std::variant_size_v<core::ValidationError::Variant>);
    std::string out{kNames[error.value.index()]};
    std::visit(
        [&](const auto& e) {
            std::string fields;
            // Puts a separator before a field only when one was written already, so callers
            // needn't know which comes first.
            auto field = [&](std::string_view name, std::uint64_t value) {
                fields += fmt::format("{}{}: {}", fields.empty() ? "" : ", ", name, value);
            };
            // The lambda is generic, so a member that the alternative lacks makes the test false
            // rather than breaking the build. Fields come out in this fixed order: UrlTooLong{2,
            // 2049, 2048} gives index: 2, len: 2049, limit: 2048. A new alternative with a
            // differently named number compiles but shows nothing for it until a line is added
            // here.
            if constexpr (requires { e.index; }) field("index", e.index);
            if constexpr (requires { e.len; }) field("len", e.len);
            if constexpr (requires { e.count; }) field("count", e.count);
            if constexpr (requires { e.limit; }) field("limit", e.limit);
            // Alternatives without numbers stay a bare name, with no empty braces.
            if (!fields.empty()) out += " { " + fields + " }";
        },
        error.value);
    return out;
}

}  // namespace

std::string SqliteError::debug() const {
    // Prints the full code beside the name of its primary code, so the number still tells extended
    // codes apart when the name is the same.
    std::string out = fmt::format("SqliteError {{ code: {} ({}), message: ", code, primary_code_name(code));
    core::append_debug_quoted(out, message);
    out += " }";
    return out;
}

std::string_view to_string(StorageErrorKind kind) {
    static constexpr std::string_view kNames[] = {
        "InvalidSkill",     "BrowserUnavailable",
        "BrowserQueueFull", "InvalidBrowserData",
        "InvalidQuickDeck", "Sqlite",
        "Corrupt",          "UnsupportedDatabaseVersion",
    };
    static_assert(std::size(kNames) == std::variant_size_v<StorageError::Variant>);
    // The enumerator's value is the index, so StorageErrorKind, the variant and this table must
    // keep one order.
    return kNames[static_cast<std::size_t>(kind)];
}

namespace {

// Each kind's sentence by variant index; InvalidSkill shows its validation error's text instead.
constexpr std::string_view kSentences[] = {
    {},
    texts::kBrowserUnavailable,
    texts::kBrowserQueueFull,
    texts::kInvalidBrowserData,
    texts::kInvalidQuickDeck,
    texts::kDatabaseUnusable,
    texts::kStoredSkillUnreadable,
    texts::kNewerDatabaseVersion,
};
// Checks the count, not the order: a sentence placed in the wrong slot would be shown for another
// kind.
static_assert(std::size(kSentences) == std::variant_size_v<StorageError::Variant>);

}  // namespace

// Appends to `sink` without clearing it, so a caller can build a longer text around the sentence.
void StorageError::format(std::string& sink) const {
    const std::string_view sentence = kSentences[value.index()];
    std::visit(
        [&](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            // Only the version sentence is used as a format string, with its placeholders named
            // `found` and `supported`. fmt::runtime moves the check of that string from build time
            // to run time, so renaming a placeholder in the text without the argument here would
            // fail only when the error is shown.
            if constexpr (std::is_same_v<T, storage_error::InvalidSkill>)
                e.error.append_display(sink);
            else if constexpr (std::is_same_v<T, storage_error::UnsupportedDatabaseVersion>)
                fmt::format_to(std::back_inserter(sink), fmt::runtime(sentence), fmt::arg("found", e.found),
                               fmt::arg("supported", e.supported));
            else
                sink += sentence;
        },
        value);
}

std::string StorageError::display() const {
    std::string out;
    format(out);
    return out;
}

std::string StorageError::debug() const {
    std::string out{to_string(kind())};
    // The three accessors look for different alternatives, so at most one of them is non-null and
    // the order of the tests doesn't change the result. Kinds without inner detail fall through
    // and stay a bare name.
    if (const auto* validation = validation_error()) {
        out += '(' + validation_error_debug(*validation) + ')';
    } else if (const auto* sqlite = sqlite_error()) {
        out += '(' + sqlite->debug() + ')';
    } else if (const auto* json = json_error()) {
        out += '(' + json_error_debug(*json) + ')';
    } else if (kind() == StorageErrorKind::UnsupportedDatabaseVersion) {
        out += fmt::format(" {{ found: {}, supported: {} }}", found_version(), supported_version());
    }
    return out;
}

// The pointer refers into this error's own variant, so it must not be used after the error is
// destroyed or assigned.
const SqliteError* StorageError::sqlite_error() const {
    const auto* sqlite = std::get_if<storage_error::Sqlite>(&value);
    return sqlite ? &sqlite->error : nullptr;
}

const core::json::JsonReadError* StorageError::json_error() const {
    const auto* corrupt = std::get_if<storage_error::Corrupt>(&value);
    return corrupt ? &corrupt->error : nullptr;
}

const core::ValidationError* StorageError::validation_error() const {
    const auto* refused = std::get_if<storage_error::InvalidSkill>(&value);
    return refused ? &refused->error : nullptr;
}

std::optional<std::string> StorageError::cause() const {
    if (const auto* sqlite = sqlite_error()) return sqlite->message;
    if (const auto* json = json_error()) return json->display();
    return std::nullopt;
}

// Zero can't be told from a stored zero, so check kind() first where the difference matters.
std::uint32_t StorageError::found_version() const {
    const auto* versions = std::get_if<storage_error::UnsupportedDatabaseVersion>(&value);
    return versions ? versions->found : 0;
}

std::uint32_t StorageError::supported_version() const {
    const auto* versions = std::get_if<storage_error::UnsupportedDatabaseVersion>(&value);
    return versions ? versions->supported : 0;
}

}  // namespace ostrel::storage
