/*
 * Turns the variant index of a memory read error into its sentence, its row in the text table and
 * its test-output form, through two arrays that must keep the order of the variant's cases.
 */
#include "devices/device_memory_error.hpp"

#include <array>
#include <ostream>
#include <string_view>

#include "codecs/ui_error.hpp"
#include "devices/texts.hpp"

namespace ostrel::desktop::devices {
namespace {

// Both arrays take their size from the variant, so a case added without its initializers still
// compiles and yields empty strings.
constexpr std::size_t kKinds = std::variant_size_v<DeviceMemoryError::Variant>;

constexpr std::array<std::string_view, kKinds> kKindNames{"UnreadableStore", "UnreadableMemory"};

// Each case's sentence by variant index.
constexpr std::array<std::string_view, kKinds> kSentences{text::kUnreadableStore, text::kUnreadableMemory};

}  // namespace

std::string DeviceMemoryError::display() const { return std::string(kSentences[value.index()]); }

const core::TextRow& DeviceMemoryError::row() const {
    return text_row(text::kTextRows, kSentences[value.index()]);
}

void PrintTo(const DeviceMemoryError& error, std::ostream* os) {
    *os << kKindNames[error.value.index()] << "(" << error.display() << ")";
}

}  // namespace ostrel::desktop::devices
