#pragma once
// Button appearances: each saved button's look, kept per skill id in the setting
// `button_appearances_v1` (the map of codecs/appearance_records.hpp) and stored in the same
// transaction as its skill. Built-in templates never have an entry.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "codecs/appearance_records.hpp"
#include "codecs/log_sink.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-core/model/skill.hpp"
#include "ostrel-storage/bindings.hpp"
#include "ostrel-storage/database.hpp"
#include "runs/texts.hpp"

namespace ostrel::desktop::runs {

inline constexpr std::string_view kButtonAppearancesKey = "button_appearances_v1";
inline constexpr std::string_view kButtonAppearancesChangedEvent = "ostrel://button-appearances-changed";
using texts::kAppearanceNotSaved;
using texts::kAppearanceUnreadable;
using texts::kCheckAppearance;

// Empty, or "#" and six hex digits in either case.
bool is_theme_or_hex_colour(std::string_view text);

// The byte limit of a program or site icon: 360,000 when its PNG header says its larger side is 65 to
// 256 pixels, else 200,000. Only the first 32 base64 characters after the prefix are read.
std::size_t app_icon_limit(std::string_view data_url);

// The bounds a saved appearance keeps: PNG data URLs within their sizes, colours empty or "#rrggbb",
// radius ≤ 50, shadow ≤ 24, border ≤ 8, rotation −180..180, zoom 1..3, offsets −1..1, all finite.
bool is_valid_button_appearance(const ButtonAppearance& appearance);

// The map through the caller's connection: empty when none is stored; a storage failure its sentence
// (logged); a text that does not read "버튼 모양을 읽지 못했습니다", nothing repaired.
std::expected<ButtonAppearances, UiError> load_button_appearances(storage::Database& db, LogSink& log);

// What a setup save puts back when a later step fails.
struct StoredAppearance {
    std::optional<core::Skill> previous_skill;        // none: the skill is new
    std::optional<std::string> previous_appearances;  // the setting's text before, none when absent
};

// Stores the skill with its appearance (and a new app binding, when given) in one transaction, after
// validation, the built-in guard and the call-graph check; the first failure writes nothing. The
// caller holds "storage lock".
std::expected<StoredAppearance, UiError> store_skill_with_appearance(
    storage::Database& db, LogSink& log, const core::Skill& skill, const ButtonAppearance& appearance,
    const std::optional<storage::AppBindingRecord>& new_binding);

}  // namespace ostrel::desktop::runs
