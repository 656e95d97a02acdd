/*
 * Copies parts of the screen through GDI and delivers them as a DIB on the clipboard or as a PNG
 * file, and turns app icons into PNG bytes. A capture first settles on a rectangle, then
 * grab_screen_rect copies it into bottom-up BGRA rows, and deliver_capture passes these to the
 * chosen output. The clipboard takes the rows as they are, while the file path flips them and
 * drops the alpha byte. Icons take a separate path that reads a shell bitmap top-down and keeps
 * its transparency. Because delivery follows the copy, an unusable folder is reported after the
 * screen has been read.
 */
#include "ostrel-platform-windows/capture.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>

#include "ostrel-core/support/local_calendar.hpp"
#include "ostrel-core/support/overloaded.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-platform-windows/apps.hpp"
#include "ostrel-platform-windows/path_text.hpp"
#include "ostrel-platform-windows/png.hpp"
#include "ostrel-platform-windows/png_file.hpp"
#include "ostrel-platform-windows/text.hpp"
#include "ostrel-platform-windows/utf16.hpp"
#include "ostrel-platform-windows/window.hpp"

namespace ostrel::platform {
namespace {

namespace pe = engine::platform_error;
namespace op = engine::operation_text;
namespace cc = core::capture_command;

// At four bytes a pixel each row is a multiple of four bytes long, which is the alignment a DIB
// row needs. The buffers can therefore be packed without padding.
constexpr std::size_t kBgraBytes = 4;
constexpr std::size_t kRgbBytes = 3;
constexpr std::uint32_t kImageIconOnly = 0x4;  // SIIGBF_ICONONLY

// The sizes are 64-bit so that the message can show extents beyond 32 bits, such as 4294967295x1.
std::unexpected<engine::PlatformError> capture_failed(std::int64_t width, std::int64_t height) {
    return std::unexpected(engine::PlatformError(
        pe::Unexpected{std::string(op::kCaptureScreen), fmt::format("capture {}x{} failed", width, height)}));
}

// A bare std::unexpected converts to a PlatformResult of whatever value type the caller returns.
std::unexpected<engine::PlatformError> permission_denied(std::string_view operation) {
    return std::unexpected(engine::PlatformError(pe::PermissionDenied{std::string(operation)}));
}

std::unexpected<engine::PlatformError> current_window_unsupported() {
    return std::unexpected(engine::PlatformError(pe::NotSupported{std::string(op::kCaptureCurrentWindow)}));
}

// BITMAPINFOHEADER as it lies in memory: little-endian fields, 40 bytes.
std::array<std::uint8_t, win::kBitmapInfoHeaderSize> header_bytes(const win::BitmapInfoHeader& h) {
    std::array<std::uint8_t, win::kBitmapInfoHeaderSize> out{};
    std::size_t at = 0;
    // Writes the low byte first: 80 in four bytes becomes 50 00 00 00. A negative number keeps its
    // two's complement bytes, so -30 becomes E2 FF FF FF.
    const auto put = [&](std::uint64_t value, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) out[at++] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    // The order and sizes of these calls are the layout. They add up to 40 bytes, and put does not
    // check the end of the array, so a change here has to keep that sum.
    put(h.size, 4);
    put(static_cast<std::uint32_t>(h.width), 4);
    put(static_cast<std::uint32_t>(h.height), 4);
    put(h.planes, 2);
    put(h.bit_count, 2);
    put(h.compression, 4);
    put(h.size_image, 4);
    put(static_cast<std::uint32_t>(h.x_pels_per_meter), 4);
    put(static_cast<std::uint32_t>(h.y_pels_per_meter), 4);
    put(h.clr_used, 4);
    put(h.clr_important, 4);
    return out;
}

// A 32-bit BI_RGB header; a positive height is a bottom-up image.
win::BitmapInfoHeader dib_header(std::int32_t width, std::int32_t height) {
    // The other fields keep the defaults of the struct. A negative height asks for top-down rows,
    // which read_bitmap_pixels uses.
    return win::BitmapInfoHeader{.width = width, .height = height};
}

// Device contexts and the bitmap of one screen copy, released on every path.
class ScreenCopy {
public:
    explicit ScreenCopy(const win::GdiSystem& gdi) : gdi_(gdi) {}
    // A copy would release the same handles a second time.
    ScreenCopy(const ScreenCopy&) = delete;
    ScreenCopy& operator=(const ScreenCopy&) = delete;
    ~ScreenCopy() {
        // The order matters: GDI does not delete a bitmap while it is selected into a device
        // context, so the former object goes back in first. The bitmap and the memory context
        // follow, and the screen context is released last.
        if (old_) (void)gdi_.select_object(*memory_, *old_);
        if (bitmap_) (void)gdi_.delete_object(*bitmap_);
        if (memory_) (void)gdi_.delete_dc(*memory_);
        if (screen_) (void)gdi_.release_screen_dc(*screen_);
    }

