#pragma once
// The message box the start-up shows when the web runtime that renders every page is missing: in
// Korean on a Korean Windows, in English otherwise, with No preselected; Yes opens the runtime's
// download page.
#include <string_view>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

inline constexpr std::u16string_view kPromptCaption = u"KESTOVAN";
inline constexpr std::u16string_view kWebViewPromptKo =
    u"KESTOVAN 화면을 열려면 Microsoft Edge WebView2 Runtime을 설치하거나 복구해야 합니다.\nMicrosoft 설치 "
    u"안내 페이지를 "
    u"여시겠습니까?";
inline constexpr std::u16string_view kWebViewPromptEn =
    u"Install or repair Microsoft Edge WebView2 Runtime to open KESTOVAN.\nOpen Microsoft's installation "
    u"page?";
inline constexpr std::string_view kWebViewDownloadPage =
    "https://developer.microsoft.com/microsoft-edge/webview2/";

// Fails only when the person asked for the page and it could not be opened.
engine::PlatformResult<void> prompt_webview2_install(const Systems& systems);

}  // namespace ostrel::platform
