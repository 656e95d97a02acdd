/*
 * Settles the interface language in the settings at start-up and answers later lookups of it.
 * init_ui_locale keeps a valid entry or stores a choice, then hands on what it reads back.
 * read_ui_locale takes the lock itself and never writes.
 */
#include "process/ui_locale.hpp"

#include "ostrel-core/support/try.hpp"
#include "ostrel-storage/settings.hpp"
#include "process/locks.hpp"

namespace ostrel::desktop {
namespace {

constexpr std::string_view kKorean = "ko";
constexpr std::string_view kEnglish = "en";

storage::StorageResult<std::string_view> choose_ui_locale(storage::Database& db, std::uint16_t ui_language) {
    if (!db.was_created()) return kKorean;
    // A marker on a library made by this start means a former program already ran on it.
    for (std::string_view marker : {storage::kBrowserBasicsInitializedKey, kPadEntryInitializedKey}) {
        OSTREL_TRY(value, storage::read_setting(db, marker));
        if (value) return kKorean;
    }
    // The mask drops the sublanguage: 0x0412 & 0x3ff is 0x12, so "ko"; 0x0409 leaves 0x09, so
    // "en".
    return (ui_language & kPrimaryLanguageMask) == kKoreanPrimaryLanguage ? kKorean : kEnglish;
}

}  // namespace

bool is_ui_locale(std::string_view text) { return text == kKorean || text == kEnglish; }

storage::StorageResult<void> init_ui_locale(storage::Database& db, std::uint16_t ui_language,
                                            const std::function<void(bool english)>& set_english) {
    // A failed read returns here, so it never leads to overwriting the setting.
    OSTREL_TRY(stored, storage::read_setting(db, kUiLocaleKey));
    if (!stored || !is_ui_locale(*stored)) {
        OSTREL_TRY(chosen, choose_ui_locale(db, ui_language));
        OSTREL_TRY_VOID(storage::write_setting(db, kUiLocaleKey, chosen));
    }
    OSTREL_TRY(now, storage::read_setting(db, kUiLocaleKey));
    set_english(now == kEnglish);
    return {};
}

std::string_view read_ui_locale(core::NamedLock<storage::Database>& storage) {
    auto value = storage::read_setting(*take_lock(storage), kUiLocaleKey);
    // The result views a constant, not `value`, which is destroyed on return.
    return value && *value == kEnglish ? kEnglish : kKorean;
}

}  // namespace ostrel::desktop
