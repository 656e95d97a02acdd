// ostrel-bridge: the native-messaging host the browser starts for the companion extension.
#include "bridge/bridge_main.hpp"

int main() { return ostrel::bridge::bridge_main(); }
