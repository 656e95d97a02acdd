#pragma once
// How a package case arranges the machine: the apartment its thread's Windows Runtime calls need, and,
// where the backend can, a package the program runs from with the start-up tasks it declares.
#include <memory>
#include <string>

#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/win/package_system.hpp"

namespace ostrel::platform::conformance {

class PackageWorld {
public:
    explicit PackageWorld(const Backend& backend);
    ~PackageWorld();
    PackageWorld(const PackageWorld&) = delete;
    PackageWorld& operator=(const PackageWorld&) = delete;

    // The program runs from a package declaring this task, in this state, which the person may or may
    // not let a program enable; false where the backend cannot run the program from a package.
    bool run_from_package_with_task(std::u16string_view task_id, win::StartupTaskState state,
                                    bool person_allows);

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace ostrel::platform::conformance
