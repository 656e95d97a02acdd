/*
 * Recognises icon directories, bitmap files and PNG frames by their leading bytes, and turns
 * uncompressed bitmaps into RGBA rows. For an icon, icon_frame cuts one frame out of the
 * directory, and a frame marked Dib can go on to read_icon_dib; a bitmap file goes to
 * read_bmp_file. Both readers share read_bitmap for the header, masks and palette, then locate the
 * pixels in their own way. The Dib they return holds spans into the caller's bytes, not copies, so
 * those bytes must outlive it. decode_dib takes its pixel and mask spans to be long enough, which
 * the two readers establish.
 */
#include "ostrel-platform-windows/win/ico_bmp.hpp"
#include "ostrel-core/support/try.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>

namespace ostrel::platform::win::ico_bmp {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::size_t kIconDirectorySize = 6;
constexpr std::size_t kIconEntrySize = 16;
constexpr std::size_t kBmpFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;      // BITMAPINFOHEADER; later versions only add to it
constexpr std::uint32_t kLargestHeaderSize = 124;  // BITMAPV5HEADER
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;
// Far past any icon, and past what a decoder should be asked to allocate for one frame.
constexpr std::uint64_t kLargestSide = 1u << 16;

std::unexpected<Hresult> bad() { return std::unexpected(kWincodecErrBadImage); }

// Little-endian, and without a bounds check: the caller must already know that at + 1 lies inside
// the span.
std::uint16_t u16_at(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t u32_at(std::span<const std::uint8_t> b, std::size_t at) {
    // Each byte is widened before its shift, so the top one does not pass through a signed int.
    // The caller answers for at + 3 being in range.
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
// Reinterprets the same 32 bits as two's complement: 0xFFFFFFE0 becomes -32, which is how a
// top-down bitmap of 32 rows states its height.
std::int32_t i32_at(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(u32_at(b, at));
}

// `length` bytes from `offset`, when all of them are there.
std::optional<std::span<const std::uint8_t>> slice(std::span<const std::uint8_t> b, std::uint64_t offset,
                                                   std::uint64_t length) {
    // The offset is compared first so that the subtraction cannot wrap. With 100 bytes, offset 90
    // and length 20, 20 > 10 yields nullopt. An empty slice at the very end is allowed.
    if (offset > b.size() || length > b.size() - offset) return std::nullopt;
    return b.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

// Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// words, so 16 bytes.
std::uint64_t row_bytes(std::uint64_t width, std::uint64_t bits) { return (width * bits + 31) / 32 * 4; }

// Width and height are wider than the 32-bit fields they come from, so the lowest negative height
// can be negated without overflow.
struct Header {
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t bit_count = 0;
    std::uint32_t compression = 0;
    std::uint32_t colours_used = 0;
};

std::expected<Header, Hresult> read_header(std::span<const std::uint8_t> b) {
    if (b.size() < kInfoHeaderSize) return bad();
    Header h;
    h.size = u32_at(b, 0);
    // The declared size must also fit in the bytes at hand; read_masks relies on this when it
    // reads masks from inside a longer header.
    if (h.size < kInfoHeaderSize || h.size > kLargestHeaderSize || h.size > b.size()) return bad();
    h.width = i32_at(b, 4);
    h.height = i32_at(b, 8);
    if (u16_at(b, 12) != 1) return bad();  // planes
    h.bit_count = u16_at(b, 14);
    h.compression = u32_at(b, 16);
    h.colours_used = u32_at(b, 32);
    return h;
}

// The channel masks of 16- and 32-bit pixels: from the header (version 4 and later, or the 52- and
// 56-byte forms), from the three or four values after a plain header, or the defaults.
std::expected<void, Hresult> read_masks(std::span<const std::uint8_t> b, const Header& h, Dib& dib,
                                        std::uint64_t& after_header) {
    // Where the palette or an icon's pixels begin; moved on below when masks stand between them
    // and the header.
    after_header = h.size;
    const bool fields = h.compression == kBiBitfields || h.compression == kBiAlphaBitfields;
    if (!fields) {
        if (h.compression != kBiRgb) return bad();  // run-length and embedded encodings are not read
        // Default layouts: 16-bit pixels hold five bits a channel with the top bit unused. Bitmaps
        // of 24 bits or fewer than 16 keep zero masks, as decode_dib does not use masks for them.
        if (h.bit_count == 16) {
            dib.masks[0] = 0x7C00;
            dib.masks[1] = 0x03E0;
            dib.masks[2] = 0x001F;
        } else if (h.bit_count == 32) {
            dib.masks[0] = 0x00FF0000;
            dib.masks[1] = 0x0000FF00;
            dib.masks[2] = 0x000000FF;
            dib.masks[3] = dib.icon ? 0xFF000000 : 0;  // a bitmap file's fourth byte is not alpha
        }
        return {};
    }
    if (h.bit_count != 16 && h.bit_count != 32) return bad();
    const std::size_t count = h.compression == kBiAlphaBitfields ? 4 : 3;
    std::span<const std::uint8_t> source = b;
    std::uint64_t at = kInfoHeaderSize;
    // The masks start at byte 40 in both layouts. After a plain header they are extra data, so
    // three masks move after_header from 40 to 52; in a longer header they are already counted in
    // its size.
    if (h.size == kInfoHeaderSize) {
        auto extra = slice(b, kInfoHeaderSize, count * 4);
        if (!extra) return bad();
        after_header += count * 4;
    } else if (h.size < kInfoHeaderSize + count * 4) {
        return bad();
    }
    for (std::size_t i = 0; i < count; ++i)
        dib.masks[i] = u32_at(source, static_cast<std::size_t>(at + i * 4));
    // A header of 56 bytes or more has an alpha mask at byte 52, taken even when the compression
    // value asks for three masks. It may be zero, and the pixels are then opaque in decode_dib.
    if (h.size >= kInfoHeaderSize + 16) dib.masks[3] = u32_at(source, kInfoHeaderSize + 12);
    return {};
}

// Checks the header and finds the palette; the pixels are placed by the caller.
std::expected<Dib, Hresult> read_bitmap(std::span<const std::uint8_t> b, bool icon,
                                        std::uint64_t& palette_end) {
    OSTREL_TRY(header, read_header(b));
    const Header& h = header;
    Dib dib;
    dib.icon = icon;
    dib.bit_count = h.bit_count;
    if (h.width <= 0 || static_cast<std::uint64_t>(h.width) > kLargestSide) return bad();
    std::int64_t height = h.height;
    // An icon frame of 32 rows declares a height of 64. A declared height of 1 halves to 0 and is
    // refused by the next check.
    if (icon) {
        if (height <= 0) return bad();
        height /= 2;  // the colours and the mask, one above the other
    }
    if (height == 0) return bad();
    dib.top_down = height < 0;
    // A negative height means rows stored top first; its magnitude is the row count. Capping both
    // sides at 65536 keeps the later byte counts far inside 64 bits.
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    if (rows > kLargestSide) return bad();
    dib.size = {static_cast<std::uint32_t>(h.width), static_cast<std::uint32_t>(rows)};
    if (icon && dib.top_down) return bad();

    switch (h.bit_count) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return bad();
    }
    std::uint64_t after_header = 0;
    OSTREL_TRY_VOID(read_masks(b, h, dib, after_header));

    palette_end = after_header;
    if (h.bit_count <= 8) {
        // A count of zero stands for the full palette: 4 bits give 16 entries, or 64 bytes. A
        // larger declared count is cut to what the pixel bits can index, and a smaller one is
        // kept, so decode_dib has to check each index.
        const std::uint64_t most = std::uint64_t{1} << h.bit_count;
        const std::uint64_t entries =
            h.colours_used == 0 ? most : std::min<std::uint64_t>(h.colours_used, most);
        auto palette = slice(b, after_header, entries * 4);
        if (!palette) return bad();
        dib.palette = *palette;
        palette_end = after_header + entries * 4;
    }
    return dib;
}

// One channel of a packed pixel, widened to 8 bits.
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) return 0;
    // The lowest set bit gives the shift. For mask 0x7C00 the shift is 10 and bits_mask is 31, the
    // largest value the channel can hold.
    const int shift = std::countr_zero(mask);
    const std::uint32_t bits_mask = mask >> shift;
    const std::uint32_t value = (pixel & mask) >> shift;
    if (bits_mask == 0xFF) return static_cast<std::uint8_t>(value);
    // Scales with rounding to nearest: a five-bit 16 gives (16 * 255 + 15) / 31 = 132, and 31
    // gives 255. The product is 64-bit because a wide mask would overflow 32 bits.
    return static_cast<std::uint8_t>((std::uint64_t{value} * 255 + bits_mask / 2) / bits_mask);
}

}  // namespace

