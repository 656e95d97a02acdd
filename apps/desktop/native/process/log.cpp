#include "process/log.hpp"

#include "ostrel-storage/data_folder.hpp"
#include "process/own_process.hpp"

namespace ostrel::desktop {

std::optional<std::filesystem::path> log_file_path(const core::EnvironmentLookup& env) {
    auto folder = storage::data_folder_path(env);
    if (!folder) return std::nullopt;
    return *folder / kLogFileName;
}

std::string format_log_line(std::int64_t unix_ms, std::string_view target, std::string_view message) {
    std::string line = std::to_string(unix_ms < 0 ? 0 : unix_ms);
    line.reserve(line.size() + target.size() + message.size() + 5);
    line += " [";
    line += target;
    line += "] ";
    line += message;
    line += '\n';
    return line;
}

void write_log_line(const core::EnvironmentLookup& env, const core::Clock& clock, std::string_view target,
                    std::string_view message) {
    const auto path = log_file_path(env);
    if (!path) return;
    // The time is read before the file is opened, so an entry's time is when it was asked for.
    const std::string line = format_log_line(clock.wall_ms(), target, message);
    // A full disk keeps the entry as far as it got.
    append_to_file(*path, line);
}

void write_log_line(std::string_view target, std::string_view message) {
    write_log_line(core::process_environment, core::system_clock(), target, message);
}

void write_log_line(std::string_view target, const storage::StorageError& error) {
    write_log_line(target, error.display());
}

void write_log_line(std::string_view target, const engine::PlatformError& error) {
    write_log_line(target, error.display());
}

void write_log_line(std::string_view target, const shell::ShellError& error) {
    write_log_line(target, error.message());
}

}  // namespace ostrel::desktop
