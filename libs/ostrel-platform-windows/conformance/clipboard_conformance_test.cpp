/*
 * Writes texts and a bitmap through the clipboard interface and reads them back through the world,
 * which plays the other program. The world also holds the clipboard open to show that writes are
 * then refused and the old text survives. Setting a text takes one call, while an image needs the
 * full sequence: open, fill a block of global memory, empty, set, close.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <vector>

#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/conformance/clipboard_world.hpp"

namespace ostrel::platform::conformance {
namespace {

// A 2×1 bottom-up DIB: its header and two BGRA pixels.
std::vector<std::uint8_t> small_dib() {
    // Two pixels of four bytes make the 8 of size_image; the fields not named here keep the header
    // type's defaults.
    win::BitmapInfoHeader header{.width = 2, .height = 1, .size_image = 8};
    std::vector<std::uint8_t> bytes(win::kBitmapInfoHeaderSize);
    // Copies as many bytes as the value's own type has, so the offsets below must match the widths
    // of the header's fields: planes at 12 and bit_count at 14 are two bytes apart. What is not
    // written stays zero.
    const auto put = [&](std::size_t at, auto value) {
        std::memcpy(bytes.data() + at, &value, sizeof value);
    };
    put(0, header.size);
    put(4, header.width);
    put(8, header.height);
    put(12, header.planes);
    put(14, header.bit_count);
    put(16, header.compression);
    put(20, header.size_image);
    // The vector already has the header's length, so the pixels land directly behind it.
    for (std::uint8_t b : {0x10, 0x20, 0x30, 0x00, 0x40, 0x50, 0x60, 0x00}) bytes.push_back(b);
    return bytes;
}

class ClipboardSystemConformance : public ConformanceTest {
protected:
    const win::ClipboardSystem& clipboard() const { return systems().clipboard; }
    // Built after the base's backend and destroyed before it, so the reference it is given is
    // valid throughout.
    ClipboardWorld world{backend};
};

TEST_F(ClipboardSystemConformance, ATextReplacesWhatTheClipboardHeld) {
    world.put_text(u"before");
    // The empty text must come back as an empty string, not as no text, and the line break must
    // come back as the same two characters.
    for (const std::u16string text : {u"한국어 text 😀", u"", u"line one\r\nline two"}) {
        ASSERT_TRUE(clipboard().set_unicode_text(text));
        EXPECT_EQ(world.text(), text);
    }
}

TEST_F(ClipboardSystemConformance, ATextIsRefusedWhileAnotherProgramHoldsTheClipboard) {
    world.put_text(u"kept");
    world.hold();
    const auto refused = clipboard().set_unicode_text(u"not now");
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().message().empty());
    EXPECT_FALSE(clipboard().open_clipboard());
    world.release();
    // Read after the release: the refused call must not have emptied the clipboard on its way to
    // failing.
    EXPECT_EQ(world.text(), u"kept");
    EXPECT_TRUE(clipboard().set_unicode_text(u"now"));
    EXPECT_EQ(world.text(), u"now");
}

TEST_F(ClipboardSystemConformance, AnImageGoesOnTheClipboardAsADibInGlobalMemory) {
    world.put_text(u"replaced");
    const std::vector<std::uint8_t> dib = small_dib();
    ASSERT_TRUE(clipboard().open_clipboard());
    const auto memory = clipboard().global_alloc(win::kGmemMoveable, dib.size());
    ASSERT_TRUE(memory);
    std::uint8_t* bytes = clipboard().global_lock(*memory);
    ASSERT_NE(bytes, nullptr);
    std::memcpy(bytes, dib.data(), dib.size());
    EXPECT_TRUE(clipboard().global_unlock(*memory));
    EXPECT_TRUE(clipboard().empty_clipboard());
    // Once this succeeds the system owns the block, which is why the case does not free it.
    EXPECT_TRUE(clipboard().set_clipboard_data(win::kClipboardFormatDib, *memory));
    EXPECT_TRUE(clipboard().close_clipboard());

    const auto on_clipboard = world.dib();
    ASSERT_TRUE(on_clipboard);
    ASSERT_GE(on_clipboard->size(), dib.size());
    EXPECT_TRUE(std::equal(dib.begin(), dib.end(), on_clipboard->begin()));
    // Emptying dropped the earlier text, so there is none at all rather than an empty one.
    EXPECT_EQ(world.text(), std::nullopt);
}

TEST_F(ClipboardSystemConformance, AClosedClipboardTakesNothing) {
    world.put_text(u"kept");
    // Emptying, setting and closing each need the clipboard open first, and here nobody has opened
    // it.
    EXPECT_FALSE(clipboard().empty_clipboard());
    const auto memory = clipboard().global_alloc(win::kGmemMoveable, 64);
    ASSERT_TRUE(memory);
    EXPECT_FALSE(clipboard().set_clipboard_data(win::kClipboardFormatDib, *memory));
    // Not taken, so still the caller's to free.
    EXPECT_TRUE(clipboard().global_free(*memory));
    EXPECT_FALSE(clipboard().close_clipboard());
    EXPECT_EQ(world.text(), u"kept");
}

}  // namespace
}  // namespace ostrel::platform::conformance
