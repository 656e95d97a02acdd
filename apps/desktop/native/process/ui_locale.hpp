#pragma once
// The interface language: "ko" or "en", kept under `ui_locale_v1`. Start-up chooses it once for a new
// library (or repairs a value that is neither); native code reads it for the texts it builds itself.
#include <cstdint>
#include <functional>
#include <string_view>

#include "ostrel-core/support/named_lock.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kUiLocaleKey = "ui_locale_v1";

// Windows' primary language id of Korean (the low 10 bits of a language id).
inline constexpr std::uint16_t kKoreanPrimaryLanguage = 0x12;
inline constexpr std::uint16_t kPrimaryLanguageMask = 0x3ff;
// The first-run marker of the pad entry, written by the start-up step "pad-entry".
inline constexpr std::string_view kPadEntryInitializedKey = "pad_entry_initialized";

// True for exactly "ko" and "en".
bool is_ui_locale(std::string_view text);

// The start-up step "locale". A valid stored value stays. Otherwise: "ko" for a library that existed
// before this start or already holds a first-run marker, else "ko" when the system's UI language
// `ui_language` is Korean and "en" when it is not; the choice is stored. The value read back then
// sets the platform layer's English flag through `set_english`.
storage::StorageResult<void> init_ui_locale(storage::Database& db, std::uint16_t ui_language,
                                            const std::function<void(bool english)>& set_english);

// The stored locale under "storage lock"; "ko" when it is absent, another text, or cannot be read.
std::string_view read_ui_locale(core::NamedLock<storage::Database>& storage);

}  // namespace ostrel::desktop
