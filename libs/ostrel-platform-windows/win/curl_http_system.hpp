#pragma once
// HTTP of this machine, on libcurl, in the shape WinHTTP gives the platform logic. Bodies are pulled
// chunk by chunk: libcurl holds at most one chunk more than the reader has taken, so a limit the
// reader enforces holds while receiving. Redirects are followed here, by WinHTTP's default policy.
// Time-outs: resolving and connecting share one bound (their sum), sending and receiving end once no
// byte has moved for their time.
#include "ostrel-platform-windows/win/http_system.hpp"

namespace ostrel::platform::win {

class CurlHttpSystem final : public HttpSystem {
public:
    CurlHttpSystem();
    std::expected<std::unique_ptr<HttpSession>, HttpError> open(std::u16string_view user_agent,
                                                                HttpProxy proxy) const override;
};

}  // namespace ostrel::platform::win
