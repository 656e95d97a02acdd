/*
 * Tells whether the process runs from a package and gives control of its start-up task.
 * startup_task gets the StartupTask factory from the runtime, starts GetAsync, blocks in wait_for
 * until the operation ends and wraps the task it yields in a Task. That object then reads the
 * state, asks for enabling through the same wait, or disables. Failures of the runtime calls pass
 * through failed, which turns the HRESULT into a refusal with text.
 */
#include "ostrel-platform-windows/win32/win32_package.hpp"

#include <windows.h>
// After windows.h, which they need.
#include <asyncinfo.h>
#include <wrl/client.h>

#include <chrono>

#include "ostrel-platform-windows/win32/declare/appmodel.hpp"
#include "ostrel-platform-windows/win32/declare/startup_task.hpp"
#include "ostrel-platform-windows/win32/declare/winrt_runtime.hpp"
#include "ostrel-platform-windows/win32/hresult_text.hpp"

namespace ostrel::platform::win32 {
namespace {

using declare::IAsyncOperationOf;
using Microsoft::WRL::ComPtr;

// An operation that has not ended by then is given up.
constexpr auto kLongestWait = std::chrono::seconds(30);
// Also the usual delay in noticing the end of an operation. With a 30 second limit, a wait comes
// to at most about 3000 polls.
constexpr DWORD kPollMs = 10;
// What an operation still running when the wait ends answers.
const HRESULT kTimedOut = HRESULT_FROM_WIN32(ERROR_TIMEOUT);

// Only the text of the code goes into the error, so callers can't branch on the HRESULT
// afterwards.
std::unexpected<win::FacilityError> failed(HRESULT hr) {
    return std::unexpected(win::FacilityError(win::facility_error::Refused{hresult_text(hr)}));
}

// Waits for an operation of the runtime by its status, then takes its result. Asking for the status
// needs no interface id that depends on the result's type, and no handler object of ours.
template <class Result>
HRESULT wait_for(IAsyncOperationOf<Result>* operation, Result& result) {
    ComPtr<IAsyncInfo> info;
    HRESULT hr = operation->QueryInterface(declare::kIidAsyncInfo, &info);
    if (FAILED(hr)) return hr;
    const auto give_up = std::chrono::steady_clock::now() + kLongestWait;
    AsyncStatus status = AsyncStatus::Started;
    // The status is read before the clock and the sleep, so an operation that has already ended
    // costs no delay, and one that ends during the last sleep still counts as ended.
    while (SUCCEEDED(hr = info->get_Status(&status)) && status == AsyncStatus::Started) {
        if (std::chrono::steady_clock::now() >= give_up) {
            (void)info->Cancel();
            return kTimedOut;
        }
        Sleep(kPollMs);
    }
    if (FAILED(hr)) return hr;
    if (status != AsyncStatus::Completed) {
        HRESULT error = E_FAIL;
        // A cancelled or failed operation may hold no usable error code. E_FAIL stands in for one
        // that can't be read or that reads as success, so that callers testing with FAILED never
        // take an unfilled result for a real one.
        if (FAILED(info->get_ErrorCode(&error)) || SUCCEEDED(error)) error = E_FAIL;
        return error;
    }
    // GetResults is valid only once the operation has completed, which the checks above establish.
    return operation->GetResults(&result);
}

// Keeps one reference to the runtime's task for as long as it lives. Each call goes to that task
// again, so no state is remembered between calls.
class Task final : public win::StartupTask {
public:
    explicit Task(ComPtr<declare::IStartupTask> task) : task_(std::move(task)) {}

    win::FacilityResult<win::StartupTaskState> state() const override {
        declare::StartupTaskStateValue state = 0;
        if (const HRESULT hr = task_->get_State(&state); FAILED(hr)) return failed(hr);
        return state;
    }

    win::FacilityResult<win::StartupTaskState> request_enable() const override {
        ComPtr<IAsyncOperationOf<declare::StartupTaskStateValue>> operation;
        HRESULT hr = task_->RequestEnableAsync(&operation);
        if (FAILED(hr)) return failed(hr);
        declare::StartupTaskStateValue state = 0;
        if (FAILED(hr = wait_for(operation.Get(), state))) return failed(hr);
        return state;
    }

    win::FacilityResult<void> disable() const override {
        if (const HRESULT hr = task_->Disable(); FAILED(hr)) return failed(hr);
        return {};
    }

private:
    ComPtr<declare::IStartupTask> task_;
};

}  // namespace

win::Win32Error Win32Package::current_package_full_name_length() const {
    // Looked up on the first call and kept for the life of the process.
    static const auto get_name =
        declare::kernel32_function<declare::GetCurrentPackageFullNameFn>("GetCurrentPackageFullName");
    // A system without the function runs no process from a package.
    if (!get_name) return win::kAppModelErrorNoPackage;
    UINT32 length = 0;
    // With no buffer and a length of 0, a packaged process answers ERROR_INSUFFICIENT_BUFFER and
    // not success, while an unpackaged one answers the no-package error. The length itself is
    // dropped.
    return static_cast<win::Win32Error>(get_name(&length, nullptr));
}

win::FacilityResult<std::unique_ptr<win::StartupTask>> Win32Package::startup_task(
    std::u16string_view task_id) const {
    const declare::WinRtRuntime& runtime = declare::winrt_runtime();
    if (!runtime.available()) return failed(declare::kClassNotRegistered);
    declare::HString task_class, id;
    HRESULT hr = task_class.assign(declare::kStartupTaskClass);
    if (SUCCEEDED(hr)) hr = id.assign(task_id);
    if (FAILED(hr)) return failed(hr);

    ComPtr<declare::IStartupTaskStatics> statics;
    hr = runtime.get_activation_factory(task_class.get(), declare::kIidStartupTaskStatics, &statics);
    if (FAILED(hr)) return failed(hr);
    ComPtr<IAsyncOperationOf<declare::IStartupTask*>> operation;
    if (FAILED(hr = statics->GetAsync(id.get(), &operation))) return failed(hr);
    declare::IStartupTask* task = nullptr;
    if (FAILED(hr = wait_for(operation.Get(), task))) return failed(hr);
    // An operation can complete and still yield no object, and a Task must not be built around
    // null, since its methods use the pointer unchecked.
    if (!task) return failed(E_POINTER);
    ComPtr<declare::IStartupTask> owned;
    owned.Attach(task);  // GetResults hands over its reference
    return std::make_unique<Task>(std::move(owned));
}

}  // namespace ostrel::platform::win32