bool is_png(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

// Requires a zero first word, type 1 (icon) or 2 (cursor) and at least one frame. The entries
// themselves are not checked here but in icon_frame, one at a time.
bool is_icon_directory(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kIconDirectorySize) return false;
    const std::uint16_t type = u16_at(bytes, 2);
    return u16_at(bytes, 0) == 0 && (type == 1 || type == 2) && u16_at(bytes, 4) > 0;
}

bool is_bmp_file(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kBmpFileHeaderSize && bytes[0] == 'B' && bytes[1] == 'M';
}

std::expected<std::uint32_t, Hresult> icon_frame_count(std::span<const std::uint8_t> bytes) {
    if (!is_icon_directory(bytes)) return bad();
    return u16_at(bytes, 4);
}

std::expected<FrameBytes, Hresult> icon_frame(std::span<const std::uint8_t> bytes, std::uint32_t index) {
    OSTREL_TRY(count, icon_frame_count(bytes));
    // An index past the count is the caller's mistake and gets a different code from damaged
    // bytes.
    if (index >= count) return std::unexpected(kEInvalidArg);
    // Entries follow the 6-byte directory, so entry 2 starts at 6 + 2 * 16 = 38. The count alone
    // does not prove the entry is present, hence the slice.
    auto entry = slice(bytes, kIconDirectorySize + std::uint64_t{index} * kIconEntrySize, kIconEntrySize);
    if (!entry) return bad();
    const std::uint32_t length = u32_at(*entry, 8);
    const std::uint32_t offset = u32_at(*entry, 12);
    auto frame = slice(bytes, offset, length);
    if (!frame) return bad();
    // The format comes from the frame's own first bytes, not from its directory entry. Whatever is
    // not PNG counts as Dib, even an empty frame, which read_header then refuses.
    return FrameBytes{*frame, is_png(*frame) ? FrameFormat::Png : FrameFormat::Dib};
}

