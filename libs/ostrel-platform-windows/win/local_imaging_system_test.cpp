// Image decoding of this machine: icon directories, bitmap files and PNG, through the WIC-shaped
// seam, and the reader's refusals of bytes whose declared sizes do not hold.
#include <gtest/gtest.h>

#include "ostrel-core/support/try.hpp"
#include "ostrel-platform-windows/testing/images.hpp"
#include "ostrel-platform-windows/win/ico_bmp.hpp"
#include "ostrel-platform-windows/win/local_imaging_system.hpp"

namespace ostrel::platform::win {
namespace {

using namespace ostrel::platform::testing;

const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kClear{0, 0, 0, 0};

// Frame `index` decoded to RGBA, or the HRESULT of the first step that failed.
std::expected<Picture, Hresult> decode(const Bytes& bytes, std::uint32_t index = 0) {
    LocalImagingSystem imaging;
    OSTREL_TRY(decoder, imaging.create_decoder(bytes));
    OSTREL_TRY(frame, decoder->frame(index));
    OSTREL_TRY(size, frame->size());
    OSTREL_TRY(rgba, imaging.convert_to_rgba(frame));
    Picture picture{size.width, size.height, std::vector<Rgba>(std::size_t{size.width} * size.height)};
    std::span<std::uint8_t> out(reinterpret_cast<std::uint8_t*>(picture.pixels.data()),
                                picture.pixels.size() * 4);
    OSTREL_TRY_VOID(rgba->copy_pixels(size.width * 4, out));
    return picture;
}

Bytes with(Bytes bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

TEST(LocalImaging, IconFramesBitmapsAndPngDecode) {
    const Bytes ico = ico_of({icon_dib(16, kRed), png_of(32, 32, kBlue)});
    LocalImagingSystem imaging;
    auto decoder = imaging.create_decoder(ico);
    ASSERT_TRUE(decoder);
    EXPECT_EQ((*decoder)->frame_count(), 2u);
    EXPECT_EQ((*decoder)->frame(2).error(), kEInvalidArg);
    const auto first = decode(ico, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 16u);
    EXPECT_EQ(first->at(15, 15), kRed);
    const auto second = decode(ico, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->width, 32u);
    EXPECT_EQ(second->at(0, 0), kBlue);

    // A 2 × 2 bitmap of 24 bits, stored bottom-up: the first stored row is the picture's last.
    Bytes rows = {0,   0, 255, 0,   255, 0,   0, 0,   // red, green, padding
                  255, 0, 0,   255, 255, 255, 0, 0};  // blue, white, padding
    const auto bmp = decode(bmp_of(info_header(2, 2, 24), rows));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->at(0, 1), kRed);
    EXPECT_EQ(bmp->at(1, 1), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(bmp->at(0, 0), kBlue);
    // The same rows top-down.
    const auto top_down = decode(bmp_of(info_header(2, -2, 24), rows));
    ASSERT_TRUE(top_down);
    EXPECT_EQ(top_down->at(0, 0), kRed);
}

TEST(LocalImaging, PalettesMasksAndPackedPixels) {
    // A 1-bit icon frame, 2 × 2: palette black and red; the mask makes the bottom-left pixel clear.
    Bytes one_bit = info_header(2, 4, 1);
    one_bit.insert(one_bit.end(), {0, 0, 0, 0, 0, 0, 255, 0});
    one_bit.insert(one_bit.end(), {0x40, 0, 0, 0, 0xC0, 0, 0, 0});  // bottom row: 0 1; top row: 1 1
    one_bit.insert(one_bit.end(), {0x80, 0, 0, 0, 0x00, 0, 0, 0});  // mask: bottom-left clear
    const auto icon = decode(ico_of({one_bit}));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->at(0, 0), kRed);
    EXPECT_EQ(icon->at(0, 1).a, 0);
    EXPECT_EQ(icon->at(1, 1), kRed);

    // A 32-bit icon whose alpha is all zero falls back to its mask: an all-clear mask means opaque.
    const auto no_alpha = decode(ico_of({icon_dib(4, {10, 20, 30, 0})}));
    ASSERT_TRUE(no_alpha);
    EXPECT_EQ(no_alpha->at(3, 3), (Rgba{10, 20, 30, 255}));
    // With alpha the icon's own alpha stands.
    const auto half = decode(ico_of({icon_dib(4, {10, 20, 30, 128})}));
    ASSERT_TRUE(half);
    EXPECT_EQ(half->at(0, 0).a, 128);

    // 16 bits with 5-6-5 fields, one pixel of full green; the row is padded to 4 bytes.
    Bytes fields = info_header(1, 1, 16, 3);
    put_u32(fields, 0xF800);
    put_u32(fields, 0x07E0);
    put_u32(fields, 0x001F);
    const auto green = decode(bmp_of(fields, {0xE0, 0x07, 0, 0}));
    ASSERT_TRUE(green);
    EXPECT_EQ(green->at(0, 0), (Rgba{0, 255, 0, 255}));
    // A bitmap file's 32-bit pixels carry no alpha.
    const auto opaque = decode(bmp_of(info_header(1, 1, 32), {1, 2, 3, 0}));
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->at(0, 0), (Rgba{3, 2, 1, 255}));
}

TEST(LocalImaging, DeclaredSizesThatDoNotHoldAreRefusedBeforeAnythingIsRead) {
    const Bytes ico = ico_of({icon_dib(16, kRed)});
    const Bytes bmp = bmp_of(info_header(2, 2, 24), Bytes(16, 0));
    struct Case {
        std::string_view name;
        Bytes bytes;
        Hresult error;
    };
    const Case cases[] = {
        {"not an image", {'G', 'I', 'F', '8', '9', 'a'}, kWincodecErrComponentNotFound},
        {"an empty body", {}, kWincodecErrComponentNotFound},
        {"an icon directory cut inside its entries", Bytes(ico.begin(), ico.begin() + 12),
         kWincodecErrBadImage},
        {"a frame past the end of the file", with(ico, 6 + 12, 0xFFFFFFF0u), kWincodecErrBadImage},
        {"a frame longer than the file", with(ico, 6 + 8, 0xFFFFFFFFu), kWincodecErrBadImage},
        {"a frame whose header claims 4 GiB", with(ico, 22, 0xFFFFFFFFu), kWincodecErrBadImage},
        {"a frame whose width is negative", with(ico, 22 + 4, 0x80000000u), kWincodecErrBadImage},
        {"a frame far wider than its bytes", with(ico, 22 + 4, 60000), kWincodecErrBadImage},
        {"a frame's colours cut short", Bytes(ico.begin(), ico.begin() + 22 + 40 + 100),
         kWincodecErrBadImage},
        {"a bitmap whose pixels lie past the end", with(bmp, 10, 0x7FFFFFFF), kWincodecErrBadImage},
        {"a bitmap of height 0", with(bmp, 14 + 8, 0), kWincodecErrBadImage},
        {"a bitmap of 7 bits a pixel", with(bmp, 14 + 12, 0x00070001), kWincodecErrBadImage},
        {"a run-length bitmap", with(bmp, 14 + 16, 1), kWincodecErrBadImage},
        {"a palette larger than the file", bmp_of(info_header(1, 1, 8, 0, 256), {0, 0, 0, 0}),
         kWincodecErrBadImage},
        {"a PNG that is only a signature",
         {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A},
         kWincodecErrBadImage},
    };
    for (const auto& c : cases) {
        const auto decoded = decode(c.bytes);
        ASSERT_FALSE(decoded) << c.name;
        EXPECT_EQ(decoded.error(), c.error) << c.name;
    }
}

TEST(LocalImaging, AnIconFrameWithoutItsMaskStillDecodes) {
    Bytes dib = icon_dib(2, kRed);
    dib.resize(dib.size() - 8);  // the two mask rows gone
    const auto decoded = decode(ico_of({dib}));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->at(1, 1), kRed);
}

