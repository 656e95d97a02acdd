#pragma once
// Where the home window is to open: the intent a page command or the tray leaves for it, and the
// reply of `take_main_intent`. Its JSON is adjacently tagged, "kind" and "value": the four intents
// without a value write the tag alone ({"kind":"home"}), create its flag ({"kind":"create",
// "value":true}) and editor the skill id ({"kind":"editor","value":"…"}); no intent is null.
#include <array>
#include <string>
#include <string_view>
#include <variant>

#include "ostrel-core/json/codec.hpp"
#include "ostrel-core/json/tagged.hpp"

namespace ostrel::desktop {

namespace intent {
struct Home {
    friend bool operator==(const Home&, const Home&) = default;
};
struct Settings {
    friend bool operator==(const Settings&, const Settings&) = default;
};
struct PadEditor {
    friend bool operator==(const PadEditor&, const PadEditor&) = default;
};
// The template gallery, on its "열기" category when `open`.
struct Create {
    bool open = false;
    friend bool operator==(const Create&, const Create&) = default;
};
// The editor of the skill with this id.
struct Editor {
    std::string id;
    friend bool operator==(const Editor&, const Editor&) = default;
};
struct Quickbar {
    friend bool operator==(const Quickbar&, const Quickbar&) = default;
};
}  // namespace intent

using MainIntent = std::variant<intent::Home, intent::Settings, intent::PadEditor, intent::Create,
                                intent::Editor, intent::Quickbar>;

// The kinds by variant index.
inline constexpr std::array<std::string_view, 6> kMainIntentKinds{"home",   "settings", "pad-editor",
                                                                  "create", "editor",   "quickbar"};

}  // namespace ostrel::desktop

namespace ostrel::core::json {

inline constexpr auto kMainIntentJson = adjacently_tagged<desktop::MainIntent>(
    "kind", "value", "adjacently tagged enum MainIntent", unit_content_variant(desktop::kMainIntentKinds[0]),
    unit_content_variant(desktop::kMainIntentKinds[1]), unit_content_variant(desktop::kMainIntentKinds[2]),
    content_variant<BoolCodec>(desktop::kMainIntentKinds[3]),
    content_variant<StringCodec>(desktop::kMainIntentKinds[4]),
    unit_content_variant(desktop::kMainIntentKinds[5]));
template <>
struct JsonCodec<desktop::MainIntent> : AdjacentlyTaggedCodec<kMainIntentJson> {};

}  // namespace ostrel::core::json
