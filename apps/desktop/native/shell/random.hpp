#pragma once
// Bytes from the system's cryptographic random source, for secrets such as the per-launch token.
#include <span>

namespace ostrel::desktop::shell {

// Fills `bytes` whole; false when the system could not give them.
bool fill_random(std::span<unsigned char> bytes);

}  // namespace ostrel::desktop::shell
