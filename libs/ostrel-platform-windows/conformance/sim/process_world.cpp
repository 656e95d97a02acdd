#include "ostrel-platform-windows/conformance/process_world.hpp"

#include "ostrel-platform-windows/conformance/sim/backend_parts.hpp"

namespace ostrel::platform::conformance {

struct ProcessWorld::State {
    sim::SimDesktop& desktop;
};

ProcessWorld::ProcessWorld(const Backend& backend) : state_(new State{backend.parts().desktop}) {}
ProcessWorld::~ProcessWorld() = default;

std::optional<std::uint32_t> ProcessWorld::start_process_with_app_id(std::u16string_view app_user_model_id) {
    return state_->desktop.add_process({.image_path = u"C:\\Program Files\\WindowsApps\\Mail\\mail.exe",
                                        .app_user_model_id = std::u16string(app_user_model_id)});
}

// Process ids are multiples of 4, as on Windows; the desktop hands out small ones.
std::uint32_t ProcessWorld::unused_process_id() const { return 0xFFFFFFF0u; }

}  // namespace ostrel::platform::conformance