std::expected<Dib, Hresult> read_icon_dib(std::span<const std::uint8_t> frame) {
    std::uint64_t pixels_at = 0;
    OSTREL_TRY(dib, read_bitmap(frame, true, pixels_at));
    // Uses the halved height from read_bitmap, so this covers the colour rows alone; the mask
    // starts right after them.
    const std::uint64_t colour_bytes = row_bytes(dib.size.width, dib.bit_count) * dib.size.height;
    auto pixels = slice(frame, pixels_at, colour_bytes);
    if (!pixels) return bad();
    dib.pixels = *pixels;
    // Some icons end without their mask; their colours alone count then.
    if (auto mask = slice(frame, pixels_at + colour_bytes, row_bytes(dib.size.width, 1) * dib.size.height))
        dib.and_mask = *mask;
    return dib;
}

std::expected<Dib, Hresult> read_bmp_file(std::span<const std::uint8_t> bytes) {
    if (!is_bmp_file(bytes)) return bad();
    // Counted from the start of the file, while read_bitmap sees the bytes after the 14-byte file
    // header. The pixels are therefore sliced from the whole file and palette_end goes unused.
    const std::uint32_t pixels_at = u32_at(bytes, 10);
    std::uint64_t palette_end = 0;
    OSTREL_TRY(dib, read_bitmap(bytes.subspan(kBmpFileHeaderSize), false, palette_end));
    auto pixels = slice(bytes, pixels_at, row_bytes(dib.size.width, dib.bit_count) * dib.size.height);
    if (!pixels) return bad();
    dib.pixels = *pixels;
    return dib;
}

