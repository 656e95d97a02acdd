#pragma once
// The page files as the loopback server sends them. A client that accepts Brotli gets the stored
// stream as it is, so nothing is decoded on its behalf; for one that does not, a file is decoded the
// first time it is asked for and kept for the program's life, so no request pays for a decode twice.
// A HEAD request needs neither: both sizes are known from the table.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "config/assets.hpp"

namespace ostrel::desktop::shell {

class ServedAssets {
public:
    // The table must outlive this object.
    explicit ServedAssets(const config::EmbeddedAssets& assets);
    ServedAssets(const ServedAssets&) = delete;
    ServedAssets& operator=(const ServedAssets&) = delete;
    ~ServedAssets();

    // The entry with exactly this key, still compressed.
    const config::StoredAsset* find(std::string_view key) const { return assets_.find(key); }
    // The entry's file, decoded on the first call and kept; none when its stream does not decode.
    // Safe from any thread at once; the text lives as long as this object.
    const std::string* decoded(const config::StoredAsset& asset) const;

private:
    struct Slot {
        std::once_flag once;
        std::optional<std::string> bytes;
    };
    const config::EmbeddedAssets& assets_;
    std::unique_ptr<Slot[]> slots_;
};

// Whether an Accept-Encoding header lets the answer be Brotli: "br" listed with a weight above
// zero, or "*" above zero with "br" not listed. Names compare without regard to case.
bool accepts_brotli(std::string_view accept_encoding);

}  // namespace ostrel::desktop::shell
