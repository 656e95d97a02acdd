// The program's icon loaded the way the program loads it on Windows: the icon group resource of the
// executable through the icon cache, LoadImageW and GetIconInfo, against the images of the icon file
// the resource was compiled from (decoded by the system's imaging component).
#include <windows.h>
// After windows.h, which it needs.
#include <objbase.h>

#include <gtest/gtest.h>

#include <span>

#include "ostrel-core/support/clock.hpp"
#include "ostrel-platform-windows/program_host.hpp"
#include "ostrel-platform-windows/program_icon.hpp"
#include "ostrel-platform-windows/win/local_file_system.hpp"
#include "ostrel-platform-windows/win32/handles.hpp"
#include "ostrel-platform-windows/win32/win32_systems.hpp"

namespace ostrel::platform::win32 {
namespace {

// The icon file this test program carries beside the group.
std::span<const std::uint8_t> icon_file() {
    const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!found) return {};
    const HGLOBAL loaded = LoadResource(nullptr, found);
    if (!loaded) return {};
    return {static_cast<const std::uint8_t*>(LockResource(loaded)), SizeofResource(nullptr, found)};
}

// The file's image of exactly this size, as RGBA.
std::optional<std::vector<std::uint8_t>> file_image(const win::ImagingSystem& imaging, std::uint32_t size) {
    auto decoder = imaging.create_decoder(icon_file());
    if (!decoder) return std::nullopt;
    const auto count = (*decoder)->frame_count();
    for (std::uint32_t i = 0; count && i < *count; ++i) {
        auto frame = (*decoder)->frame(i);
        if (!frame || (*frame)->size() != win::ImageSize{size, size}) continue;
        auto rgba = imaging.convert_to_rgba(*frame);
        if (!rgba) return std::nullopt;
        std::vector<std::uint8_t> pixels(std::size_t{size} * size * 4);
        if (!(*rgba)->copy_pixels(size * 4, pixels)) return std::nullopt;
        return pixels;
    }
    return std::nullopt;
}

struct ProgramIcon : ::testing::Test {
    ProgramIcon() { (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE); }
    Win32Systems families;
    win::LocalFileSystem files;
    Systems systems{families.systems(files, core::system_clock(), core::thread_sleeper())};
    ProgramIconCache cache;
};

TEST_F(ProgramIcon, EveryLoadedSizeIsTheGroupsImageOfThatSize) {
    ASSERT_FALSE(icon_file().empty());
    for (const std::uint32_t size : {16u, 24u, 32u, 48u, 256u}) {
        const auto loaded = load_program_icon_rgba(systems, cache, static_cast<std::int32_t>(size));
        ASSERT_TRUE(loaded) << size;
        EXPECT_EQ(loaded->width, size);
        EXPECT_EQ(loaded->height, size);
        const auto expected = file_image(families.imaging, size);
        ASSERT_TRUE(expected) << size;
        EXPECT_EQ(loaded->pixels, *expected) << size;
    }
    // The program's own way in gives the same pixels.
    EXPECT_EQ(own_program_icon_rgba(32), load_program_icon_rgba(systems, cache, 32));
}

TEST_F(ProgramIcon, ASizeIsLoadedOnceAndAWindowGetsBothOfItsIcons) {
    const auto first = cache.load(systems.ui, 40);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.load(systems.ui, 40), first);

    const HWND window =
        CreateWindowExW(0, L"STATIC", L"icons", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    set_window_icons(systems, cache, from_handle(window), 1.5);  // 24 and 48 pixels
    const auto icon_of = [&](WPARAM which) {
        return static_cast<win::Hicon>(SendMessageW(window, WM_GETICON, which, 0));
    };
    EXPECT_EQ(icon_of(ICON_SMALL), cache.load(systems.ui, 24));
    EXPECT_EQ(icon_of(ICON_BIG), cache.load(systems.ui, 48));
    DestroyWindow(window);
}

TEST(ProgramHost, ATestProgramRunsFromNoPackage) { EXPECT_FALSE(running_from_package()); }

}  // namespace
}  // namespace ostrel::platform::win32
