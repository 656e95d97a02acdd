#pragma once
// The shell's part of the simulated desktop: the Apps folder, the programs that can be started, the
// program files the shell can describe, and every ShellExecuteW hand-off.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ostrel-platform-windows/sim/new_items.hpp"

namespace ostrel::platform::sim {

// A program that can be started, through its Apps-folder item or its program file.
struct SimApp {
    std::u16string apps_folder_id{};  // its item's parsing name in the Apps folder; empty: not listed there
    std::u16string display_name{};    // the name the Apps folder shows
    std::u16string exe_path{};        // the program file its process runs
    // The same file as this machine's disk names it, where Windows drive paths stand for folders here
    // (a start by path hands the shell that name); empty: only `exe_path`.
    std::u16string local_path{};
    std::u16string app_user_model_id{};
    std::optional<std::u16string> file_description{};  // what the shell tells of the program file
    NewWindow window{};                                // the window it opens; its process is filled in
    std::chrono::milliseconds window_delay{0};         // from the start to its window
    bool opens_window = true;
    bool icon_transparent = true;  // its icon has an alpha channel
};

// An item of the Apps folder, in the shell's order.
struct AppsFolderItem {
    std::u16string display_name;
    std::u16string parsing_name;
};

// One ShellExecuteW call that succeeded.
struct ShellLaunch {
    std::u16string file;
    std::chrono::steady_clock::time_point at{};
    std::uint32_t pid = 0;  // the process started, 0 when none was (a document, a web address)
    bool operator==(const ShellLaunch&) const = default;
};

struct ShellState {
    std::vector<AppsFolderItem> apps_folder;
    std::vector<SimApp> apps;
    std::vector<ShellLaunch> launches;
    std::int64_t live_objects = 0;  // shell items and enumerators not yet released
};

}  // namespace ostrel::platform::sim
