/*
 * Rewrites the "win" parts of a page's chord text and leaves the shell to judge and normalise the
 * result.
 */
#include "shortcuts/shortcut_keys.hpp"

#include "ostrel-core/text/ascii.hpp"
#include "shell/accelerator.hpp"

namespace ostrel::desktop {

std::expected<Chord, UiError> parse_shortcut_keys(std::string_view keys) {
    std::string rewritten;
    // Each "win" grows by two characters as "Super", so eight spare bytes cover four of them.
    rewritten.reserve(keys.size() + 8);
    while (true) {
        const auto plus = keys.find('+');
        // Without a further plus, `substr` takes the whole remainder.
        const std::string_view part = keys.substr(0, plus);
        rewritten += core::equals_ascii_ci(part, "win") ? std::string_view("Super") : part;
        if (plus == std::string_view::npos) break;
        rewritten += '+';
        keys.remove_prefix(plus + 1);
    }
    auto accelerator = shell::canonical_accelerator(rewritten);
    if (!accelerator) return refuse(row_of(app_texts::kTextRows, kShortcutKeyRefused));
    return Chord{std::move(*accelerator)};
}

}  // namespace ostrel::desktop
