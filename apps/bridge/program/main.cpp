// ostrel-bridge: the native-messaging host the browser starts for the companion extension.
#include <csignal>

#include "bridge/bridge_main.hpp"

int main() {
    // When the browser goes away mid-reply the write must fail with EPIPE rather than kill the
    // process, so that the session's client is still ended.
    std::signal(SIGPIPE, SIG_IGN);
    return ostrel::bridge::bridge_main();
}
