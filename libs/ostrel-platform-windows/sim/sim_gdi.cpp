/*
 * Simulates GDI over the model, keeping no screen buffer: the picture is worked out from the
 * monitors and windows whenever someone reads it. A capture takes a screen DC, makes a memory DC
 * and a bitmap from it, selects the bitmap, copies with bit_blt and reads the rows with
 * get_di_bits. Painting goes the other way and is not drawn at all: calls on a window's DC leave a
 * PaintRecord, which paint_records hands back. DCs, bitmaps and brushes sit in the model's screen
 * state under their handles, and the calls reach them inside the desktop's access.
 */
#include "ostrel-platform-windows/sim/sim_gdi.hpp"

#include <algorithm>

namespace ostrel::platform::sim {
namespace {

// At four bytes a pixel a row is a multiple of four bytes for any width, so rows need no padding
// between them.
constexpr std::size_t kBytesPerPixel = 4;

// A COLORREF keeps red in its lowest byte: 0x00332211 becomes red 0x11, green 0x22, blue 0x33.
Pixel from_colorref(win::ColorRef c) {
    return Pixel{static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
                 static_cast<std::uint8_t>((c >> 16) & 0xFF)};
}

// A gradient across the monitor, its blue telling the monitors apart.
Pixel wallpaper_pixel(const SimMonitor& monitor, std::size_t index, std::int32_t x, std::int32_t y) {
    // The distance from the first column to the last, so the last column reaches the full 255: on
    // a 1920-wide monitor, column 1919 gives 1919 * 255 / 1919. The lower limit of 1 keeps a
    // monitor one pixel wide from dividing by zero.
    const std::int64_t width =
        std::max<std::int64_t>(1, std::int64_t{monitor.bounds.right} - monitor.bounds.left - 1);
    const std::int64_t height =
        std::max<std::int64_t>(1, std::int64_t{monitor.bounds.bottom} - monitor.bounds.top - 1);
    // Blue steps through 0x60, 0x90, 0xC0 and 0xF0 by the monitor's index, and a fifth monitor has
    // the same blue as the first.
    return Pixel{static_cast<std::uint8_t>((std::int64_t{x} - monitor.bounds.left) * 255 / width),
                 static_cast<std::uint8_t>((std::int64_t{y} - monitor.bounds.top) * 255 / height),
                 static_cast<std::uint8_t>(0x60 + 0x30 * (index % 4))};
}

// A colour set by the test wins. Otherwise the colour is computed from the handle, so the same
// window looks the same in each drawing, and every channel lies between 0x30 and 0xCF, away from
// the black of an uncovered area.
Pixel window_colour(const ScreenState& screen, Hwnd handle) {
    if (auto it = screen.window_colours.find(handle); it != screen.window_colours.end()) return it->second;
    const std::uint32_t seed = static_cast<std::uint32_t>(handle) * 2654435761u;
    return Pixel{static_cast<std::uint8_t>(0x30 + (seed >> 24) % 0xA0),
                 static_cast<std::uint8_t>(0x30 + ((seed >> 16) & 0xFF) % 0xA0),
                 static_cast<std::uint8_t>(0x30 + ((seed >> 8) & 0xFF) % 0xA0)};
}

// The desktop's own host windows show the wallpaper rather than a colour of their own.
bool shows_on_screen(const SimWindow& w) {
    return w.visible && !w.iconic && w.cloaked == 0 && w.class_name != u"Progman" &&
           w.class_name != u"WorkerW";
}

// Right and bottom edges are exclusive, so rectangles that merely touch do not overlap: 0 to 10
// and 10 to 20 give left 10 and right 10, which is empty.
std::optional<Rect> intersect(const Rect& a, const Rect& b) {
    const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return std::nullopt;
    return r;
}

// The position is a byte offset, not a pixel index, and the bytes go in as blue, green, red.
void put(std::span<std::uint8_t> bgra, std::size_t at, Pixel p) {
    bgra[at] = p.blue;
    bgra[at + 1] = p.green;
    bgra[at + 2] = p.red;
    bgra[at + 3] = 0;  // a screen copy leaves no alpha
}

// The screen inside `area`, as top-down BGRA rows of the area's width.
void draw_screen(const SimModel& m, const Rect& area, std::span<std::uint8_t> bgra) {
    // The buffer must hold width times height pixels of the area; put writes without checking.
    const std::size_t width = static_cast<std::size_t>(std::int64_t{area.right} - area.left);
    // Whatever no monitor or window covers stays black.
    std::fill(bgra.begin(), bgra.end(), std::uint8_t{0});
    // The parts passed in are already clipped to the area, so row and column are never negative
    // and stay inside the buffer. With the area starting at 100, x = 130 lands in column 30.
    const auto fill = [&](const Rect& part, const auto& colour_at) {
        for (std::int32_t y = part.top; y < part.bottom; ++y)
            for (std::int32_t x = part.left; x < part.right; ++x) {
                const std::size_t row = static_cast<std::size_t>(std::int64_t{y} - area.top);
                const std::size_t column = static_cast<std::size_t>(std::int64_t{x} - area.left);
                put(bgra, (row * width + column) * kBytesPerPixel, colour_at(x, y));
            }
    };
    const auto& monitors = m.desktop.monitors;
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (auto part = intersect(area, monitors[i].bounds))
            fill(*part,
                 [&](std::int32_t x, std::int32_t y) { return wallpaper_pixel(monitors[i], i, x, y); });
    // z_order starts with the front window, so it is walked backwards: the rearmost is painted
    // first and those in front cover it. The wallpaper has to be down before this loop.
    for (auto it = m.desktop.z_order.rbegin(); it != m.desktop.z_order.rend(); ++it) {
        const SimWindow& w = m.desktop.windows.at(*it);
        if (!shows_on_screen(w)) continue;
        if (auto part = intersect(area, w.rect)) {
            const Pixel colour = window_colour(m.screen, w.handle);
            fill(*part, [&](std::int32_t, std::int32_t) { return colour; });
        }
    }
}

// The pointer leads into the model, so it is for use within the same access and not after the DC
// is erased.
SimDc* find_dc(SimModel& m, win::Hdc dc) {
    auto it = m.screen.dcs.find(dc);
    return it == m.screen.dcs.end() ? nullptr : &it->second;
}

}  // namespace

SimBitmap draw_icon_picture(std::int32_t size, bool alpha) {
    SimBitmap bitmap{size, size,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * kBytesPerPixel)};
    for (std::int32_t y = 0; y < size; ++y)
        for (std::int32_t x = 0; x < size; ++x) {
            // Measured from the middle in half pixels, so that an even size still has an exact
            // centre and no fractions are needed; the radius is then size. For size 4 the corner
            // pixel has -3 and -3, and 18 is over 16, so it is outside; its neighbour has -1 and
            // -3, and 10 is inside.
            const std::int64_t dx = 2 * x + 1 - size, dy = 2 * y + 1 - size;
            const bool inside = dx * dx + dy * dy <= std::int64_t{size} * size;
            const std::size_t at = (static_cast<std::size_t>(y) * size + x) * kBytesPerPixel;
            bitmap.bgra[at] = inside ? 0xD0 : 0;
            bitmap.bgra[at + 1] = inside ? 0x80 : 0;
            bitmap.bgra[at + 2] = inside ? 0x20 : 0;
            // Without alpha this byte is zero for the disc as well, so the picture cannot be told
            // from its background by alpha.
            bitmap.bgra[at + 3] = alpha && inside ? 0xFF : 0;
        }
    return bitmap;
}

