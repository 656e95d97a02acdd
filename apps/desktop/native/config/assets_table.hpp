#pragma once
// The shape of the generated table of embedded page files (written at build time by embed_assets).
#include <cstddef>
#include <span>
#include <string_view>

namespace ostrel::desktop::config {

struct StoredAsset {
    std::string_view key;                  // "/index.html", "/assets/…"
    std::span<const unsigned char> bytes;  // the Brotli stream
    std::size_t size;                      // the file's own size
};

// Every embedded file in ascending byte order of its key.
std::span<const StoredAsset> stored_assets();

}  // namespace ostrel::desktop::config
