#pragma once
// How a session case reads back what it changed: the desktop's wallpaper.
#include <memory>
#include <optional>
#include <string>

#include "ostrel-platform-windows/conformance/backend.hpp"

namespace ostrel::platform::conformance {

class SessionWorld {
public:
    explicit SessionWorld(const Backend& backend);
    ~SessionWorld();
    SessionWorld(const SessionWorld&) = delete;
    SessionWorld& operator=(const SessionWorld&) = delete;

    // The image file the desktop shows; none when it shows no image or cannot tell.
    std::optional<std::u16string> wallpaper() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace ostrel::platform::conformance
