#pragma once
// HTTP of this machine in WinHTTP's shape: WinHTTP itself on Windows, libcurl elsewhere.
#ifdef _WIN32
#include "ostrel-platform-windows/win/winhttp_system.hpp"
#else
#include "ostrel-platform-windows/win/curl_http_system.hpp"
#endif

namespace ostrel::platform::win {

#ifdef _WIN32
using LocalHttpSystem = WinHttpSystem;
#else
using LocalHttpSystem = CurlHttpSystem;
#endif

}  // namespace ostrel::platform::win