    // Meant for one call per object. Each handle is stored as soon as it is obtained, so an early
    // return leaves the destructor exactly what has to be released; a second call would overwrite
    // handles still held.
    bool take(const win::Rect& rect, std::int32_t width, std::int32_t height, std::span<std::uint8_t> out) {
        screen_ = gdi_.get_screen_dc();
        if (!screen_) return false;
        memory_ = gdi_.create_compatible_dc(*screen_);
        if (!memory_) return false;
        // Made from the screen context, because a new memory context starts with a monochrome
        // bitmap and would give a monochrome copy.
        bitmap_ = gdi_.create_compatible_bitmap(*screen_, width, height);
        if (!bitmap_) return false;
        old_ = gdi_.select_object(*memory_, *bitmap_);
        // Layered windows are copied too.
        if (!gdi_.bit_blt(*memory_, 0, 0, width, height, *screen_, rect.left, rect.top,
                          win::kSrcCopy | win::kCaptureBlt))
            return false;
        // The result is the number of rows copied, so zero is a failure. The positive height makes
        // the rows bottom-up, as ScreenImage requires, and out must have room for width * height *
        // 4 bytes.
        return gdi_.get_di_bits(*memory_, *bitmap_, 0, static_cast<std::uint32_t>(height), out,
                                dib_header(width, height), win::kDibRgbColors) != 0;
    }

private:
    const win::GdiSystem& gdi_;
    std::optional<win::Hdc> screen_;
    std::optional<win::Hdc> memory_;
    std::optional<win::Hbitmap> bitmap_;
    std::optional<win::Hgdiobj> old_;
};

// The clipboard, closed on every path.
class OpenClipboard {
public:
    // Does not open the clipboard itself: it is created after open_clipboard has succeeded, so a
    // failed opening is not followed by a close.
    explicit OpenClipboard(const win::ClipboardSystem& clipboard) : clipboard_(clipboard) {}
    OpenClipboard(const OpenClipboard&) = delete;
    OpenClipboard& operator=(const OpenClipboard&) = delete;
    ~OpenClipboard() { (void)clipboard_.close_clipboard(); }

private:
    const win::ClipboardSystem& clipboard_;
};

engine::PlatformResult<void> deliver_to_clipboard(const win::ClipboardSystem& clipboard,
                                                  const ScreenImage& image) {
    if (!clipboard.open_clipboard()) return permission_denied(op::kCaptureScreen);
    const OpenClipboard open(clipboard);
    // An 80x30 picture needs 40 + 9600 = 9640 bytes.
    const std::size_t size = win::kBitmapInfoHeaderSize + image.pixels.size();
    // The clipboard takes movable memory only, hence the lock below before the block can be
    // written.
    const auto memory = clipboard.global_alloc(win::kGmemMoveable, size);
    if (!memory) return permission_denied(op::kCaptureScreen);
    // Until the clipboard takes the block, it is ours to free.
    const auto fail = [&] {
        (void)clipboard.global_free(*memory);
        return permission_denied(op::kCaptureScreen);
    };
    std::uint8_t* bytes = clipboard.global_lock(*memory);
    if (bytes == nullptr) return fail();
    win::BitmapInfoHeader header =
        dib_header(static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height));
    // Fits in 32 bits, since grab_screen_rect limits the buffer to 320,000,000 bytes.
    header.size_image = static_cast<std::uint32_t>(image.pixels.size());
    const auto head = header_bytes(header);
    std::memcpy(bytes, head.data(), head.size());
    std::memcpy(bytes + head.size(), image.pixels.data(), image.pixels.size());
    (void)clipboard.global_unlock(*memory);
    // Emptying comes first, as it discards the old content and makes this program the owner. After
    // a successful set the block belongs to the system and must not be freed here; if either call
    // fails it is still ours, and fail() frees it.
    if (!clipboard.empty_clipboard() || !clipboard.set_clipboard_data(win::kClipboardFormatDib, *memory))
        return fail();
    return {};
}

// Bottom-up BGRA rows to top-down RGB rows, alpha dropped.
std::vector<std::uint8_t> to_top_down_rgb(const ScreenImage& image) {
    const std::size_t width = image.width;
    std::vector<std::uint8_t> rgb(width * image.height * kRgbBytes);
    std::size_t out = 0;
    // Counts down from height - 1 to 0 without letting the unsigned row wrap. With 30 rows it
    // starts at row 29, the last one stored and the top of the picture.
    for (std::size_t row = image.height; row-- > 0;) {
        const std::uint8_t* in = image.pixels.data() + row * width * kBgraBytes;
        for (std::size_t x = 0; x < width; ++x, in += kBgraBytes) {
            rgb[out++] = in[2];
            rgb[out++] = in[1];
            rgb[out++] = in[0];
        }
    }
    return rgb;
}

// The first name has no number and the second ends in "_2"; there is no "_1".
std::string screenshot_name(std::string_view stem, int n) {
    return n == 1 ? fmt::format("{}.png", stem) : fmt::format("{}_{}.png", stem, n);
}

engine::PlatformResult<void> deliver_to_folder(const Systems& systems, const ScreenImage& image,
                                               const std::string& folder) {
    const win::FileSystem& files = systems.files;
    const auto info = files.metadata(files.native_path(folder));
    // The error carries the folder as the caller gave it, not its native form.
    if (!info || !info->directory) return std::unexpected(engine::PlatformError(pe::PathNotFound{folder}));
    // Taken once, so that the names tried below share one second even if the clock moves on.
    const std::string stem = screenshot_stem(systems.clock.wall_s());
    // The file is made only where nothing is, so a file that appears after the name was judged free is
    // never emptied: that name counts as taken and the next one is tried.
    std::unique_ptr<win::FileWriter> file;
    std::string path;
    for (int n = 1; n <= kScreenshotNames && !file; ++n) {
        path = files.native_path(join_path(folder, screenshot_name(stem, n)));
        // A quick look that skips names known to be taken. It does not settle the matter, because
        // create_new_file decides whether the name is really free.
        if (files.metadata_readable(path)) continue;
        // An error that says the file exists moves on to the next name. Another error ends the
        // search at once, since a different number would not help with, say, a folder that cannot
        // be written to.
        auto created = files.create_new_file(path);
        if (created) {
            file = std::move(*created);
        } else if (created.error() != win::kErrorFileExists && created.error() != win::kErrorAlreadyExists) {
            return permission_denied(op::kSaveScreenshot);
        }
    }
    // Reached without a file when the hundred names are taken.
    if (!file) return permission_denied(op::kSaveScreenshot);
    const std::vector<std::uint8_t> rgb = to_top_down_rgb(image);
    // path still holds the name that was created, because the loop stops as soon as there is a
    // file. The writer is let go before the delete, as Windows can refuse to delete a file that is
    // still open.
    if (!write_png_rgb(*file, image.width, image.height, rgb)) {
        // A picture cut off halfway is of no use to anyone: it goes.
        file.reset();
        (void)files.delete_file(path);
        return permission_denied(op::kSaveScreenshot);
    }
    return {};
}

// The window's visible frame, without the invisible resize borders; the window rectangle when DWM
// cannot tell.
std::optional<win::Rect> capture_rect_of(const win::WindowSystem& windows, win::Hwnd window) {
    if (auto bounds = windows.dwm_extended_frame_bounds(window)) return bounds;
    // Empty when this fails as well, which capture_screen reports as NotSupported.
    return windows.window_rect(window);
}

engine::PlatformResult<void> grab_and_deliver(const Systems& systems, const win::Rect& rect,
                                              const core::CaptureOutput& output) {
    // A failed copy returns from here, so nothing is put on the clipboard or into the folder.
    OSTREL_TRY(image, grab_screen_rect(systems.gdi, rect));
    return deliver_capture(systems, image, output);
}

}  // namespace

