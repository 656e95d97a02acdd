#pragma once
// The end of the program on an error that leaves nothing to run: the message goes to the standard
// error stream and the process ends at once with exit code 101. Nothing is shown: the windowed program
// has no console anyone would see, so start-up also writes what it can to the log first.
#include <string_view>

namespace ostrel::desktop {

inline constexpr int kExitFatal = 101;
inline constexpr int kExitNormal = 0;
// A second start whose hand-over the running program did not answer in time.
inline constexpr int kExitUnanswered = 1;

// "MESSAGE\n" on standard error, then exit code 101. No destructor runs: other threads may be inside
// the state that broke.
[[noreturn]] void fatal_error(std::string_view message);
// "MESSAGE\n" on standard error in one write, so the line stays whole beside other threads' output.
void print_error_line(std::string_view message);

}  // namespace ostrel::desktop
