/*
 * Gives each failure its sentence: the storage and shell cases carry their own text, and the fixed
 * cases look theirs up by variant index.
 */
#include "pad_entry/pad_entry_error.hpp"

#include <array>
#include <ostream>
#include <string_view>

#include "app/texts.hpp"

namespace ostrel::desktop {
namespace {

// Both tables below follow the order of the variant's cases; a case added or moved there must be
// added or moved in each.
constexpr std::size_t kKinds = std::variant_size_v<PadEntryError::Variant>;

constexpr std::array<std::string_view, kKinds> kKindNames{"Storage",    "StageUnreadable", "CheckStage",
                                                          "NoSuchPart", "NoDrawer",        "Shell"};

// Each fixed case's sentence by variant index; the storage and shell cases carry their own.
constexpr std::array<std::string_view, kKinds> kSentences{std::string_view(),     app_texts::kStageUnreadable,
                                                          app_texts::kCheckStage, app_texts::kNoSuchPart,
                                                          app_texts::kNoDrawer,   std::string_view()};

}  // namespace

std::string PadEntryError::display() const {
    // These two are answered before the lookup, as their rows in the table are empty.
    if (const auto* storage = std::get_if<pad_entry_error::Storage>(&value)) return storage->sentence;
    if (const auto* shell = std::get_if<pad_entry_error::Shell>(&value)) return shell->error.message();
    return std::string(kSentences[value.index()]);
}

// GoogleTest finds this through the argument's namespace, so it must stay beside PadEntryError.
void PrintTo(const PadEntryError& error, std::ostream* os) {
    *os << kKindNames[error.value.index()] << "(" << error.display() << ")";
}

}  // namespace ostrel::desktop