// The origin can be negative when a monitor stands to the left of the primary one or above it.
// Right and bottom are exclusive: two 1920x1080 monitors side by side give {0, 0, 3840, 1080}.
win::Rect virtual_screen_rect(const win::GdiSystem& gdi) {
    const std::int32_t x = gdi.get_system_metrics(win::SystemMetric::XVirtualScreen);
    const std::int32_t y = gdi.get_system_metrics(win::SystemMetric::YVirtualScreen);
    const std::int32_t width = gdi.get_system_metrics(win::SystemMetric::CxVirtualScreen);
    const std::int32_t height = gdi.get_system_metrics(win::SystemMetric::CyVirtualScreen);
    return win::Rect{x, y, x + width, y + height};
}

engine::PlatformResult<ScreenImage> grab_screen_rect(const win::GdiSystem& gdi, const win::Rect& rect) {
    // In a wider type: a rectangle across the whole coordinate range must not wrap.
    const std::int64_t width = std::int64_t{rect.right} - rect.left;
    const std::int64_t height = std::int64_t{rect.bottom} - rect.top;
    // Empty and inverted rectangles are refused along with large ones: 10000x8001 is 80,010,000
    // pixels, just over the limit. The check stands before the buffer is allocated and before the
    // first GDI call.
    if (width <= 0 || height <= 0 || static_cast<std::uint64_t>(width * height) > kMaxCapturePixels)
        return capture_failed(width, height);
    ScreenImage image{
        .pixels = std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * kBgraBytes),
        .width = static_cast<std::uint32_t>(width),
        .height = static_cast<std::uint32_t>(height)};
    ScreenCopy copy(gdi);
    // Both sides are positive and their product is at most 80,000,000, so each fits in 32 bits.
    if (!copy.take(rect, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), image.pixels))
        return capture_failed(width, height);
    return image;
}

