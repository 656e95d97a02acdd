#pragma once
// COM's per-thread start.
#include <cstdint>

#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::win {

inline constexpr std::uint32_t kCoinitApartmentThreaded = 0x2;
inline constexpr std::uint32_t kCoinitDisableOle1Dde = 0x4;

class ComRuntime {
public:
    virtual ~ComRuntime() = default;
    // CoInitializeEx(NULL, flags) on the calling thread.
    virtual Hresult co_initialize_ex(std::uint32_t flags) const = 0;
};

}  // namespace ostrel::platform::win
