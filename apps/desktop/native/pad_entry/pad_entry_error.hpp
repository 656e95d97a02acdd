#pragma once
// Why a step of the first-run guide or of the drawer failed: a variant of the cases whose kind is the
// variant index, each fixed case's sentence in the program's text table (app/texts.hpp).
#include <cstdint>
#include <expected>
#include <iosfwd>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "ostrel-core/support/error_variant.hpp"
#include "shell/shell_types.hpp"

namespace ostrel::desktop {

enum class PadEntryErrorKind : std::uint8_t {
    Storage,          // the library could not be read or written
    StageUnreadable,  // the stored stage is no stage
    CheckStage,       // a stage past the last was asked for
    NoSuchPart,       // no part of the guide by that name
    NoDrawer,         // the drawer's window is not there
    Shell,            // the shell refused a step of the drawer
};

namespace pad_entry_error {
struct Storage {
    std::string sentence;  // the storage failure's sentence, as the pages show it
    bool operator==(const Storage&) const = default;
};
struct StageUnreadable {
    bool operator==(const StageUnreadable&) const = default;
};
struct CheckStage {
    bool operator==(const CheckStage&) const = default;
};
struct NoSuchPart {
    bool operator==(const NoSuchPart&) const = default;
};
struct NoDrawer {
    bool operator==(const NoDrawer&) const = default;
};
struct Shell {
    shell::ShellError error;
    bool operator==(const Shell&) const = default;
};
}  // namespace pad_entry_error

struct PadEntryError
    : core::ErrorVariant<PadEntryErrorKind, pad_entry_error::Storage, pad_entry_error::StageUnreadable,
                         pad_entry_error::CheckStage, pad_entry_error::NoSuchPart, pad_entry_error::NoDrawer,
                         pad_entry_error::Shell> {
    using ErrorVariant::ErrorVariant;

    // The sentence the page shows (and the drawer's log line): the case's own, the storage failure's,
    // or the shell's message.
    std::string display() const;

    bool operator==(const PadEntryError&) const = default;
};

// "NoDrawer(패드를 찾지 못했습니다)": for test output.
void PrintTo(const PadEntryError& error, std::ostream* os);

template <class T>
using PadEntryResult = std::expected<T, PadEntryError>;

// The shell's refusal as the drawer's failure, for OSTREL_TRY_MAP.
inline PadEntryError pad_entry_shell_error(shell::ShellError error) {
    return pad_entry_error::Shell{std::move(error)};
}

}  // namespace ostrel::desktop
