#pragma once
// Windows.ApplicationModel.StartupTask, the start-up task a packaged program declares in its
// manifest; Debian's MinGW-w64 headers do not have it. Interface ids and method order as the Windows
// Runtime's public metadata gives them.
#include <windows.h>
// After windows.h, which it needs.
#include <inspectable.h>

#include "ostrel-platform-windows/win32/declare/winrt_runtime.hpp"

namespace ostrel::platform::win32::declare {

inline constexpr std::u16string_view kStartupTaskClass = u"Windows.ApplicationModel.StartupTask";

// StartupTaskState travels as a 32-bit enum.
using StartupTaskStateValue = INT32;

// Windows.ApplicationModel.IStartupTask.
struct IStartupTask : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE
    RequestEnableAsync(IAsyncOperationOf<StartupTaskStateValue>** operation) = 0;
    virtual HRESULT STDMETHODCALLTYPE Disable() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_State(StartupTaskStateValue* state) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TaskId(HSTRING* task_id) = 0;
};

// Windows.ApplicationModel.IStartupTaskStatics.
inline constexpr GUID kIidStartupTaskStatics = {
    0xEE5B60BD, 0xA148, 0x41A7, {0xB2, 0x6E, 0xE8, 0xB8, 0x8A, 0x1E, 0x62, 0xF8}};
struct IStartupTaskStatics : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE GetForCurrentPackageAsync(IInspectable** operation) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAsync(HSTRING task_id,
                                               IAsyncOperationOf<IStartupTask*>** operation) = 0;
};

}  // namespace ostrel::platform::win32::declare
