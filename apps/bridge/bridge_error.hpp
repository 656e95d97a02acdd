#pragma once
// Why the bridge answers a request with its error reply: a variant of the cases whose kind is the
// variant index, each case's sentence in texts.hpp. The cause of a failure underneath goes to the
// error stream; the extension learns only the sentence.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "ostrel-core/support/error_variant.hpp"

namespace ostrel::bridge {

enum class BridgeErrorKind : std::uint8_t {
    MissingDatabase,  // the desktop program has not made the library file yet
    OpenFailed,       // the library file could not be opened and configured
    Malformed,        // a message that is no request the bridge knows
    TooLarge,         // a message over the frame cap
    ReplyTooLarge,    // a reply over the frame cap
    BrowserFailure,   // a browser client's request failed, whatever the cause
    TooManyTabs,      // a tab set of more tabs than it may hold
    NoTabsToSave,     // no tab of a tab set could be kept
    SaveFailed,       // the tab set could not be stored
    ListFailed,       // the tab sets could not be read
    DeleteFailed,     // the tab set could not be removed
};

namespace bridge_error {
struct MissingDatabase {
    bool operator==(const MissingDatabase&) const = default;
};
struct OpenFailed {
    bool operator==(const OpenFailed&) const = default;
};
struct Malformed {
    bool operator==(const Malformed&) const = default;
};
struct TooLarge {
    bool operator==(const TooLarge&) const = default;
};
struct ReplyTooLarge {
    bool operator==(const ReplyTooLarge&) const = default;
};
struct BrowserFailure {
    bool operator==(const BrowserFailure&) const = default;
};
struct TooManyTabs {
    std::uint64_t limit = 0;
    bool operator==(const TooManyTabs&) const = default;
};
struct NoTabsToSave {
    bool operator==(const NoTabsToSave&) const = default;
};
struct SaveFailed {
    bool operator==(const SaveFailed&) const = default;
};
struct ListFailed {
    bool operator==(const ListFailed&) const = default;
};
struct DeleteFailed {
    bool operator==(const DeleteFailed&) const = default;
};
}  // namespace bridge_error

struct BridgeError
    : core::ErrorVariant<BridgeErrorKind, bridge_error::MissingDatabase, bridge_error::OpenFailed,
                         bridge_error::Malformed, bridge_error::TooLarge, bridge_error::ReplyTooLarge,
                         bridge_error::BrowserFailure, bridge_error::TooManyTabs, bridge_error::NoTabsToSave,
                         bridge_error::SaveFailed, bridge_error::ListFailed, bridge_error::DeleteFailed> {
    using ErrorVariant::ErrorVariant;

    // The case's sentence, its slot filled.
    std::string display() const;

    bool operator==(const BridgeError&) const = default;
};

// "TooManyTabs(탭이 너무 많습니다 (최대 200개))": for test output.
void PrintTo(const BridgeError& error, std::ostream* os);

}  // namespace ostrel::bridge
