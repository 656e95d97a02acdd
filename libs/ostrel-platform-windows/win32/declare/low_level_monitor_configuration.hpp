#pragma once
// The low-level monitor configuration functions of dxva2 (DDC/CI's VCP features), which Debian's
// MinGW-w64 exports from its import library without declaring them. Written from their public
// reference pages.
#include <windows.h>

extern "C" {

// MC_VCP_CODE_TYPE: whether a VCP code sets a value or triggers an action.
enum MC_VCP_CODE_TYPE { MC_MOMENTARY = 0, MC_SET_PARAMETER = 1 };

// The current and maximum value of one VCP feature; `code_type` may be null.
__declspec(dllimport) BOOL WINAPI
    GetVCPFeatureAndVCPFeatureReply(HANDLE monitor, BYTE code, MC_VCP_CODE_TYPE* code_type,
                                    DWORD* current_value, DWORD* maximum_value);
__declspec(dllimport) BOOL WINAPI SetVCPFeature(HANDLE monitor, BYTE code, DWORD new_value);

}  // extern "C"
