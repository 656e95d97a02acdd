/*
 * Works out icon sizes for a display scale, loads the program's icon at those sizes and hands it
 * out as a window icon or as RGBA pixels. Icon handles come from a cache keyed by pixel size and
 * guarded by a mutex. Both the pixel reader and the window setter go through that cache, so a
 * handle may be in use in several places and its users must not destroy it.
 */
#include "ostrel-platform-windows/program_icon.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ostrel-platform-windows/capture.hpp"

namespace ostrel::platform {
namespace {

// A scale that is not a finite number counts as 1, and nothing is drawn smaller than at 1.
double effective_scale(double scale) { return std::isfinite(scale) ? std::max(scale, 1.0) : 1.0; }

std::uint32_t scaled(double base, double scale) {
    // 16 at a scale of 1.25 gives 20, and at 1.1 it gives 17.6, rounded to 18. The clamp comes
    // before the cast because converting a double outside the target's range is undefined.
    const double pixels = std::round(base * effective_scale(scale));
    return static_cast<std::uint32_t>(
        std::clamp(pixels, 0.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

// Sizes past what a signed size can carry cannot be loaded.
std::optional<std::int32_t> icon_size(std::uint32_t pixels) {
    if (pixels > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<std::int32_t>(pixels);
}

}  // namespace

// At a scale of 1.5 the sizes are 24 and 48; at 0.5 they stay 16 and 32.
WindowIconSizes window_icon_sizes(double scale) {
    return WindowIconSizes{scaled(16, scale), scaled(32, scale)};
}

// Falls back to the unscaled 16 when the scaled size does not fit a signed number.
std::int32_t tray_icon_size(double scale) { return icon_size(scaled(16, scale)).value_or(16); }

std::optional<win::Hicon> ProgramIconCache::load(const win::UiSystem& ui, std::int32_t size) {
    // Held during the load as well, so two threads asking for the same new size cannot both load
    // it.
    std::lock_guard lock(mutex_);
    if (auto it = icons_.find(size); it != icons_.end()) return it->second;
    const auto icon = ui.load_icon_resource(kProgramIconResource, size);
    // A failed load is not remembered, so the next request for that size tries again.
    if (!icon) return std::nullopt;
    icons_.emplace(size, *icon);
    return icon;
}

std::optional<RgbaImage> load_program_icon_rgba(const Systems& systems, ProgramIconCache& cache,
                                                std::int32_t size) {
    const auto icon = cache.load(systems.ui, size);
    if (!icon) return std::nullopt;
    const auto info = systems.ui.get_icon_info(*icon);
    if (!info) return std::nullopt;
    // The result is tested only after both bitmaps are deleted; returning earlier on a failed read
    // would leak them.
    auto pixels = read_bitmap_pixels(systems.gdi, info->colour);
    // The icon itself stays in the cache; its bitmaps are ours to delete.
    (void)systems.gdi.delete_object(info->colour);
    (void)systems.gdi.delete_object(info->mask);
    if (!pixels) return std::nullopt;
    return RgbaImage{pixels->width, pixels->height, bgra_to_rgba(pixels->pixels)};
}

void set_window_icons(const Systems& systems, ProgramIconCache& cache, win::Hwnd window, double scale) {
    const WindowIconSizes sizes = window_icon_sizes(scale);
    const std::pair<std::uint32_t, std::uint64_t> slots[] = {{sizes.small, win::kIconSmall},
                                                             {sizes.big, win::kIconBig}};
    // The two slots are independent: a size that is too large or fails to load leaves that slot as
    // it was, and the other is still set.
    for (const auto& [pixels, slot] : slots) {
        const auto size = icon_size(pixels);
        if (!size) continue;
        if (const auto icon = cache.load(systems.ui, *size))
            (void)systems.ui.send_message(window, win::wm::kSetIcon, slot, static_cast<std::int64_t>(*icon));
    }
}

}  // namespace ostrel::platform
