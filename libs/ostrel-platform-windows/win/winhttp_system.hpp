#pragma once
// HTTP of a Windows machine: WinHTTP itself, each call the one the interface names. Failures carry
// WinHTTP's own message text.
#include "ostrel-platform-windows/win/http_system.hpp"

namespace ostrel::platform::win {

class WinHttpSystem final : public HttpSystem {
public:
    std::expected<std::unique_ptr<HttpSession>, HttpError> open(std::u16string_view user_agent,
                                                                HttpProxy proxy) const override;
};

}  // namespace ostrel::platform::win
