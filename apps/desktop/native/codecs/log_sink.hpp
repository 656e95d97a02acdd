#pragma once
// Where code that reports a failure to no one writes its one line: the program's log file, or a
// test's record of the lines. Writing never fails from the caller's side.
#include <string_view>

namespace ostrel::desktop {

class LogSink {
public:
    virtual ~LogSink() = default;
    // One entry under `target` ("storage", "runtime", …) with the message's display text.
    virtual void write_log_line(std::string_view target, std::string_view message) = 0;
};

}  // namespace ostrel::desktop