std::expected<void, Hresult> decode_dib(const Dib& dib, std::uint32_t stride, std::span<std::uint8_t> out) {
    const auto [width, height] = dib.size;
    // The last row needs its full stride too. Bytes between width * 4 and the stride are left
    // untouched.
    if (std::uint64_t{stride} < std::uint64_t{width} * 4 || out.size() < std::uint64_t{stride} * height)
        return std::unexpected(kEInvalidArg);
    const std::uint64_t row_length = row_bytes(width, dib.bit_count);
    const std::uint64_t mask_length = row_bytes(width, 1);
    const std::size_t palette_entries = dib.palette.size() / 4;
    const bool packed = dib.bit_count == 16 || dib.bit_count == 32;
    // Tells a 32-bit icon with real alpha from one whose fourth bytes are all zero.
    bool any_alpha = false;

    for (std::uint32_t y = 0; y < height; ++y) {
        // Rows are stored bottom-up unless the height said otherwise.
        const std::uint32_t stored = dib.top_down ? y : height - 1 - y;
        const auto row = dib.pixels.subspan(static_cast<std::size_t>(stored * row_length),
                                            static_cast<std::size_t>(row_length));
        std::uint8_t* o = out.data() + std::size_t{y} * stride;
        for (std::uint32_t x = 0; x < width; ++x, o += 4) {
            std::uint8_t r = 0, g = 0, b = 0, a = 255;
            if (dib.bit_count <= 8) {
                // Pixels are packed from the high bit down. At 4 bits, x = 3 gives bit 12, so byte
                // 1 with shift 8 - 4 - 4 = 0: the low half.
                const std::uint32_t bit = x * dib.bit_count;
                const std::uint32_t byte = row[bit / 8];
                const std::uint32_t index =
                    (byte >> (8 - dib.bit_count - bit % 8)) & ((1u << dib.bit_count) - 1);
                // An index beyond a short palette leaves the pixel black and opaque instead of
                // reading past the palette.
                if (index < palette_entries) {
                    b = dib.palette[index * 4];
                    g = dib.palette[index * 4 + 1];
                    r = dib.palette[index * 4 + 2];
                }
            } else if (dib.bit_count == 24) {
                b = row[x * 3];
                g = row[x * 3 + 1];
                r = row[x * 3 + 2];
            } else if (packed) {
                const std::size_t at = std::size_t{x} * (dib.bit_count / 8);
                const std::uint32_t pixel = dib.bit_count == 16 ? u16_at(row, at) : u32_at(row, at);
                r = channel(pixel, dib.masks[0]);
                g = channel(pixel, dib.masks[1]);
                b = channel(pixel, dib.masks[2]);
                if (dib.masks[3] != 0) {
                    a = channel(pixel, dib.masks[3]);
                    any_alpha |= a != 0;
                }
            }
            o[0] = r;
            o[1] = g;
            o[2] = b;
            o[3] = a;
        }
    }

    // An icon's own alpha wins; without any (an older 32-bit icon, or fewer bits), its mask decides:
    // a set bit is a transparent pixel.
    const bool icon_alpha = dib.icon && dib.bit_count == 32 && any_alpha;
    if (dib.icon && !icon_alpha) {
        // The alpha written above is first reset to opaque; otherwise a 32-bit icon with all-zero
        // alpha would vanish. Without a mask the image stays opaque.
        for (std::uint32_t y = 0; y < height; ++y) {
            std::uint8_t* o = out.data() + std::size_t{y} * stride;
            for (std::uint32_t x = 0; x < width; ++x) o[x * 4 + 3] = 255;
        }
        if (!dib.and_mask.empty())
            for (std::uint32_t y = 0; y < height; ++y) {
                // Mask rows run bottom-up as well, since read_bitmap refuses top-down icons, and
                // have their own padding. Pixel 10 is tested in byte 1 with shift 5.
                const auto row =
                    dib.and_mask.subspan(static_cast<std::size_t>((height - 1 - y) * mask_length),
                                         static_cast<std::size_t>(mask_length));
                std::uint8_t* o = out.data() + std::size_t{y} * stride;
                for (std::uint32_t x = 0; x < width; ++x)
                    if ((row[x / 8] >> (7 - x % 8)) & 1) o[x * 4 + 3] = 0;
            }
    }
    return {};
}

}  // namespace ostrel::platform::win::ico_bmp