// The smallest rectangle around all monitors, or an empty one when there are none. Monitors at 0
// to 1920 and -1280 to 0 give a left edge of -1280.
Rect virtual_screen(const DesktopState& desktop) {
    if (desktop.monitors.empty()) return Rect{};
    // Starts from a real monitor rather than from zeros, which would stretch the result to the
    // origin even if no monitor lies there.
    Rect r = desktop.monitors.front().bounds;
    for (const SimMonitor& monitor : desktop.monitors) {
        r.left = std::min(r.left, monitor.bounds.left);
        r.top = std::min(r.top, monitor.bounds.top);
        r.right = std::max(r.right, monitor.bounds.right);
        r.bottom = std::max(r.bottom, monitor.bounds.bottom);
    }
    return r;
}

// The handle is not checked against the windows; the colour is used when a window with that handle
// is next drawn.
void SimGdi::set_window_colour(Hwnd window, Pixel colour) {
    desktop_.access([&](SimModel& m) { m.screen.window_colours.insert_or_assign(window, colour); });
}

// Draws a single pixel with the same routine that bit_blt uses, so both see the same screen. The
// bytes come back as blue, green, red and are turned round for Pixel.
Pixel SimGdi::screen_pixel(win::Point point) const {
    return desktop_.access([&](SimModel& m) {
        std::array<std::uint8_t, kBytesPerPixel> bgra{};
        draw_screen(m, Rect{point.x, point.y, point.x + 1, point.y + 1}, bgra);
        return Pixel{bgra[2], bgra[1], bgra[0]};
    });
}

