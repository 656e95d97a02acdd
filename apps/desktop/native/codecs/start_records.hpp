#pragma once
// A skill's start methods: the ways other than its button to start it. One `Starts` per skill, every
// skill's kept together in the setting `skill_start_methods_v1` as one object in id order, and carried
// by `get_starts` and `set_starts`.
//
// Starts {"enabled":…,"methods":[…]}; StartMethod, tagged by "kind":
//   {"kind":"shortcut","keys":"Ctrl+Alt+K"}
//   {"kind":"app","app":{"binding_id":…,"display_name":…},"running":…}
//   {"kind":"device","id":…,"connected":…}
//   {"kind":"time","days":[…],"hour":…,"minute":…}
// The records set no limits of their own; the store's rules decide what is saved.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ostrel-core/json/document.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model/open_params.hpp"
#include "ostrel-core/model_json/open_params.hpp"

namespace ostrel::desktop {

namespace start_method {
struct Shortcut {
    std::string keys;  // the chord text as the person recorded it
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};
struct App {
    core::AppRef app;
    bool running = false;
    friend bool operator==(const App&, const App&) = default;
};
struct Device {
    std::string id;
    bool connected = false;
    friend bool operator==(const Device&, const Device&) = default;
};
struct Time {
    std::vector<std::uint16_t> days;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    friend bool operator==(const Time&, const Time&) = default;
};
}  // namespace start_method

using StartMethod =
    std::variant<start_method::Shortcut, start_method::App, start_method::Device, start_method::Time>;
inline constexpr std::array<std::string_view, 4> kStartMethodNames{"shortcut", "app", "device", "time"};

struct Starts {
    bool enabled = false;
    std::vector<StartMethod> methods;
    friend bool operator==(const Starts&, const Starts&) = default;
};

// Every skill's starts by the skill's id text, in byte order of the ids.
using StartMethodsMap = std::map<std::string, Starts>;

}  // namespace ostrel::desktop

namespace ostrel::core::json {

namespace start_json {
namespace sm = desktop::start_method;
inline constexpr auto kShortcut =
    record<sm::Shortcut>("struct variant StartMethod::Shortcut", field<&sm::Shortcut::keys>("keys"));
inline constexpr auto kApp = record<sm::App>("struct variant StartMethod::App", field<&sm::App::app>("app"),
                                             field<&sm::App::running>("running"));
inline constexpr auto kDevice =
    record<sm::Device>("struct variant StartMethod::Device", field<&sm::Device::id>("id"),
                       field<&sm::Device::connected>("connected"));
inline constexpr auto kTime =
    record<sm::Time>("struct variant StartMethod::Time", field<&sm::Time::days>("days"),
                     field<&sm::Time::hour>("hour"), field<&sm::Time::minute>("minute"));
inline constexpr auto kStartMethod = internally_tagged<desktop::StartMethod>(
    "kind", "internally tagged enum StartMethod",
    variant_body<RecordCodec<kShortcut>>(desktop::kStartMethodNames[0]),
    variant_body<RecordCodec<kApp>>(desktop::kStartMethodNames[1]),
    variant_body<RecordCodec<kDevice>>(desktop::kStartMethodNames[2]),
    variant_body<RecordCodec<kTime>>(desktop::kStartMethodNames[3]));
}  // namespace start_json
template <>
struct JsonCodec<desktop::StartMethod> : InternallyTaggedCodec<start_json::kStartMethod> {};

inline constexpr auto kStartsJson =
    record<desktop::Starts>("struct Starts", field<&desktop::Starts::enabled>("enabled"),
                            field<&desktop::Starts::methods>("methods"));
template <>
struct JsonCodec<desktop::Starts> : RecordCodec<kStartsJson> {};

}  // namespace ostrel::core::json

namespace ostrel::desktop {

// The whole setting text; a later entry for an id replaces an earlier one, text after the object is
// refused.
inline core::json::JsonResult<StartMethodsMap> parse_skill_starts_json(std::string_view text) {
    return core::json::read_json_document_as<StartMethodsMap>(text);
}
inline std::string write_skill_starts_json(const StartMethodsMap& map) {
    return core::json::write_json_document_as(map);
}

}  // namespace ostrel::desktop
