#pragma once
// The toast-notification facility. It fails with Windows' text for the failure (a facility error's
// refusal).
#include <string>

#include "ostrel-platform-windows/win/facility_error.hpp"

namespace ostrel::platform::win {

enum class ToastDuration { Short, Long };

struct Toast {
    std::u16string app_user_model_id{};  // whose notification it shows as
    std::u16string title{};
    std::u16string text{};  // the first text line
    ToastDuration duration = ToastDuration::Short;
    bool operator==(const Toast&) const = default;
};

class ToastSystem {
public:
    virtual ~ToastSystem() = default;
    virtual FacilityResult<void> show(const Toast& toast) const = 0;
};

}  // namespace ostrel::platform::win
