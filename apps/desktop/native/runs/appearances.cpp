/*
 * Validates how buttons look and stores a look together with its skill. All looks share one
 * settings value, a JSON map keyed by skill id, so storing one means reading the whole map,
 * replacing an entry and writing the text back. The caller gets the earlier skill and the earlier
 * text in return.
 */
#include "runs/appearances.hpp"

#include <cmath>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/validation/skill_validation.hpp"
#include "ostrel-storage/settings.hpp"
#include "ostrel-storage/skills.hpp"
#include "runs/call_graph.hpp"
#include "runs/templates.hpp"
#include "shell/web_protocol.hpp"

namespace ostrel::desktop::runs {
namespace {

constexpr std::string_view kPngDataUrlPrefix = "data:image/png;base64,";
// The limits count characters of the whole data URL, prefix included, not image bytes. Base64
// spends 4 characters on 3 bytes, so 200,000 characters carry just under 150,000 bytes.
constexpr std::size_t kMaxImageDataUrlBytes = 3'000'000;
constexpr std::size_t kSmallIconLimit = 200'000;
constexpr std::size_t kLargeIconLimit = 360'000;
constexpr std::size_t kHeaderBase64Chars = 32;  // 24 bytes: signature, IHDR length and type, width, height
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The cast keeps bytes from 0x80 up from sign-extending over the higher bits. The bytes 00 00 01
// 00 give 256.
std::uint32_t big_endian_u32(std::string_view bytes) {
    std::uint32_t value = 0;
    for (char c : bytes) value = (value << 8) | static_cast<unsigned char>(c);
    return value;
}

// The map a stored text holds; none stored is the empty map.
std::expected<ButtonAppearances, UiError> appearances_from(const std::optional<std::string>& text) {
    if (!text) return ButtonAppearances{};
    auto map = parse_button_appearances_json(*text);
    // Unreadable text is an error, not an empty map; otherwise the next store would overwrite
    // every saved look.
    if (!map) return refuse(row_of(texts::kTextRows, texts::kAppearanceUnreadable));
    return std::move(*map);
}

// Both bounds are included; NaN and the infinities fail.
bool within(float value, float low, float high) {
    return std::isfinite(value) && value >= low && value <= high;
}

}  // namespace

// Empty text stands for the theme's colour. "#1a2B3c" passes, while "#fff" fails on its length.
bool is_theme_or_hex_colour(std::string_view text) {
    if (text.empty()) return true;
    if (text.size() != 7 || text[0] != '#') return false;
    for (char c : text.substr(1))
        if (!is_hex_digit(c)) return false;
    return true;
}

// Picks the size limit from the dimensions the PNG header declares, without decoding the image.
// Anything that cannot be read as such a header gets the small limit, so a malformed icon never
// earns the larger one.
std::size_t app_icon_limit(std::string_view data_url) {
    if (!data_url.starts_with(kPngDataUrlPrefix)) return kSmallIconLimit;
    const std::string_view base64 = data_url.substr(kPngDataUrlPrefix.size());
    if (base64.size() < kHeaderBase64Chars) return kSmallIconLimit;
    // 32 is a multiple of four, so this slice decodes by itself, to exactly 24 bytes when it has
    // no padding.
    const auto header = shell::decode_base64(base64.substr(0, kHeaderBase64Chars));
    if (!header || header->size() != 24 || !header->starts_with(kPngSignature) ||
        header->substr(12, 4) != "IHDR")
        return kSmallIconLimit;
    // Width sits at byte 16 and height at byte 20, after the 8-byte signature, the 4-byte length
    // and the 4-byte type.
    const std::uint32_t side =
        std::max(big_endian_u32(header->substr(16, 4)), big_endian_u32(header->substr(20, 4)));
    // The longer side decides: 48 by 128 gets 360,000, while 64 by 64 and 300 by 40 get 200,000.
    return side >= 65 && side <= 256 ? kLargeIconLimit : kSmallIconLimit;
}

bool is_valid_button_appearance(const ButtonAppearance& a) {
    if (a.image_data_url && (a.image_data_url->size() > kMaxImageDataUrlBytes ||
                             !a.image_data_url->starts_with(kPngDataUrlPrefix)))
        return false;
    if (a.app_icon_data_url && (!a.app_icon_data_url->starts_with(kPngDataUrlPrefix) ||
                                a.app_icon_data_url->size() > app_icon_limit(*a.app_icon_data_url)))
        return false;
    for (const std::string* colour : {&a.background, &a.shadow_color, &a.stroke_color, &a.icon_color})
        if (!is_theme_or_hex_colour(*colour)) return false;
    return a.radius <= 50 && a.shadow_depth <= 24 && a.stroke_width <= 8 && within(a.rotation, -180, 180) &&
           within(a.image_zoom, 1, 3) && within(a.image_x, -1, 1) && within(a.image_y, -1, 1);
}

std::expected<ButtonAppearances, UiError> load_button_appearances(storage::Database& db, LogSink& log) {
    OSTREL_TRY_MAP(text, from_storage(log), storage::read_setting(db, kButtonAppearancesKey));
    return appearances_from(text);
}

std::expected<StoredAppearance, UiError> store_skill_with_appearance(
    storage::Database& db, LogSink& log, const core::Skill& skill, const ButtonAppearance& appearance,
    const std::optional<storage::AppBindingRecord>& new_binding) {
    // The checks come before any write, so a refused skill leaves the library as it was.
    OSTREL_TRY_MAP_VOID(validation_error_message, core::validate_skill(skill));
    OSTREL_TRY_VOID(refuse_builtin_id(skill.id));
    OSTREL_TRY_VOID(check_skill_call_graph(db, skill, log));

    // Captured ahead of the write, which replaces both values.
    StoredAppearance before;
    OSTREL_TRY_MAP(previous, from_storage(log), storage::load_skill(db, skill.id));
    before.previous_skill = std::move(previous);
    OSTREL_TRY_MAP(previous_text, from_storage(log), storage::read_setting(db, kButtonAppearancesKey));
    before.previous_appearances = std::move(previous_text);

    OSTREL_TRY(map, appearances_from(before.previous_appearances));
    // Adds the entry or replaces the skill's earlier one; the other skills' looks are carried
    // over.
    map.insert_or_assign(core::to_string(skill.id), appearance);
    const std::string text = write_button_appearances_json(map);

    OSTREL_TRY_MAP_VOID(from_storage(log),
                        storage::apply_skill_setup_changes(db, skill.id, skill, kButtonAppearancesKey, text,
                                                           new_binding, std::nullopt));
    return before;
}

}  // namespace ostrel::desktop::runs
