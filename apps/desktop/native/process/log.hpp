#pragma once
// The diagnostic log: `ostrel.log` in the data folder, one line per entry,
//
//     <milliseconds since the Unix epoch> [<target>] <message>\n
//
// appended by any thread. Best effort and unbuffered: every entry works out the path afresh, opens the
// file for appending (creating the file, never the folder), writes the whole line with one write and
// closes it; whatever fails drops the entry and the caller never hears of it. One write per line keeps
// entries of concurrent writers, this program's or a second instance's, from interleaving.
//
//     write_log_line("startup", "KESTOVAN 1.3.2 ready");
//     write_log_line("locale", storage_error);          // its display text
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "codecs/log_sink.hpp"
#include "ostrel-core/support/app_folders.hpp"
#include "ostrel-core/support/clock.hpp"
#include "ostrel-engine/platform_error.hpp"
#include "ostrel-storage/error.hpp"
#include "shell/shell_types.hpp"

namespace ostrel::desktop {

inline constexpr std::string_view kLogFileName = "ostrel.log";

// The data folder joined with `ostrel.log`; none when there is no application-data folder.
std::optional<std::filesystem::path> log_file_path(
    const core::EnvironmentLookup& env = core::process_environment);

// "MS [TARGET] MESSAGE\n"; a time before the epoch is written as 0.
std::string format_log_line(std::int64_t unix_ms, std::string_view target, std::string_view message);

// Appends one entry to the log of the process's data folder, at the system clock's time.
void write_log_line(std::string_view target, std::string_view message);
void write_log_line(std::string_view target, const storage::StorageError& error);
void write_log_line(std::string_view target, const engine::PlatformError& error);
void write_log_line(std::string_view target, const shell::ShellError& error);

// The same entry in the log that `env` names, at `clock`'s time.
void write_log_line(const core::EnvironmentLookup& env, const core::Clock& clock, std::string_view target,
                    std::string_view message);

// The program's log as the commands see it.
class FileLog final : public LogSink {
public:
    void write_log_line(std::string_view target, std::string_view message) override {
        desktop::write_log_line(target, message);
    }
};

}  // namespace ostrel::desktop
