#pragma once
// The two answers every device operation shares: the refusal of a device, setting or value this PC
// cannot take, and the device error of a Windows call that failed, whose detail names the call and
// its code for the log.
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "ostrel-core/support/try.hpp"
#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform {

// "IMMDevice::GetState: hresult 0x80070490".
std::string failed_call(std::string_view call, win::Hresult code);
// "GetNumberOfPhysicalMonitorsFromHMONITOR: win32 error 87".
std::string failed_win32_call(std::string_view call, win::Win32Error code);
// A call that reported success and handed back no object: "IMMDevice::Activate: no object".
std::string call_without_object(std::string_view call);

// `NotSupported` "이 기기의 설정".
engine::PlatformError device_refusal();
// `Unexpected` "기기 설정" with the detail.
engine::PlatformError device_error(std::string detail);

// The object a COM call handed back, or the device error of its failure or of its empty answer.
template <class T, class MakeError>
engine::PlatformResult<std::unique_ptr<T>> object_or(std::expected<std::unique_ptr<T>, win::Hresult> answer,
                                                     std::string_view call, MakeError make_error) {
    OSTREL_TRY_MAP(
        object, [&](win::Hresult code) { return make_error(failed_call(call, code)); }, std::move(answer));
    if (!object) return std::unexpected(make_error(call_without_object(call)));
    return std::move(object);
}
template <class T>
engine::PlatformResult<std::unique_ptr<T>> device_object(
    std::expected<std::unique_ptr<T>, win::Hresult> answer, std::string_view call) {
    return object_or(std::move(answer), call, device_error);
}

}  // namespace ostrel::platform
