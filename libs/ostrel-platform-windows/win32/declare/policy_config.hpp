#pragma once
// The endpoint-policy object of Core Audio, which sets the default endpoint of a role. Windows ships it
// without publishing it in any SDK; what is known of it comes from public write-ups of its interface.
// Only SetDefaultEndpoint is called here: the ten methods before it in the interface (device formats,
// processing periods, share modes, endpoint properties) hold their places in the table and nothing more.
#include <mmdeviceapi.h>
#include <unknwn.h>
#include <windows.h>

namespace ostrel::platform::win32 {

// {870AF99C-171D-4F9E-AF0D-E63DF40C2BC9}
inline constexpr CLSID kClsidPolicyConfigClient = {
    0x870AF99C, 0x171D, 0x4F9E, {0xAF, 0x0D, 0xE6, 0x3D, 0xF4, 0x0C, 0x2B, 0xC9}};
// {F8679F50-850A-41CF-9C72-430F290290C8}
inline constexpr IID kIidPolicyConfig = {
    0xF8679F50, 0x850A, 0x41CF, {0x9C, 0x72, 0x43, 0x0F, 0x29, 0x02, 0x90, 0xC8}};

class PolicyConfigInterface : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE not_used_0() = 0;
    virtual HRESULT STDMETHODCALLTYPE not_used_1() = 0;
    virtual HRESULT STDMETHODCALLTYPE not_used_2() = 0;
    virtual HRESULT STDMETHODCALLTYPE not_used_3() = 0;
    virtual HRESULT STDMETHODCALLTYPE not_used_4() = 0;
    virtual HRESULT STDMETHODCALLTYPE not_used_5() = 0;
    virtual HRESULT STDMETHODCALLTYPE not_used_6() = 0;
    virtual HRESULT STDMETHODCALLTYPE not_used_7() = 0;
    virtual HRESULT STDMETHODCALLTYPE not_used_8() = 0;
    virtual HRESULT STDMETHODCALLTYPE not_used_9() = 0;
    // The endpoint by its id, a NUL-terminated UTF-16 text; the role as ERole.
    virtual HRESULT STDMETHODCALLTYPE SetDefaultEndpoint(PCWSTR device_id, ERole role) = 0;
};

}  // namespace ostrel::platform::win32
