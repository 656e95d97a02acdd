/*
 * Turns the name and code of a failed Windows call into a detail string, and builds the platform
 * errors that carry it or refuse the request.
 */
#include "ostrel-platform-windows/device_errors.hpp"

#include <fmt/format.h>

namespace ostrel::platform {

namespace pe = engine::platform_error;
namespace op = engine::operation_text;

// The cast drops the sign: 0x80070005 is negative as a signed code and would print with a minus
// instead of its eight hex digits.
std::string failed_call(std::string_view call, win::Hresult code) {
    return fmt::format("{}: hresult 0x{:08X}", call, static_cast<std::uint32_t>(code));
}

std::string failed_win32_call(std::string_view call, win::Win32Error code) {
    return fmt::format("{}: win32 error {}", call, code);
}

std::string call_without_object(std::string_view call) { return fmt::format("{}: no object", call); }

engine::PlatformError device_refusal() { return pe::NotSupported{std::string(op::kThisDeviceSetting)}; }

engine::PlatformError device_error(std::string detail) {
    return pe::Unexpected{std::string(op::kDeviceSettings), std::move(detail)};
}

}  // namespace ostrel::platform
