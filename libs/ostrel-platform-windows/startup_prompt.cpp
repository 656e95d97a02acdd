/*
 * Asks in a message box whether to get the web runtime, and opens its download page on Yes; any
 * other answer counts as success.
 */
#include "ostrel-platform-windows/startup_prompt.hpp"

#include "ostrel-platform-windows/apps.hpp"

namespace ostrel::platform {
namespace {
constexpr std::uint16_t kPrimaryLanguageMask = 0x3FF;
constexpr std::uint16_t kLangKorean = 0x12;
}  // namespace

engine::PlatformResult<void> prompt_webview2_install(const Systems& systems) {
    // The low ten bits hold the primary language, so 0x0412 masked with 0x3FF gives 0x12, whatever
    // the region.
    const bool korean = (systems.ui.user_default_ui_language() & kPrimaryLanguageMask) == kLangKorean;
    const std::int32_t answer =
        systems.ui.message_box(korean ? kWebViewPromptKo : kWebViewPromptEn, kPromptCaption,
                               win::kMbYesNo | win::kMbIconWarning | win::kMbDefButton2);
    if (answer != win::kIdYes) return {};
    return shell_open(systems.shell, kWebViewDownloadPage, engine::operation_text::kOpenWebsite);
}

}  // namespace ostrel::platform
