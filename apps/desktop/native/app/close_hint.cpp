#include "app/close_hint.hpp"

#include "ostrel-storage/settings.hpp"

namespace ostrel::desktop {

bool take_close_hint(storage::Database& db) {
    const auto shown = storage::read_setting(db, kCloseHintShownKey);
    if (shown && *shown) return false;
    (void)storage::write_setting(db, kCloseHintShownKey, "1");  // tried again on the next close
    return true;
}

}  // namespace ostrel::desktop
