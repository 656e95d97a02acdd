#pragma once
// The first-run guide's state and the drawer's opening, with their JSON forms.
//
// PadOnboarding {"quickbar_guide","tip_stage","gallery","return_tip","bar_tip","first_success",
// "after_success_tip"}: the reply of `get_pad_onboarding`.
// PopupOpened {"edge","anchor","corner"}: the payload of `ostrel://popup-opened`; an anchor that is
// not finite is written as null.
#include <cstdint>
#include <optional>
#include <string>

#include "ostrel-core/json/record.hpp"

namespace ostrel::desktop {

struct PadOnboarding {
    bool quickbar_guide = false;
    std::uint8_t tip_stage = 0;
    bool gallery = false;
    bool return_tip = false;
    bool bar_tip = false;
    bool first_success = false;
    bool after_success_tip = false;
    friend bool operator==(const PadOnboarding&, const PadOnboarding&) = default;
};

struct PopupOpened {
    std::string edge;
    std::optional<double> anchor;  // logical pixels along the edge
    bool corner = false;
    friend bool operator==(const PopupOpened&, const PopupOpened&) = default;
};

}  // namespace ostrel::desktop

namespace ostrel::core::json {

inline constexpr auto kPadOnboardingJson = record<desktop::PadOnboarding>(
    "struct PadOnboarding", field<&desktop::PadOnboarding::quickbar_guide>("quickbar_guide"),
    field<&desktop::PadOnboarding::tip_stage>("tip_stage"),
    field<&desktop::PadOnboarding::gallery>("gallery"),
    field<&desktop::PadOnboarding::return_tip>("return_tip"),
    field<&desktop::PadOnboarding::bar_tip>("bar_tip"),
    field<&desktop::PadOnboarding::first_success>("first_success"),
    field<&desktop::PadOnboarding::after_success_tip>("after_success_tip"));
template <>
struct JsonCodec<desktop::PadOnboarding> : RecordCodec<kPadOnboardingJson> {};

inline constexpr auto kPopupOpenedJson = record<desktop::PopupOpened>(
    "struct PopupOpened", field<&desktop::PopupOpened::edge>("edge"),
    optional_field<&desktop::PopupOpened::anchor>("anchor"), field<&desktop::PopupOpened::corner>("corner"));
template <>
struct JsonCodec<desktop::PopupOpened> : RecordCodec<kPopupOpenedJson> {};

}  // namespace ostrel::core::json
