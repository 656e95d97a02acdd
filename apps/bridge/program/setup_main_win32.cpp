// ostrel-bridge-setup: registers the bridge with the browsers, or removes it (bridge/host_setup.hpp).
// The arguments are read from the wide command line: `main`'s are in the ANSI code page, and the
// program's folder may be named in any script.
#include <windows.h>

#include <shellapi.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bridge/host_setup.hpp"
#include "ostrel-core/support/utf8_path.hpp"

int main() {
    int count = 0;
    wchar_t** wide_args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; wide_args && i < count; ++i)
        args.push_back(ostrel::core::path_to_utf8(std::filesystem::path(wide_args[i])));
    if (wide_args) ::LocalFree(wide_args);
    const auto streams = ostrel::bridge::standard_streams();
    return ostrel::bridge::run_host_setup(args, ostrel::core::process_environment, *streams.output,
                                          *streams.errors);
}
