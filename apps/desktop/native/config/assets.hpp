#pragma once
// The pages of all four windows, built into the program as a table of Brotli-compressed files.
// A file is decompressed afresh on every get, into its own buffer, so any number of windows may
// load at once and nothing keeps a decompressed copy.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/assets_table.hpp"

namespace ostrel::desktop::config {

class EmbeddedAssets {
public:
    // The generated table of this build.
    EmbeddedAssets();
    // Any table (tests).
    explicit EmbeddedAssets(std::span<const StoredAsset> table) : table_(table) {}

    // The file's bytes, or none when no entry has exactly this key (or its stream does not decode).
    std::optional<std::string> get(std::string_view key) const;
    // The entry with this key, still compressed.
    const StoredAsset* find(std::string_view key) const;
    // Every entry, still compressed, in table order.
    std::span<const StoredAsset> entries() const { return table_; }
    // The content-security hashes of an HTML page: the shell's global script hashes and the page's own.
    // The shell injects no script and the pages hold none inline, so both are empty.
    std::vector<std::string_view> csp_hashes(std::string_view key) const;

private:
    std::span<const StoredAsset> table_;
};

// A whole Brotli stream that decodes to exactly `expected_size` bytes; none for anything else.
std::optional<std::string> brotli_decode(std::span<const unsigned char> stream, std::size_t expected_size);

// The content type a file is served with, by its extension.
std::string_view content_type_for(std::string_view key);

}  // namespace ostrel::desktop::config
