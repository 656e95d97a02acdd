#pragma once
// Screen pixels as images: the capture action (the region chord, the window the person was working
// in, or the whole virtual screen, onto the clipboard or into a PNG file), and the pixel routines the
// colour picker and the icons share.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform {

// A screen copy: blue, green, red and an alpha byte that nothing relies on, rows bottom-up (the last
// image row first), packed without gaps.
struct ScreenImage {
    std::vector<std::uint8_t> pixels{};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Pixels of a bitmap read back: BGRA, rows top-down.
struct BitmapPixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels{};
};

// The largest copy taken, which keeps its buffer at or below 320,000,000 bytes.
inline constexpr std::uint64_t kMaxCapturePixels = 80'000'000;
// Screenshot names: this stem and the local date and time, then "_2" … "_100" when a name is taken.
inline constexpr std::string_view kScreenshotPrefix = "KESTOVAN_";
inline constexpr int kScreenshotNames = 100;

// The virtual screen, every monitor in one rectangle, by the system metrics.
win::Rect virtual_screen_rect(const win::GdiSystem& gdi);

// A copy of a rectangle of the virtual screen; `Unexpected` "화면 캡처" with "capture WxH failed".
engine::PlatformResult<ScreenImage> grab_screen_rect(const win::GdiSystem& gdi, const win::Rect& rect);

// "KESTOVAN_yyyyMMdd_HHmmss" for an instant in local time.
std::string screenshot_stem(std::int64_t unix_seconds);

// The image onto the clipboard as CF_DIB, or into a new PNG file in a folder.
engine::PlatformResult<void> deliver_capture(const Systems& systems, const ScreenImage& image,
                                             const core::CaptureOutput& output);

engine::PlatformResult<void> capture_screen(const Systems& systems, const core::CaptureCommand& command);

// The icon of an app as PNG bytes (RGBA) at an edge clamped to 16 … 256 pixels, never a thumbnail of a
// file's content; none on any failure.
inline constexpr std::uint32_t kAppIconEdgeMin = 16;
inline constexpr std::uint32_t kAppIconEdgeMax = 256;
std::optional<engine::PngBytes> render_app_icon(const Systems& systems, const engine::AppTarget& target,
                                                std::uint32_t edge);

// The pixels of a bitmap, read through the screen's device context; none when any call fails.
std::optional<BitmapPixels> read_bitmap_pixels(const win::GdiSystem& gdi, win::Hbitmap bitmap);

// Blue and red swap places; a bitmap without any alpha byte set carries no transparency, so it comes
// out fully opaque.
std::vector<std::uint8_t> bgra_to_rgba(std::span<const std::uint8_t> bgra);

}  // namespace ostrel::platform
