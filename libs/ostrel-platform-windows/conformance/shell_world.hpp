#pragma once
// How a shell case arranges the machine: the apartment its thread's COM calls need, a program file the
// shell knows (with the file description it shows, where the world knows it), a program that starts
// and ends by itself, and, where the backend can add one, an item of the Apps folder.
#include <memory>
#include <optional>
#include <string>

#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/win/types.hpp"

namespace ostrel::platform::conformance {

struct WorldProgram {
    std::u16string path;
    std::optional<std::u16string> file_description{};  // none: not known to the world
};

struct WorldAppsFolderItem {
    std::u16string display_name;
    std::u16string parsing_name;
};

class ShellWorld {
public:
    explicit ShellWorld(const Backend& backend);
    ~ShellWorld();
    ShellWorld(const ShellWorld&) = delete;
    ShellWorld& operator=(const ShellWorld&) = delete;

    WorldProgram program_file() const;
    // A program whose start through the shell opens nothing that stays.
    std::u16string program_that_ends_at_once() const;
    // An item the Apps folder lists; none where the backend cannot add one.
    std::optional<WorldAppsFolderItem> add_apps_folder_item();
    // Deletes a bitmap the shell handed out; false when it was not a bitmap that exists.
    bool delete_bitmap(std::uint64_t bitmap) const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace ostrel::platform::conformance
