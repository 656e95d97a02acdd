// What image decoding promises: a decoder made from bytes in memory, its frames with their sizes, the
// pixels as RGBA once converted, a Fant scaler that averages what it covers, and HRESULT failures for
// bytes that are no image, frames that are not there and buffers that are too small.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ostrel-platform-windows/conformance/imaging_world.hpp"
#include "ostrel-platform-windows/png.hpp"
#include "ostrel-platform-windows/testing/images.hpp"

namespace ostrel::platform::conformance {
namespace {

using ImagingSystem = ConformanceTest;
using platform::testing::Bytes;
using platform::testing::Rgba;

// The frame's pixels, converted to RGBA and copied out row after row.
std::optional<std::vector<Rgba>> rgba_pixels(const win::ImagingSystem& imaging,
                                             std::shared_ptr<const win::BitmapSource> source) {
    // Any step that fails gives no pixels, so a caller sees that decoding failed but not where.
    // The source is moved on because it is not needed after the conversion.
    auto rgba = imaging.convert_to_rgba(std::move(source));
    if (!rgba) return std::nullopt;
    const auto size = (*rgba)->size();
    if (!size) return std::nullopt;
    // One factor is widened first, so the product is computed in std::size_t rather than in 32
    // bits.
    std::vector<Rgba> pixels(std::size_t{size->width} * size->height);
    // The copy writes straight into the Rgba values, which works because each is four bytes in the
    // order red, green, blue, alpha. The stride of width times 4 leaves no gap between rows, so
    // the pixel at (x, y) is at index y * width + x.
    auto* bytes = reinterpret_cast<std::uint8_t*>(pixels.data());
    if (!(*rgba)->copy_pixels(size->width * 4, std::span(bytes, pixels.size() * 4))) return std::nullopt;
    return pixels;
}

// The one frame of a picture file, as RGBA.
std::optional<std::vector<Rgba>> decode_only_frame(const win::ImagingSystem& imaging, const Bytes& file,
                                                   win::ImageSize expected) {
    // A count that could not be read compares unequal to 1 as well, so an error and a wrong number
    // of frames end the same way.
    auto decoder = imaging.create_decoder(file);
    if (!decoder || (*decoder)->frame_count() != 1u) return std::nullopt;
    auto frame = (*decoder)->frame(0);
    // The size is checked on the frame itself, before the conversion, so that pixels of the wrong
    // shape are not compared.
    if (!frame || (*frame)->size() != expected) return std::nullopt;
    return rgba_pixels(imaging, *frame);
}

// Compares channel by channel, alpha included. The channels are promoted to int before the
// subtraction, so a difference may be negative: 253 against 255 is -2 and passes with a tolerance
// of 2.
bool near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

TEST_F(ImagingSystem, APngDecodesToItsPixelsInRgbaOrder) {
    ImagingWorld world(backend);
    // Six different pixels reveal swapped channels or swapped rows. The half-transparent one also
    // shows that colours are not multiplied by alpha: {10, 20, 30, 128} would otherwise come back
    // about half as bright.
    const std::vector<Rgba> pixels = {{255, 0, 0, 255},  {0, 255, 0, 255}, {0, 0, 255, 255},
                                      {10, 20, 30, 128}, {0, 0, 0, 0},     {255, 255, 255, 255}};
    const auto png = encode_png_rgba(
        3, 2, std::span(reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * 4));
    ASSERT_TRUE(png);
    // PNG is lossless, so the comparison is exact.
    EXPECT_EQ(decode_only_frame(systems().imaging, *png, {3, 2}), pixels);
}

TEST_F(ImagingSystem, RowsAreCopiedAtTheStrideAsked) {
    ImagingWorld world(backend);
    const Bytes png = platform::testing::png_of(3, 2, {1, 2, 3, 255});
    auto decoder = systems().imaging.create_decoder(png);
    ASSERT_TRUE(decoder);
    auto rgba = systems().imaging.convert_to_rgba(*(*decoder)->frame(0));
    ASSERT_TRUE(rgba);
    constexpr std::uint32_t kStride = 16;  // 12 bytes of pixels and 4 left alone in each row
    // Filled with a marker, so that bytes the copy should leave alone can be told from bytes it
    // wrote.
    std::vector<std::uint8_t> buffer(kStride * 2, 0xEE);
    ASSERT_TRUE((*rgba)->copy_pixels(kStride, buffer));
    for (std::uint32_t y = 0; y < 2; ++y) {
        for (std::uint32_t x = 0; x < 3; ++x) {
            // Rows start at multiples of the stride, not of the pixel width: pixel (2, 1) is at 16
            // + 8 = 24.
            const std::uint8_t* p = &buffer[y * kStride + x * 4];
            EXPECT_EQ(Rgba(p[0], p[1], p[2], p[3]), (Rgba{1, 2, 3, 255})) << x << "," << y;
        }
        // Bytes 12 to 15 and 28 to 31 lie between the pixels and the next row, and must still hold
        // the marker.
        for (std::uint32_t i = 12; i < kStride; ++i) EXPECT_EQ(buffer[y * kStride + i], 0xEE) << y;
    }
    // A buffer short of the last row's pixels is refused.
    std::vector<std::uint8_t> short_buffer(kStride + 11);
    // The last row needs only its 12 bytes of pixels, so 16 + 12 = 28 would do; this buffer has
    // 27.
    EXPECT_FALSE((*rgba)->copy_pixels(kStride, short_buffer));
}

TEST_F(ImagingSystem, AnIconHasAFramePerImageEachWithItsSize) {
    ImagingWorld world(backend);
    using namespace platform::testing;
    // Mixes both ways an icon stores an image, as a DIB and as a whole PNG, since a decoder has to
    // read each of them.
    const Bytes ico = ico_of(
        {icon_dib(16, {255, 0, 0, 255}), png_of(32, 32, {0, 255, 0, 255}), icon_dib(48, {0, 0, 255, 255})});
    auto decoder = systems().imaging.create_decoder(ico);
    ASSERT_TRUE(decoder) << std::hex << decoder.error();
    ASSERT_EQ((*decoder)->frame_count(), 3u);
    // In the order in which the images were put into the file, which the frame indices must
    // follow.
    const std::pair<std::uint32_t, Rgba> frames[] = {
        {16, {255, 0, 0, 255}}, {32, {0, 255, 0, 255}}, {48, {0, 0, 255, 255}}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        auto frame = (*decoder)->frame(i);
        ASSERT_TRUE(frame) << i;
        EXPECT_EQ((*frame)->size(), (win::ImageSize{frames[i].first, frames[i].first})) << i;
        const auto pixels = rgba_pixels(systems().imaging, *frame);
        ASSERT_TRUE(pixels) << i;
        // Each image has a single colour, so its first and last pixels stand for the rest.
        EXPECT_EQ(pixels->front(), frames[i].second) << i;
        EXPECT_EQ(pixels->back(), frames[i].second) << i;
    }
    // Indices run from 0 to 2, so the count itself is already out of range.
    EXPECT_FALSE((*decoder)->frame(3));
}

TEST_F(ImagingSystem, ABitmapFileDecodesUpright) {
    ImagingWorld world(backend);
    using namespace platform::testing;
    // 24-bit rows, bottom-up, each padded to four bytes: the bottom row blue, the top row red.
    const Bytes rows = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0};
    // A row is 2 × 3 = 6 bytes and 2 of padding. The file stores blue first, so {255, 0, 0} is
    // blue there, while the result is RGBA with the top row first.
    const auto pixels = decode_only_frame(systems().imaging, bmp_of(info_header(2, 2, 24), rows), {2, 2});
    ASSERT_TRUE(pixels);
    EXPECT_EQ(*pixels,
              (std::vector<Rgba>{{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}}));
}

TEST_F(ImagingSystem, GifAndJpegPicturesDecode) {
    ImagingWorld world(backend);
    // Skips the whole case on the simulated desktop, before either format is tried.
    if (backend.is_simulated()) GTEST_SKIP() << "this machine's imaging reads PNG, icons and bitmaps only";
    // One white pixel: the smallest GIF there is.
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 255,  255, 255, 0,  0,
                       0,   ',', 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 1,   0,   ';'};
    EXPECT_EQ(decode_only_frame(systems().imaging, gif, {1, 1}), (std::vector<Rgba>{{255, 255, 255, 255}}));

