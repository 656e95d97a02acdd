#pragma once
// A saved button's look, kept beside the library (never part of the skill): every button's in the one
// setting `button_appearances_v1`, an object from skill id text to ButtonAppearance in id order.
//
// ButtonAppearance {"background","radius"[,"image_data_url"],"image_zoom","image_x","image_y",
// "shadow_depth","shadow_color","stroke_width","stroke_color","rotation"[,"app_icon_data_url"],
// "icon_color"}: the two pictures only when set; floats as single precision, whole values with ".0".
// Reading takes the object in any key order or the array in field order; only `background` and
// `radius` are required, the rest take their defaults. The codec accepts each type's full range: the
// bounds a save enforces are `is_valid_button_appearance`'s.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/json/record.hpp"

namespace ostrel::desktop {

struct ButtonAppearance {
    std::string background;   // empty (the theme's) or "#rrggbb"
    std::uint8_t radius = 0;  // percent of the key's side; 50 is a circle
    std::optional<std::string> image_data_url;
    float image_zoom = 1.0f;
    float image_x = 0.0f;
    float image_y = 0.0f;
    std::uint8_t shadow_depth = 0;
    std::string shadow_color;
    std::uint8_t stroke_width = 0;
    std::string stroke_color;
    float rotation = 0.0f;  // degrees
    std::optional<std::string> app_icon_data_url;
    std::string icon_color;
    friend bool operator==(const ButtonAppearance&, const ButtonAppearance&) = default;
};

using ButtonAppearances = std::map<std::string, ButtonAppearance>;

}  // namespace ostrel::desktop

namespace ostrel::core::json {

namespace appearance_json {
using A = desktop::ButtonAppearance;
// A function, not a float constant: clang 16 takes no floating-point template arguments.
constexpr float unit_zoom() { return 1.0f; }
}  // namespace appearance_json

inline constexpr auto kButtonAppearanceJson = record<desktop::ButtonAppearance>(
    "struct ButtonAppearance", field<&appearance_json::A::background>("background"),
    field<&appearance_json::A::radius>("radius"),
    defaulted_optional_field<&appearance_json::A::image_data_url>("image_data_url").omit_if_none(),
    defaulted_field<&appearance_json::A::image_zoom, &appearance_json::unit_zoom>("image_zoom"),
    defaulted_field<&appearance_json::A::image_x>("image_x"),
    defaulted_field<&appearance_json::A::image_y>("image_y"),
    defaulted_field<&appearance_json::A::shadow_depth>("shadow_depth"),
    defaulted_field<&appearance_json::A::shadow_color>("shadow_color"),
    defaulted_field<&appearance_json::A::stroke_width>("stroke_width"),
    defaulted_field<&appearance_json::A::stroke_color>("stroke_color"),
    defaulted_field<&appearance_json::A::rotation>("rotation"),
    defaulted_optional_field<&appearance_json::A::app_icon_data_url>("app_icon_data_url").omit_if_none(),
    defaulted_field<&appearance_json::A::icon_color>("icon_color"));
template <>
struct JsonCodec<desktop::ButtonAppearance> : RecordCodec<kButtonAppearanceJson> {};

}  // namespace ostrel::core::json

namespace ostrel::desktop {

// The setting text, whole: text after the object is refused, a later entry for an id replaces an
// earlier one.
inline core::json::JsonResult<ButtonAppearances> parse_button_appearances_json(std::string_view text) {
    return core::json::read_json_document_as<ButtonAppearances>(text);
}
inline std::string write_button_appearances_json(const ButtonAppearances& map) {
    return core::json::write_json_document_as(map);
}

}  // namespace ostrel::desktop
