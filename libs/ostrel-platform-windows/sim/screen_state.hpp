#pragma once
// The screen of the simulated desktop and its GDI objects. The screen is drawn when it is copied: each
// monitor shows a wallpaper of its own (a gradient, so every pixel tells where it came from), and every
// shown window covers it in its colour, the topmost last. Device contexts, bitmaps and brushes live
// here until they are deleted, and what the program draws into its own windows is recorded.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "ostrel-platform-windows/win/gdi_system.hpp"

namespace ostrel::platform::sim {

struct Pixel {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Pixel&) const = default;
};

// A bitmap's pixels: blue, green, red and alpha, rows from the top.
struct SimBitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> bgra{};
};
struct SimBrush {
    win::ColorRef colour = 0;
};
using GdiObject = std::variant<SimBitmap, SimBrush>;

struct SimDc {
    enum class Kind { Screen, Memory, Window } kind = Kind::Memory;
    win::Hwnd window = 0;       // for a window's context
    win::Hgdiobj selected = 0;  // the bitmap of a memory context
    win::ColorRef text_colour = 0;
    std::int32_t background_mode = 2;  // OPAQUE
};

// One drawing call on one of the program's windows, in the order they came.
struct PaintRecord {
    enum class Kind { Bits, FillRect, Text } kind = Kind::Bits;
    win::Hwnd window = 0;
    win::Rect rect{};  // where: the bits' or the filled rectangle; a text's start in left, top
    Pixel colour{};    // the brush's or the text's
    std::u16string text{};
    bool transparent = false;  // a text drawn without its background
    bool operator==(const PaintRecord&) const = default;
};

// The memory context's bitmap before another is selected (Windows' 1 × 1 stock bitmap).
inline constexpr win::Hgdiobj kStockBitmap = 0x4FFFF;

struct ScreenState {
    std::map<win::Hgdiobj, GdiObject> objects;
    std::map<win::Hdc, SimDc> dcs;
    std::unordered_map<win::Hwnd, Pixel> window_colours;  // a window not here shows a colour of its handle
    std::vector<PaintRecord> paints;
    std::optional<std::u16string> wallpaper;  // the picture set for every monitor, as its path was given
    win::Hgdiobj next_object = 0x50010;
    win::Hdc next_dc = 0x60010;

    win::Hgdiobj add_object(GdiObject object) {
        const win::Hgdiobj handle = next_object++;
        objects.emplace(handle, std::move(object));
        return handle;
    }
    win::Hdc add_dc(SimDc dc) {
        const win::Hdc handle = next_dc++;
        dcs.emplace(handle, dc);
        return handle;
    }
    SimBitmap* bitmap(win::Hgdiobj handle) {
        auto it = objects.find(handle);
        return it == objects.end() ? nullptr : std::get_if<SimBitmap>(&it->second);
    }
};

}  // namespace ostrel::platform::sim
