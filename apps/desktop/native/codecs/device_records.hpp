#pragma once
// The records of the device, window, study and app commands, written by their field tables (compact,
// members in table order):
//
//   list_devices        [{"id","name","kind"[,"supported"]}]   `supported` left out when unknown
//   list_windows        {"monitors","layout":[MonitorRect],"windows":[WindowChoice]}
//                       MonitorRect {"index","primary","x","y","width","height"}
//                       WindowChoice {"app":AppChoice,"monitor","x","y","width","height","maximized"}
//   adjust_brightness   [{"id","name","value"|null,"error"|null}]
//   study_status        {"active","started_at"|null,"ends_at"|null,"keep_screen_on"}
//   list_apps, …        AppChoice {"display_name","target","kind"}
//
// and the stored remembered device settings (`device_memory_v1`): an object of bundle name to a list
// of {"setting","original","last"}, names in byte order.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "codecs/app_binding_records.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/model/device_params.hpp"
#include "ostrel-core/model_json/device_params.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-engine/platform_ops.hpp"

namespace ostrel::desktop {

// A program offered to the person: an Apps-folder item or a program file.
struct AppChoice {
    std::string display_name;
    std::string target;  // the Apps-folder id or the path, passed back unchanged by the pages
    storage::AppBindingKind kind = storage::AppBindingKind::Path;
    friend bool operator==(const AppChoice&, const AppChoice&) = default;
};

// The offer of an app the platform listed (installed, open, or the app of a window); a path's bytes
// that are not UTF-8 become U+FFFD.
template <class Entry>
AppChoice app_choice_from_entry(const Entry& entry) {
    if (const auto* folder = std::get_if<engine::app_target::AppsFolder>(&entry.target))
        return {entry.name, folder->id, storage::AppBindingKind::AppsFolder};
    return {entry.name, core::to_valid_utf8(std::get<engine::app_target::Path>(entry.target).path),
            storage::AppBindingKind::Path};
}

// One open window where it stands, in the shape of a stored window placement.
struct WindowChoice {
    AppChoice app;
    std::uint8_t monitor = 0;
    std::int32_t x = 0;  // from the monitor's work area
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool maximized = false;
    friend bool operator==(const WindowChoice&, const WindowChoice&) = default;
};

struct WindowsNow {
    std::uint64_t monitors = 0;  // the length of `layout`
    std::vector<engine::MonitorRect> layout;
    std::vector<WindowChoice> windows;
    friend bool operator==(const WindowsNow&, const WindowsNow&) = default;
};

// One monitor's outcome of a brightness change: exactly one of `value` and `error` is set.
struct BrightnessResult {
    std::string id;
    std::string name;
    std::optional<std::uint8_t> value;
    std::optional<std::string> error;
    friend bool operator==(const BrightnessResult&, const BrightnessResult&) = default;
};

// One remembered setting: its value before the flow, and the value the flow last left it at.
struct Remembered {
    core::DeviceSetting setting;
    core::DeviceValue original;
    core::DeviceValue last;
    friend bool operator==(const Remembered&, const Remembered&) = default;
};

// Bundles by name, in byte order of the names.
using DeviceMemory = std::map<std::string, std::vector<Remembered>>;

}  // namespace ostrel::desktop

namespace ostrel::core::json {

inline constexpr auto kDeviceInfoJson = record<engine::DeviceInfo>(
    "struct DeviceInfo", field<&engine::DeviceInfo::id>("id"), field<&engine::DeviceInfo::name>("name"),
    field<&engine::DeviceInfo::kind>("kind"),
    optional_field<&engine::DeviceInfo::supported>("supported").omit_if_none());
template <>
struct JsonCodec<engine::DeviceInfo> : RecordCodec<kDeviceInfoJson> {};

inline constexpr auto kMonitorRectJson = record<engine::MonitorRect>(
    "struct MonitorRect", field<&engine::MonitorRect::index>("index"),
    field<&engine::MonitorRect::primary>("primary"), field<&engine::MonitorRect::x>("x"),
    field<&engine::MonitorRect::y>("y"), field<&engine::MonitorRect::width>("width"),
    field<&engine::MonitorRect::height>("height"));
template <>
struct JsonCodec<engine::MonitorRect> : RecordCodec<kMonitorRectJson> {};

inline constexpr auto kAppChoiceJson = record<desktop::AppChoice>(
    "struct AppChoice", field<&desktop::AppChoice::display_name>("display_name"),
    field<&desktop::AppChoice::target>("target"), field<&desktop::AppChoice::kind>("kind"));
template <>
struct JsonCodec<desktop::AppChoice> : RecordCodec<kAppChoiceJson> {};

inline constexpr auto kWindowChoiceJson = record<desktop::WindowChoice>(
    "struct WindowChoice", field<&desktop::WindowChoice::app>("app"),
    field<&desktop::WindowChoice::monitor>("monitor"), field<&desktop::WindowChoice::x>("x"),
    field<&desktop::WindowChoice::y>("y"), field<&desktop::WindowChoice::width>("width"),
    field<&desktop::WindowChoice::height>("height"), field<&desktop::WindowChoice::maximized>("maximized"));
template <>
struct JsonCodec<desktop::WindowChoice> : RecordCodec<kWindowChoiceJson> {};

inline constexpr auto kWindowsNowJson = record<desktop::WindowsNow>(
    "struct WindowsNow", field<&desktop::WindowsNow::monitors>("monitors"),
    field<&desktop::WindowsNow::layout>("layout"), field<&desktop::WindowsNow::windows>("windows"));
template <>
struct JsonCodec<desktop::WindowsNow> : RecordCodec<kWindowsNowJson> {};

inline constexpr auto kBrightnessResultJson =
    record<desktop::BrightnessResult>("struct BrightnessResult", field<&desktop::BrightnessResult::id>("id"),
                                      field<&desktop::BrightnessResult::name>("name"),
                                      optional_field<&desktop::BrightnessResult::value>("value"),
                                      optional_field<&desktop::BrightnessResult::error>("error"));
template <>
struct JsonCodec<desktop::BrightnessResult> : RecordCodec<kBrightnessResultJson> {};

inline constexpr auto kStudyStatusJson =
    record<engine::StudyStatus>("struct StudyStatus", field<&engine::StudyStatus::active>("active"),
                                optional_field<&engine::StudyStatus::started_at>("started_at"),
                                optional_field<&engine::StudyStatus::ends_at>("ends_at"),
                                field<&engine::StudyStatus::keep_screen_on>("keep_screen_on"));
template <>
struct JsonCodec<engine::StudyStatus> : RecordCodec<kStudyStatusJson> {};

inline constexpr auto kRememberedJson = record<desktop::Remembered>(
    "struct Remembered", field<&desktop::Remembered::setting>("setting"),
    field<&desktop::Remembered::original>("original"), field<&desktop::Remembered::last>("last"));
template <>
struct JsonCodec<desktop::Remembered> : RecordCodec<kRememberedJson> {};

}  // namespace ostrel::core::json
