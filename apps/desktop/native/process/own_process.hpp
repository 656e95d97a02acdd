#pragma once
// What the desktop program asks of the system about its own process, in the forms each system has:
// own_process_posix.cpp and own_process_win32.cpp.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::desktop {

// The program's own executable file; none when the system does not say.
std::optional<std::filesystem::path> own_executable_file();

// The command line as UTF-8 text, the program path first. Windows hands `main` its arguments in the
// ANSI code page, so there they are read again from the wide command line; elsewhere they are `argv`.
std::vector<std::string> program_arguments(int argc, char** argv);

// Runs `job` on a stack of at least `stack_bytes` and waits for it: the calling thread's where the system
// tells it is that large, else a thread of its own named `name` where the system names threads; false
// when no such thread could be started (and `job` never ran).
bool run_on_large_stack(std::size_t stack_bytes, std::string_view name, const std::function<void()>& job);

// A write to a pipe or socket whose reader went away fails with an error rather than ending the
// process, where the system would end it.
void ignore_broken_pipes();

// Appends `bytes` at the end of the file at `path` with one write, creating the file (readable by the
// user alone where the system has such modes) but never its folder; a failure drops what was not
// written, silently.
void append_to_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace ostrel::desktop