    const auto jpeg = world.jpeg_of(16, 8, 200, 40, 90);
    ASSERT_TRUE(jpeg) << "the system encodes JPEG";
    const auto pixels = decode_only_frame(systems().imaging, *jpeg, {16, 8});
    ASSERT_TRUE(pixels);
    // JPEG is lossy, so even a picture of one colour may come back slightly off; each channel may
    // differ by 8.
    for (const Rgba& p : *pixels) ASSERT_TRUE(near(p, {200, 40, 90, 255}, 8));
}

TEST_F(ImagingSystem, TheScalerAveragesWhatEachPixelCovers) {
    ImagingWorld world(backend);
    // 4 × 4: the left half red, the right half blue; halved, each side keeps its colour.
    std::vector<Rgba> pixels(16);
    // i % 4 is the column, so columns 0 and 1 are red and columns 2 and 3 blue in every row.
    for (std::size_t i = 0; i < 16; ++i)
        pixels[i] = (i % 4) < 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
    const auto png = encode_png_rgba(
        4, 4, std::span(reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * 4));
    ASSERT_TRUE(png);
    auto decoder = systems().imaging.create_decoder(*png);
    ASSERT_TRUE(decoder);
    // Each pixel of the result covers a 2 × 2 block of one colour, so averaging and taking the
    // nearest pixel give the same answer; this part can therefore run under Wine too.
    auto scaled = systems().imaging.create_scaler(*(*decoder)->frame(0), {2, 2}, win::Interpolation::Fant);
    ASSERT_TRUE(scaled) << std::hex << scaled.error();
    EXPECT_EQ((*scaled)->size(), (win::ImageSize{2, 2}));
    const auto out = rgba_pixels(systems().imaging, *scaled);
    ASSERT_TRUE(out);
    // In a result two pixels wide, even indices are the left column and odd ones the right.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(near((*out)[i], i % 2 == 0 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}, 2)) << i;

    // Two colours into one pixel: their average.
    OSTREL_WINE_CANNOT("its scaler takes the nearest pixel in every mode, Fant's included");
    // Scales the frame from the same decoder again, not the already halved picture.
    auto merged = systems().imaging.create_scaler(*(*decoder)->frame(0), {1, 1}, win::Interpolation::Fant);
    ASSERT_TRUE(merged);
    const auto one = rgba_pixels(systems().imaging, *merged);
    ASSERT_TRUE(one);
    // Eight red and eight blue pixels average to 127.5 in both channels, which may round either
    // way within the tolerance. Taking the nearest pixel would give pure red or pure blue and
    // fail.
    EXPECT_TRUE(near(one->front(), {128, 0, 128, 255}, 2));
}

TEST_F(ImagingSystem, BytesThatAreNoPictureFindNoDecoder) {
    ImagingWorld world(backend);
    const Bytes text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    const auto decoder = systems().imaging.create_decoder(text);
    ASSERT_FALSE(decoder);
    // The exact code matters here: it says that no decoder recognised the bytes, as opposed to
    // some other failure.
    EXPECT_EQ(decoder.error(), win::kWincodecErrComponentNotFound);
    const auto png = platform::testing::png_of(2, 2, {1, 2, 3, 255});
    auto one_frame = systems().imaging.create_decoder(png);
    ASSERT_TRUE(one_frame);
    // A PNG with one picture has frame 0 and nothing after it.
    EXPECT_FALSE((*one_frame)->frame(1));
}

}  // namespace
}  // namespace ostrel::platform::conformance
