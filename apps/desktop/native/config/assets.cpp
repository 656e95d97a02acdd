/*
 * Looks up embedded files by key, decompresses them and names their content type. A get goes
 * through find, a binary search over the table, and hands the entry's stream and declared size to
 * brotli_decode. The object holds just a view of the table, so the table must outlive it and every
 * pointer that find returns.
 */
#include "config/assets.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <utility>

namespace ostrel::desktop::config {

EmbeddedAssets::EmbeddedAssets() : table_(stored_assets()) {}

const StoredAsset* EmbeddedAssets::find(std::string_view key) const {
    // The search relies on the table being in ascending key order; in an unsorted table, keys that
    // are present could be missed.
    auto it = std::ranges::lower_bound(table_, key, {}, &StoredAsset::key);
    if (it == table_.end() || it->key != key) return nullptr;
    return &*it;
}

std::optional<std::string> EmbeddedAssets::get(std::string_view key) const {
    const StoredAsset* asset = find(key);
    if (!asset) return std::nullopt;
    return brotli_decode(asset->bytes, asset->size);
}

std::vector<std::string_view> EmbeddedAssets::csp_hashes(std::string_view) const { return {}; }

std::optional<std::string> brotli_decode(std::span<const unsigned char> stream, std::size_t expected_size) {
    std::string out(expected_size, '\0');
    std::size_t size = out.size();
    // The output buffer has room for the declared size only, so a stream that would decode to more
    // fails here instead of growing anything.
    const auto result = BrotliDecoderDecompress(stream.size(), stream.data(), &size,
                                                reinterpret_cast<std::uint8_t*>(out.data()));
    // A stream that decodes to fewer bytes succeeds in the decoder but leaves `size` below the
    // declared one, so the size is checked too.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || size != expected_size) return std::nullopt;
    return out;
}

std::string_view content_type_for(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypes{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".map", "application/json"},
        {".txt", "text/plain; charset=utf-8"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".ttf", "font/ttf"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".webp", "image/webp"},
        {".jpg", "image/jpeg"},
        {".wasm", "application/wasm"},
    }};
    const auto slash = key.rfind('/');
    const auto dot = key.rfind('.');
    // The last dot counts only after the last slash: "/assets.d/noextension" has no extension,
    // while "/assets/index.js.map" gives ".map".
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        const auto ext = key.substr(dot);
        // The comparison is exact, so ".JS" falls through to the general type.
        for (const auto& [e, type] : kTypes)
            if (e == ext) return type;
    }
    return "application/octet-stream";
}

}  // namespace ostrel::desktop::config
