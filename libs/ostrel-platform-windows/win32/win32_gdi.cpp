/*
 * Carries out drawing, bitmap and screen-metric requests by turning the interface's handles and
 * structures into GDI's and calling GDI. Null handles come back as an empty optional, and BOOL
 * results as bool. The two calls that move raw pixels first check the header and the buffer
 * length, since GDI gets only a pointer and cannot know where the buffer ends. Nothing is kept
 * between calls, so releasing handles is up to the caller.
 */
#include "ostrel-platform-windows/win32/win32_gdi.hpp"

#include "ostrel-platform-windows/win32/handles.hpp"

namespace ostrel::platform::win32 {
namespace {

HDC to_hdc(win::Hdc dc) { return to_handle<HDC>(dc); }
HGDIOBJ to_object(win::Hgdiobj object) { return to_handle<HGDIOBJ>(object); }

// Wraps the result of a GDI creation call, where null is the one sign of failure.
template <class Handle>
std::optional<std::uint64_t> some(Handle handle) {
    if (handle == nullptr) return std::nullopt;
    return from_handle(handle);
}

// A BITMAPINFO for 32-bit colours without a table: the header alone.
BITMAPINFO bitmap_info(const win::BitmapInfoHeader& h) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{.biSize = h.size,
                                      .biWidth = h.width,
                                      .biHeight = h.height,
                                      .biPlanes = h.planes,
                                      .biBitCount = h.bit_count,
                                      .biCompression = h.compression,
                                      .biSizeImage = h.size_image,
                                      .biXPelsPerMeter = h.x_pels_per_meter,
                                      .biYPelsPerMeter = h.y_pels_per_meter,
                                      .biClrUsed = h.clr_used,
                                      .biClrImportant = h.clr_important};
    return info;
}

// The bytes `lines` rows take in the header's layout (rows are padded to whole 32-bit words).
std::uint64_t rows_bytes(const win::BitmapInfoHeader& h, std::uint32_t lines) {
    // Computed in 64 bits because 65536 rows of 65536 pixels at 32 bits take 2^34 bytes, which
    // would wrap to 0 in 32 bits and let an empty buffer pass the check.
    const std::uint64_t width = h.width < 0 ? 0 : static_cast<std::uint64_t>(h.width);
    // Rounds the bits up to whole 32-bit words, then counts 4 bytes a word. Three pixels at 24
    // bits are 72 bits: (72 + 31) / 32 = 3 words, so 12 bytes instead of 9. At 32 bits there is no
    // padding and the row is 4 * width.
    const std::uint64_t row = (width * h.bit_count + 31) / 32 * 4;
    return row * lines;
}

// Only what this interface hands GDI: 32-bit rows without a colour table, which the buffer checks
// above can measure.
bool plain_rows(const win::BitmapInfoHeader& h) {
    // All three matter to bitmap_info: a larger size would announce a header longer than the one
    // copied, and a palette format would need a colour table where BITMAPINFO has room for a
    // single entry. Compressed rows could not be measured by rows_bytes.
    return h.size == win::kBitmapInfoHeaderSize && h.bit_count == 32 && h.compression == win::kBiRgb;
}

}  // namespace

std::int32_t Win32Gdi::get_system_metrics(win::SystemMetric metric) const {
    return GetSystemMetrics(static_cast<int>(metric));
}

std::optional<win::Hdc> Win32Gdi::get_screen_dc() const { return some(GetDC(nullptr)); }

// ReleaseDC answers 1 when the context was released and 0 when it was not.
bool Win32Gdi::release_screen_dc(win::Hdc dc) const { return ReleaseDC(nullptr, to_hdc(dc)) == 1; }

std::optional<win::Hdc> Win32Gdi::create_compatible_dc(win::Hdc dc) const {
    return some(CreateCompatibleDC(to_hdc(dc)));
}

bool Win32Gdi::delete_dc(win::Hdc dc) const { return DeleteDC(to_hdc(dc)) != FALSE; }

std::optional<win::Hbitmap> Win32Gdi::create_compatible_bitmap(win::Hdc dc, std::int32_t width,
                                                               std::int32_t height) const {
    return some(CreateCompatibleBitmap(to_hdc(dc), width, height));
}