std::string screenshot_stem(std::int64_t unix_seconds) {
    // tm counts years from 1900 and months from 0. If the time cannot be converted, the zeroed tm
    // still gives a name, KESTOVAN_19000100_000000, so the capture is not lost over it.
    const std::tm tm = core::local_calendar_time(unix_seconds).value_or(std::tm{});
    return fmt::format("{}{:04}{:02}{:02}_{:02}{:02}{:02}", kScreenshotPrefix, tm.tm_year + 1900,
                       tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

engine::PlatformResult<void> deliver_capture(const Systems& systems, const ScreenImage& image,
                                             const core::CaptureOutput& output) {
    return std::visit(core::Overloaded{
                          [&](const core::capture_output::Clipboard&) {
                              return deliver_to_clipboard(systems.clipboard, image);
                          },
                          [&](const core::capture_output::Folder& folder) {
                              return deliver_to_folder(systems, image, folder.path);
                          },
                      },
                      output);
}

// For a region, success means the keys were sent, not that a picture exists. The other two
// commands return after the picture has been delivered or an error is known.
engine::PlatformResult<void> capture_screen(const Systems& systems, const core::CaptureCommand& command) {
    return std::visit(core::Overloaded{
                          [&](const cc::Region&) -> engine::PlatformResult<void> {
                              // Windows' own snipping overlay takes over; nothing here waits for it.
                              return send_chord(
                                  systems.input,
                                  core::KeyChord{{core::Modifier::Win, core::Modifier::Shift}, "S"});
                          },
                          [&](const cc::ActiveWindow& active) -> engine::PlatformResult<void> {
                              // The window is not brought to the front: whatever covers it is captured with
                              // it.
                              const auto window = find_target_window(systems);
                              // Having no window and having no rectangle for it give the same
                              // answer, and both come before the screen is touched.
                              if (!window) return current_window_unsupported();
                              const auto rect = capture_rect_of(systems.windows, *window);
                              if (!rect) return current_window_unsupported();
                              return grab_and_deliver(systems, *rect, active.output);
                          },
                          [&](const cc::FullScreen& full) -> engine::PlatformResult<void> {
                              return grab_and_deliver(systems, virtual_screen_rect(systems.gdi), full.output);
                          },
                      },
                      command);
}

std::optional<engine::PngBytes> render_app_icon(const Systems& systems, const engine::AppTarget& target,
                                                std::uint32_t edge) {
    // COM has to be ready on this thread before the shell is asked for the image.
    com_init_once(systems.com);
    // An edge of 8 becomes 16 and one of 1000 becomes 256.
    const std::uint32_t size = std::clamp(edge, kAppIconEdgeMin, kAppIconEdgeMax);
    const auto bitmap = systems.shell.item_image(to_utf16(shell_parsing_name(target)),
                                                 static_cast<std::int32_t>(size), kImageIconOnly);
    if (!bitmap) return std::nullopt;
    // The bitmap is ours to delete. That happens right after reading and before the result is
    // checked, so a failed read does not leak it.
    const auto pixels = read_bitmap_pixels(systems.gdi, *bitmap);
    (void)systems.gdi.delete_object(*bitmap);
    if (!pixels) return std::nullopt;
    return encode_png_rgba(pixels->width, pixels->height, bgra_to_rgba(pixels->pixels));
}

std::optional<BitmapPixels> read_bitmap_pixels(const win::GdiSystem& gdi, win::Hbitmap bitmap) {
    const auto object = gdi.get_bitmap_object(bitmap);
    // A negative height is valid and marks a top-down bitmap; only zero rows are refused.
    if (!object || object->width <= 0 || object->height == 0) return std::nullopt;
    // Widened before the sign is turned, because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    const std::int64_t rows = object->height < 0 ? -std::int64_t{object->height} : object->height;
    BitmapPixels out{.width = static_cast<std::uint32_t>(object->width),
                     .height = static_cast<std::uint32_t>(rows),
                     .pixels = std::vector<std::uint8_t>(static_cast<std::size_t>(object->width) *
                                                         static_cast<std::size_t>(rows) * kBgraBytes)};
    const auto screen = gdi.get_screen_dc();
    if (!screen) return std::nullopt;
    // The negative height asks for top-down rows whichever way the bitmap stores them, so callers
    // need no flip, unlike with ScreenImage.
    const std::int32_t lines =
        gdi.get_di_bits(*screen, bitmap, 0, out.height, out.pixels,
                        dib_header(object->width, -static_cast<std::int32_t>(rows)), win::kDibRgbColors);
    (void)gdi.release_screen_dc(*screen);
    if (lines == 0) return std::nullopt;
    return out;
}

std::vector<std::uint8_t> bgra_to_rgba(std::span<const std::uint8_t> bgra) {
    bool has_alpha = false;
    // The whole picture is scanned before the first pixel is written, since one alpha byte other
    // than zero anywhere means that the zeros elsewhere are real transparency.
    for (std::size_t i = 3; i < bgra.size(); i += kBgraBytes) has_alpha = has_alpha || bgra[i] != 0;
    std::vector<std::uint8_t> rgba(bgra.size());
    // The bound keeps an incomplete pixel at the end from being read past; its bytes stay zero in
    // the output.
    for (std::size_t i = 0; i + kBgraBytes <= bgra.size(); i += kBgraBytes) {
        rgba[i] = bgra[i + 2];
        rgba[i + 1] = bgra[i + 1];
        rgba[i + 2] = bgra[i];
        rgba[i + 3] = has_alpha ? bgra[i + 3] : 0xFF;
    }
    return rgba;
}

}  // namespace ostrel::platform