// Returns a copy, so paints made later do not show up in a list already taken.
std::vector<PaintRecord> SimGdi::paint_records() const {
    return desktop_.access([](SimModel& m) { return m.screen.paints; });
}

// A test can compare this before and after some work: a DC not released or an object not deleted
// keeps the number up.
std::size_t SimGdi::live_objects() const {
    return desktop_.access([](SimModel& m) { return m.screen.objects.size() + m.screen.dcs.size(); });
}

std::optional<std::u16string> SimGdi::wallpaper() const {
    return desktop_.access([](SimModel& m) { return m.screen.wallpaper; });
}

std::int32_t SimGdi::get_system_metrics(win::SystemMetric metric) const {
    return desktop_.access([&](SimModel& m) -> std::int32_t {
        m.journal.count("GetSystemMetrics");
        const Rect screen = virtual_screen(m.desktop);
        switch (metric) {
            case win::SystemMetric::XVirtualScreen:
                return screen.left;
            case win::SystemMetric::YVirtualScreen:
                return screen.top;
            case win::SystemMetric::CxVirtualScreen:
                // A size and not the right edge: from -1280 to 1920 it is 3200.
                return screen.right - screen.left;
            case win::SystemMetric::CyVirtualScreen:
                return screen.bottom - screen.top;
        }
        return 0;
    });
}

std::optional<win::Hdc> SimGdi::get_screen_dc() const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Hdc> {
        // Counted before the fault is looked for, so failed calls count too. The other calls that
        // take faults follow the same order.
        m.journal.count(call::kGetDc);
        if (m.faults.take(call::kGetDc)) return std::nullopt;
        return m.screen.add_dc(SimDc{.kind = SimDc::Kind::Screen});
    });
}

bool SimGdi::release_screen_dc(win::Hdc dc) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count("ReleaseDC");
        const SimDc* found = find_dc(m, dc);
        // A DC goes back the way it came: screen DCs are released here and memory DCs go through
        // delete_dc. The wrong call returns false and leaves the DC alive.
        if (!found || found->kind != SimDc::Kind::Screen) return false;
        m.screen.dcs.erase(dc);
        return true;
    });
}

std::optional<win::Hdc> SimGdi::create_compatible_dc(win::Hdc dc) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Hdc> {
        m.journal.count(call::kCreateCompatibleDc);
        // The handle is tested first, so a call with a bad DC fails without using up a fault meant
        // for a good one.
        if (!find_dc(m, dc) || m.faults.take(call::kCreateCompatibleDc)) return std::nullopt;
        // A new memory DC already has the stock bitmap selected, so the first select_object has a
        // previous object to return.
        return m.screen.add_dc(SimDc{.kind = SimDc::Kind::Memory, .selected = kStockBitmap});
    });
}

bool SimGdi::delete_dc(win::Hdc dc) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count("DeleteDC");
        const SimDc* found = find_dc(m, dc);
        if (!found || found->kind != SimDc::Kind::Memory) return false;
        m.screen.dcs.erase(dc);
        return true;
    });
}

std::optional<win::Hbitmap> SimGdi::create_compatible_bitmap(win::Hdc dc, std::int32_t width,
                                                             std::int32_t height) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Hbitmap> {
        m.journal.count(call::kCreateCompatibleBitmap);
        if (!find_dc(m, dc) || width <= 0 || height <= 0 || m.faults.take(call::kCreateCompatibleBitmap))
            return std::nullopt;
        // Widened before multiplying: 30000 by 20000 pixels come to 2,400,000,000 bytes, more than
        // a 32-bit signed integer holds.
        const std::size_t bytes =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel;
        // The bytes start as zero, so parts that no copy reaches read as black.
        return m.screen.add_object(SimBitmap{width, height, std::vector<std::uint8_t>(bytes)});
    });
}

std::optional<win::Hgdiobj> SimGdi::select_object(win::Hdc dc, win::Hgdiobj object) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Hgdiobj> {
        m.journal.count(call::kSelectObject);
        SimDc* found = find_dc(m, dc);
        if (!found || m.faults.take(call::kSelectObject)) return std::nullopt;
        // Takes the stock bitmap or a live bitmap; a brush handle is refused and the selection
        // stays as it was.
        if (object != kStockBitmap && !m.screen.bitmap(object)) return std::nullopt;
        // Hands back the previous object, which the caller can select again before deleting its
        // own.
        return std::exchange(found->selected, object);
    });
}

