#pragma once
// The program's own icon, from the icon group of its executable: icon handles for its windows at the
// sizes the display scale asks for, and pixels for the tray. Handles are loaded once per pixel size and
// kept (never destroyed) for as long as the cache lives; the program keeps one cache, in its platform.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

inline constexpr std::uint32_t kProgramIconResource = 32512;

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA, rows top-down
    bool operator==(const RgbaImage&) const = default;
};

// The window icon sizes for a display scale: 16 and 32 times the scale (a scale below 1, or one that
// is not a finite number, counts as 1), each to the nearest whole pixel.
struct WindowIconSizes {
    std::uint32_t small = 16;
    std::uint32_t big = 32;
    bool operator==(const WindowIconSizes&) const = default;
};
WindowIconSizes window_icon_sizes(double scale);
// The tray's size: 16 times the scale (at least 1), to the nearest whole pixel.
std::int32_t tray_icon_size(double scale);

class ProgramIconCache {
public:
    // The handle for a pixel size; none when the icon cannot be loaded (nothing is kept then).
    std::optional<win::Hicon> load(const win::UiSystem& ui, std::int32_t size);

private:
    std::mutex mutex_;  // held while a missing size is loaded
    std::map<std::int32_t, win::Hicon> icons_;
};

// The icon's pixels at a size; an icon without any transparency comes out fully opaque.
std::optional<RgbaImage> load_program_icon_rgba(const Systems& systems, ProgramIconCache& cache,
                                                std::int32_t size);

// Sets the small and big icons of a window; a size that cannot be loaded leaves its slot as it was.
void set_window_icons(const Systems& systems, ProgramIconCache& cache, win::Hwnd window, double scale);

}  // namespace ostrel::platform
