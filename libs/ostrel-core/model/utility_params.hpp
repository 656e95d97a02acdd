#pragma once
// The parameters of `windows_utility`, `program_schedule`, `study_mode` and `file_work`.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "ostrel-core/model/names.hpp"
#include "ostrel-core/model/open_params.hpp"
#include "ostrel-core/model/window_text_params.hpp"

namespace ostrel::core {

namespace windows_utility {
struct Notepad {
    bool operator==(const Notepad&) const = default;
};
struct Calculator {
    bool operator==(const Calculator&) const = default;
};
struct TaskManager {
    bool operator==(const TaskManager&) const = default;
};
struct ToggleTheme {
    bool operator==(const ToggleTheme&) const = default;
};
struct Sleep {
    bool operator==(const Sleep&) const = default;
};
struct ColorPicker {
    bool operator==(const ColorPicker&) const = default;
};
struct CurrentWindow {
    WindowPreset preset = WindowPreset::Full;
    bool operator==(const CurrentWindow&) const = default;
};
struct Wallpaper {
    std::string path;
    bool operator==(const Wallpaper&) const = default;
};
struct LockScreen {
    bool operator==(const LockScreen&) const = default;
};
struct ShutdownTimer {
    std::uint16_t minutes = 0;  // after the run
    bool operator==(const ShutdownTimer&) const = default;
};
struct CancelShutdown {
    bool operator==(const CancelShutdown&) const = default;
};
}  // namespace windows_utility
using WindowsUtility =
    std::variant<windows_utility::Notepad, windows_utility::Calculator, windows_utility::TaskManager,
                 windows_utility::ToggleTheme, windows_utility::Sleep, windows_utility::ColorPicker,
                 windows_utility::CurrentWindow, windows_utility::Wallpaper, windows_utility::LockScreen,
                 windows_utility::ShutdownTimer, windows_utility::CancelShutdown>;
inline constexpr auto kWindowsUtilityNames = std::to_array<std::string_view>(
    {"notepad", "calculator", "task_manager", "toggle_theme", "sleep", "color_picker", "current_window",
     "wallpaper", "lock_screen", "shutdown_timer", "cancel_shutdown"});
OSTREL_UNION_NAME_TABLE(WindowsUtility, "command", kWindowsUtilityNames);

// One start and one close of one app, each at most once; times in seconds since 1970-01-01 UTC.
struct ProgramSchedule {
    AppRef app;
    std::optional<std::int64_t> start_at;  // none: no start
    std::optional<std::int64_t> close_at;  // none: no close
    bool operator==(const ProgramSchedule&) const = default;
};

// Keeps the PC awake for a while (and the display too with `keep_screen_on`), or ends that hold.
namespace study_command {
struct Start {
    std::uint16_t minutes = 0;
    bool keep_screen_on = false;
    bool operator==(const Start&) const = default;
};
struct Stop {
    bool operator==(const Stop&) const = default;
};
}  // namespace study_command
using StudyCommand = std::variant<study_command::Start, study_command::Stop>;
inline constexpr auto kStudyCommandNames = std::to_array<std::string_view>({"start", "stop"});
OSTREL_UNION_NAME_TABLE(StudyCommand, "operation", kStudyCommandNames);

// Copy and move name only a folder and rename only a bare name, so no operation can aim at an
// existing file; there is no delete.
namespace file_operation {
struct Copy {
    std::string source;
    std::string into_folder;
    bool operator==(const Copy&) const = default;
};
struct Move {
    std::string source;
    std::string into_folder;
    bool operator==(const Move&) const = default;
};
struct Rename {
    std::string source;
    std::string new_name;  // a bare file name, no folder
    bool operator==(const Rename&) const = default;
};
}  // namespace file_operation
using FileOperation = std::variant<file_operation::Copy, file_operation::Move, file_operation::Rename>;
inline constexpr auto kFileOperationNames = std::to_array<std::string_view>({"copy", "move", "rename"});
OSTREL_UNION_NAME_TABLE(FileOperation, "operation", kFileOperationNames);

}  // namespace ostrel::core
