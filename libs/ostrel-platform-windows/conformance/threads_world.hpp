#pragma once
// What a thread case reads from outside the interface: the name a thread was given.
#include <optional>
#include <string>

#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/win/thread_system.hpp"

namespace ostrel::platform::conformance {

class ThreadsWorld {
public:
    explicit ThreadsWorld(const Backend& backend) : backend_(backend) {}

    // The name of the thread behind an open thread handle; none when it has none.
    std::optional<std::u16string> thread_name(win::KernelHandle thread) const;

private:
    const Backend& backend_;
};

}  // namespace ostrel::platform::conformance
