#pragma once
// How a process case arranges the machine: the apartment its thread's COM calls need, and, where the
// backend can make one, a process that runs with an application user model id (a packaged app's).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ostrel-platform-windows/conformance/backend.hpp"

namespace ostrel::platform::conformance {

class ProcessWorld {
public:
    explicit ProcessWorld(const Backend& backend);
    ~ProcessWorld();
    ProcessWorld(const ProcessWorld&) = delete;
    ProcessWorld& operator=(const ProcessWorld&) = delete;

    // A running process with this id; none where the backend cannot start a packaged app.
    std::optional<std::uint32_t> start_process_with_app_id(std::u16string_view app_user_model_id);
    // A process id that no process has.
    std::uint32_t unused_process_id() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace ostrel::platform::conformance