std::optional<win::Hgdiobj> Win32Gdi::select_object(win::Hdc dc, win::Hgdiobj object) const {
    const HGDIOBJ before = SelectObject(to_hdc(dc), to_object(object));
    // Two failure values, because SelectObject reports null for most objects and HGDI_ERROR for
    // regions.
    if (before == nullptr || before == HGDI_ERROR) return std::nullopt;
    return from_handle(before);
}

bool Win32Gdi::delete_object(win::Hgdiobj object) const { return DeleteObject(to_object(object)) != FALSE; }

std::optional<win::BitmapObject> Win32Gdi::get_bitmap_object(win::Hbitmap bitmap) const {
    BITMAP object{};
    // GetObjectW answers the number of bytes it stored, so any other count, such as 0 for a bad
    // handle, means the structure is not filled.
    if (GetObjectW(to_object(bitmap), sizeof object, &object) != sizeof object) return std::nullopt;
    return win::BitmapObject{.width = static_cast<std::int32_t>(object.bmWidth),
                             .height = static_cast<std::int32_t>(object.bmHeight),
                             .bits_pixel = object.bmBitsPixel};
}

bool Win32Gdi::bit_blt(win::Hdc destination, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height, win::Hdc source, std::int32_t source_x, std::int32_t source_y,
                       std::uint32_t raster_operation) const {
    return BitBlt(to_hdc(destination), x, y, width, height, to_hdc(source), source_x, source_y,
                  raster_operation) != FALSE;
}

std::int32_t Win32Gdi::get_di_bits(win::Hdc dc, win::Hbitmap bitmap, std::uint32_t start, std::uint32_t lines,
                                   std::span<std::uint8_t> bits, const win::BitmapInfoHeader& header,
                                   std::uint32_t usage) const {
    // For 50 rows of 100 pixels the buffer needs 100 * 4 * 50 = 20000 bytes; with 19999 the answer
    // is 0, the same value GDI gives for a failure.
    if (!plain_rows(header) || bits.size() < rows_bytes(header, lines)) return 0;
    // A local copy, because GetDIBits may write to the structure; the caller's header stays as it
    // was.
    BITMAPINFO info = bitmap_info(header);
    return GetDIBits(to_hdc(dc), to_handle<HBITMAP>(bitmap), start, lines, bits.data(), &info, usage);
}

std::int32_t Win32Gdi::set_di_bits_to_device(win::Hdc dc, std::int32_t x, std::int32_t y, std::uint32_t width,
                                             std::uint32_t height, std::int32_t source_x,
                                             std::int32_t source_y, std::uint32_t start, std::uint32_t lines,
                                             std::span<const std::uint8_t> bits,
                                             const win::BitmapInfoHeader& header, std::uint32_t usage) const {
    // The demand follows from lines, the rows present in the buffer, and not from height, which
    // describes the area drawn. An image can therefore be sent in bands, each with its own start.
    if (!plain_rows(header) || bits.size() < rows_bytes(header, lines)) return 0;
    const BITMAPINFO info = bitmap_info(header);
    return SetDIBitsToDevice(to_hdc(dc), x, y, width, height, source_x, source_y, start, lines, bits.data(),
                             &info, usage);
}

std::optional<win::Hbrush> Win32Gdi::create_solid_brush(win::ColorRef colour) const {
    return some(CreateSolidBrush(colour));
}

bool Win32Gdi::fill_rect(win::Hdc dc, const win::Rect& rect, win::Hbrush brush) const {
    // FillRect leaves out the right and bottom edges: a rectangle from 0 to 10 fills columns 0 to
    // 9.
    const RECT r = to_rect(rect);
    return FillRect(to_hdc(dc), &r, to_handle<HBRUSH>(brush)) != 0;
}

win::ColorRef Win32Gdi::set_text_color(win::Hdc dc, win::ColorRef colour) const {
    return SetTextColor(to_hdc(dc), colour);
}

std::int32_t Win32Gdi::set_bk_mode(win::Hdc dc, std::int32_t mode) const {
    return SetBkMode(to_hdc(dc), mode);
}

bool Win32Gdi::text_out(win::Hdc dc, std::int32_t x, std::int32_t y, std::u16string_view text) const {
    // The length goes along explicitly, so the view needs no terminator. The cast holds because
    // wchar_t is 16 bits wide on Windows.
    return TextOutW(to_hdc(dc), x, y, reinterpret_cast<const wchar_t*>(text.data()),
                    static_cast<int>(text.size())) != FALSE;
}

}  // namespace ostrel::platform::win32
