#pragma once
// Toast notifications of Windows itself, through the Windows Runtime's toast classes: the toast is an
// XML document of the generic template with the title and the text as its two lines, shown by the
// notifier of the toast's application user model id. Failures carry Windows' text for the code.
#include "ostrel-platform-windows/win/toast_system.hpp"

namespace ostrel::platform::win32 {

class Win32Toasts final : public win::ToastSystem {
public:
    win::FacilityResult<void> show(const win::Toast& toast) const override;
};

// The toast's XML: its duration, and the title and text escaped as XML text.
std::u16string toast_xml(const win::Toast& toast);

}  // namespace ostrel::platform::win32
