#pragma once
// The quick deck: the person's short, ordered list of skills for quick runs, each a saved skill or a
// built-in template, optionally with a caption and an icon of its own. Read whole and replaced whole.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ostrel-core/model/skill.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::storage {

inline constexpr std::size_t kMaxQuickDeckEntries = 30;
inline constexpr std::size_t kMaxQuickDeckCaptionChars = 80;  // Unicode scalar values, before trimming
inline constexpr std::size_t kMaxQuickDeckIconBytes = 80;     // UTF-8 bytes, before trimming

struct QuickDeckBinding {
    core::Uuid skill_id;
    std::optional<std::string> name;    // a caption of its own, kept exactly as given
    std::optional<core::IconRef> icon;  // an icon of its own
    friend bool operator==(const QuickDeckBinding&, const QuickDeckBinding&) = default;
};

// The deck in order. A stored skill id that is not a UUID is InvalidQuickDeck, an icon text that does
// not read Corrupt, for the whole deck.
[[nodiscard]] StorageResult<std::vector<QuickDeckBinding>> load_quick_deck(Database& db);

// Replaces the deck after checking every entry: at most 30; no skill twice; a caption not blank and
// at most 80 characters; an icon value not blank and at most 80 bytes; each id a built-in template or
// a saved skill that loads (its load error is returned as it is). A refused deck, or a failure while
// writing, leaves the stored deck as it was.
[[nodiscard]] StorageResult<void> replace_quick_deck(Database& db, std::span<const QuickDeckBinding> deck);

}  // namespace ostrel::storage