bool SimGdi::delete_object(win::Hgdiobj object) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count("DeleteObject");
        // The stock bitmap belongs to no caller: deleting it reports success and changes nothing.
        // Any other handle can be deleted once, and a second try returns false.
        if (object == kStockBitmap) return true;
        return m.screen.objects.erase(object) == 1;
    });
}

std::optional<win::BitmapObject> SimGdi::get_bitmap_object(win::Hbitmap bitmap) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::BitmapObject> {
        m.journal.count(call::kGetObject);
        const SimBitmap* found = m.screen.bitmap(bitmap);
        if (!found || m.faults.take(call::kGetObject)) return std::nullopt;
        return win::BitmapObject{found->width, found->height, 32};
    });
}

bool SimGdi::bit_blt(win::Hdc destination, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, win::Hdc source, std::int32_t source_x, std::int32_t source_y,
                     std::uint32_t) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count(call::kBitBlt);
        const SimDc* to = find_dc(m, destination);
        const SimDc* from = find_dc(m, source);
        // Copying goes one way, from a screen DC into a memory DC, and the raster operation passed
        // in is ignored.
        if (!to || !from || to->kind != SimDc::Kind::Memory || from->kind != SimDc::Kind::Screen)
            return false;
        if (m.faults.take(call::kBitBlt)) return false;
        SimBitmap* target = m.screen.bitmap(to->selected);
        if (!target || width <= 0 || height <= 0) return false;
        std::vector<std::uint8_t> copy(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                       kBytesPerPixel);
        // Draws the whole requested piece first, in screen coordinates that may be negative, and
        // cuts it to the bitmap afterwards.
        draw_screen(m, Rect{source_x, source_y, source_x + width, source_y + height}, copy);
        // Rows and columns that fall outside the bitmap are cut off.
        for (std::int32_t row = 0; row < height; ++row) {
            // Done in 64 bits so that the sum cannot overflow. With x = -1 and a bitmap two pixels
            // wide, a copy of three columns drops the first and puts the other two in columns 0
            // and 1.
            const std::int64_t ty = std::int64_t{y} + row;
            if (ty < 0 || ty >= target->height) continue;
            for (std::int32_t column = 0; column < width; ++column) {
                const std::int64_t tx = std::int64_t{x} + column;
                if (tx < 0 || tx >= target->width) continue;
                // The two buffers have different row lengths: the copy is as wide as the request,
                // the target as wide as its bitmap.
                const std::size_t from_at = (static_cast<std::size_t>(row) * width + column) * kBytesPerPixel;
                const std::size_t to_at =
                    (static_cast<std::size_t>(ty) * target->width + tx) * kBytesPerPixel;
                std::copy_n(copy.begin() + static_cast<std::ptrdiff_t>(from_at), kBytesPerPixel,
                            target->bgra.begin() + static_cast<std::ptrdiff_t>(to_at));
            }
        }
        // Succeeds even when the clipping left nothing to copy.
        return true;
    });
}

std::int32_t SimGdi::get_di_bits(win::Hdc dc, win::Hbitmap bitmap, std::uint32_t start, std::uint32_t lines,
                                 std::span<std::uint8_t> bits, const win::BitmapInfoHeader& header,
                                 std::uint32_t) const {
    return desktop_.access([&](SimModel& m) -> std::int32_t {
        m.journal.count(call::kGetDiBits);
        const SimBitmap* found = m.screen.bitmap(bitmap);
        if (!find_dc(m, dc) || !found || m.faults.take(call::kGetDiBits)) return 0;
        // A negative height marks a top-down image. It is widened before the sign is changed,
        // because the lowest 32-bit value has no positive counterpart.
        const std::int64_t rows = header.height < 0 ? -std::int64_t{header.height} : header.height;
        // Nothing is scaled or converted: the header must ask for uncompressed 32-bit rows of
        // exactly the bitmap's size, or no lines are returned.
        if (header.size != win::kBitmapInfoHeaderSize || header.bit_count != 32 ||
            header.compression != win::kBiRgb || header.width != found->width || rows != found->height)
            return 0;
        const std::size_t row_bytes = static_cast<std::size_t>(found->width) * kBytesPerPixel;
        const std::int64_t available = std::max<std::int64_t>(0, rows - start);
        const std::int64_t count = std::min<std::int64_t>(lines, available);
        // Room is needed just for the lines that will be copied, not for the number asked for.
        if (bits.size() < static_cast<std::size_t>(count) * row_bytes) return 0;
        const bool bottom_up = header.height > 0;
        for (std::int64_t i = 0; i < count; ++i) {
            // A bottom-up image counts its scan lines from the bottom.
            const std::int64_t scan = start + i;
            const std::int64_t source_row = bottom_up ? found->height - 1 - scan : scan;
            std::copy_n(found->bgra.begin() + static_cast<std::ptrdiff_t>(source_row * row_bytes), row_bytes,
                        bits.begin() + static_cast<std::ptrdiff_t>(i * row_bytes));
        }
        return static_cast<std::int32_t>(count);
    });
}