TEST(LocalImaging, TheScalerAveragesWhatEachPixelCovers) {
    // 4 × 1: red, red, blue, clear. Halved: red; and blue at full colour with half cover.
    Bytes rows;
    for (Rgba p : {kRed, kRed, kBlue, kClear}) rows.insert(rows.end(), {p.b, p.g, p.r, p.a});
    const Bytes bytes = ico_of({[&] {
        Bytes dib = info_header(4, 2, 32);
        dib.insert(dib.end(), rows.begin(), rows.end());
        dib.insert(dib.end(), 4, 0);
        return dib;
    }()});
    LocalImagingSystem imaging;
    auto decoder = imaging.create_decoder(bytes);
    ASSERT_TRUE(decoder);
    auto frame = (*decoder)->frame(0);
    ASSERT_TRUE(frame);
    auto scaled = imaging.create_scaler(*frame, {2, 1}, Interpolation::Fant);
    ASSERT_TRUE(scaled);
    std::vector<std::uint8_t> out(8);
    ASSERT_TRUE((*scaled)->copy_pixels(8, out));
    EXPECT_EQ(out, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    EXPECT_EQ(imaging.create_scaler(*frame, {0, 1}, Interpolation::Fant).error(), kEInvalidArg);
}

}  // namespace
}  // namespace ostrel::platform::win
