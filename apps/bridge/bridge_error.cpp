/*
 * Turns a BridgeError into text by using its variant index as the subscript into two parallel
 * tables, one of sentences for the reply and one of names for test output.
 */
#include "bridge/bridge_error.hpp"

#include <fmt/format.h>

#include <array>
#include <ostream>
#include <string_view>

#include "bridge/texts.hpp"

namespace ostrel::bridge {
namespace {

// Sizes both tables, but a table given too few entries still compiles with empty views at its end,
// so a new case needs an entry in each, in the variant's order.
constexpr std::size_t kKinds = std::variant_size_v<BridgeError::Variant>;

constexpr std::array<std::string_view, kKinds> kKindNames{
    "MissingDatabase", "OpenFailed",   "Malformed",  "TooLarge",   "ReplyTooLarge", "BrowserFailure",
    "TooManyTabs",     "NoTabsToSave", "SaveFailed", "ListFailed", "DeleteFailed"};

// Each kind's sentence by variant index.
constexpr std::array<std::string_view, kKinds> kSentences{
    texts::kMissingDatabase, texts::kOpenFailed,     texts::kMalformed,   texts::kTooLarge,
    texts::kReplyTooLarge,   texts::kBrowserFailure, texts::kTooManyTabs, texts::kNoTabsToSave,
    texts::kSaveFailed,      texts::kListFailed,     texts::kDeleteFailed};

}  // namespace

std::string BridgeError::display() const {
    const std::string_view sentence = kSentences[value.index()];
    // Only this sentence has a slot; since the table is indexed at run time, the format string
    // needs fmt::runtime.
    if (const auto* too_many = std::get_if<bridge_error::TooManyTabs>(&value))
        return fmt::format(fmt::runtime(sentence), fmt::arg("limit", too_many->limit));
    return std::string(sentence);
}

void PrintTo(const BridgeError& error, std::ostream* os) {
    *os << kKindNames[error.value.index()] << "(" << error.display() << ")";
}

}  // namespace ostrel::bridge