std::int32_t SimGdi::set_di_bits_to_device(win::Hdc dc, std::int32_t x, std::int32_t y, std::uint32_t width,
                                           std::uint32_t height, std::int32_t, std::int32_t,
                                           std::uint32_t start, std::uint32_t lines,
                                           std::span<const std::uint8_t> bits,
                                           const win::BitmapInfoHeader& header, std::uint32_t) const {
    return desktop_.access([&](SimModel& m) -> std::int32_t {
        m.journal.count(call::kSetDiBitsToDevice);
        const SimDc* found = find_dc(m, dc);
        if (!found || m.faults.take(call::kSetDiBitsToDevice)) return 0;
        // A negative width counts as zero, so the cast cannot turn it into a huge size.
        const std::size_t row_bytes = static_cast<std::size_t>(std::max(0, header.width)) * kBytesPerPixel;
        if (bits.size() < row_bytes * lines) return 0;
        // Only the target rectangle is recorded, not the pixels. On a screen or memory DC the call
        // still reports its lines but leaves no record and changes no bitmap.
        if (found->kind == SimDc::Kind::Window)
            m.screen.paints.push_back(PaintRecord{.kind = PaintRecord::Kind::Bits,
                                                  .window = found->window,
                                                  .rect = Rect{x, y, x + static_cast<std::int32_t>(width),
                                                               y + static_cast<std::int32_t>(height)}});
        (void)start;
        return static_cast<std::int32_t>(lines);
    });
}

std::optional<win::Hbrush> SimGdi::create_solid_brush(win::ColorRef colour) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Hbrush> {
        m.journal.count(call::kCreateSolidBrush);
        if (m.faults.take(call::kCreateSolidBrush)) return std::nullopt;
        return m.screen.add_object(SimBrush{colour});
    });
}

bool SimGdi::fill_rect(win::Hdc dc, const Rect& rect, win::Hbrush brush) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count(call::kFillRect);
        const SimDc* found = find_dc(m, dc);
        auto object = m.screen.objects.find(brush);
        if (!found || object == m.screen.objects.end() || m.faults.take(call::kFillRect)) return false;
        // Brushes share one table with bitmaps, so a handle that was found may still be a bitmap;
        // that is refused.
        const SimBrush* solid = std::get_if<SimBrush>(&object->second);
        if (!solid) return false;
        if (found->kind == SimDc::Kind::Window)
            m.screen.paints.push_back(PaintRecord{.kind = PaintRecord::Kind::FillRect,
                                                  .window = found->window,
                                                  .rect = rect,
                                                  .colour = from_colorref(solid->colour)});
        return true;
    });
}

win::ColorRef SimGdi::set_text_color(win::Hdc dc, win::ColorRef colour) const {
    return desktop_.access([&](SimModel& m) -> win::ColorRef {
        // Neither counted nor open to faults. The colour stays with the DC until the next change,
        // and text_out reads it from there.
        SimDc* found = find_dc(m, dc);
        return found ? std::exchange(found->text_colour, colour) : 0xFFFFFFFF;  // CLR_INVALID
    });
}

std::int32_t SimGdi::set_bk_mode(win::Hdc dc, std::int32_t mode) const {
    return desktop_.access([&](SimModel& m) -> std::int32_t {
        SimDc* found = find_dc(m, dc);
        // Returns the mode that was set before, so a caller can put it back; 0 means the DC is
        // unknown.
        return found ? std::exchange(found->background_mode, mode) : 0;
    });
}

bool SimGdi::text_out(win::Hdc dc, std::int32_t x, std::int32_t y, std::u16string_view text) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count(call::kTextOut);
        const SimDc* found = find_dc(m, dc);
        if (!found || m.faults.take(call::kTextOut)) return false;
        if (found->kind == SimDc::Kind::Window)
            m.screen.paints.push_back(
                PaintRecord{.kind = PaintRecord::Kind::Text,
                            .window = found->window,
                            .rect = Rect{x, y, x, y},
                            .colour = from_colorref(found->text_colour),
                            .text = std::u16string(text),
                            .transparent = found->background_mode == win::kTransparent});
        return true;
    });
}

}  // namespace ostrel::platform::sim
