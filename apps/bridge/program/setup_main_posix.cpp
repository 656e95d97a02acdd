// ostrel-bridge-setup: registers the bridge with the browsers, or removes it (bridge/host_setup.hpp).
#include <string>
#include <vector>

#include "bridge/host_setup.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto streams = ostrel::bridge::standard_streams();
    return ostrel::bridge::run_host_setup(args, ostrel::core::process_environment, *streams.output,
                                          *streams.errors);
}
