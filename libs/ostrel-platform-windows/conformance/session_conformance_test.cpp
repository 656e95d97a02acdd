// The session's promises: the system folder and the size it needs, the shutdown privilege through
// the process token, a timed shutdown and its abort, the setting-change broadcast, the wallpaper
// object, sleep and the lock screen. What would put a real machine to sleep, lock it or shut it down
// runs only on the simulated desktop and under Wine, whose answers change nothing.
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/conformance/session_world.hpp"

namespace ostrel::platform::conformance {
namespace {

constexpr std::uint32_t kSystemDirectoryUnits = 32768;
constexpr win::Win32Error kErrorNoShutdownInProgress = 1116;
constexpr std::uint32_t kCoinit = win::kCoinitApartmentThreaded | win::kCoinitDisableOle1Dde;
constexpr std::uint32_t kTokenRights = win::kTokenAdjustPrivileges | win::kTokenQuery;
constexpr std::uint32_t kAnHour = 3600;

// Skips the rest of the case on a Windows machine that is not Wine: what follows would change it.
#define OSTREL_ONLY_WHERE_NOTHING_CHANGES(what)                                            \
    do {                                                                                   \
        if (!backend.is_simulated() && !backend.is_wine())                                 \
            GTEST_SKIP() << "left out on a real Windows machine, which it would " << what; \
    } while (false)

class SessionConformance : public ConformanceTest {
protected:
    const win::SessionSystem& session() const { return systems().session; }

    // SeShutdownPrivilege enabled in the process token, as the shutdown steps do first.
    bool enable_shutdown_privilege() const {
        const auto token = session().open_process_token(kTokenRights);
        if (!token) return false;
        const auto privilege = session().lookup_privilege_value(u"SeShutdownPrivilege");
        const bool enabled =
            privilege && session().adjust_token_privileges(*token, *privilege, win::kSePrivilegeEnabled);
        session().close_handle(*token);
        return enabled;
    }
};

// A one-pixel bitmap file, the smallest image a desktop shows.
std::filesystem::path write_one_pixel_bitmap(const std::filesystem::path& file) {
    // The file's header (58 bytes, the pixels at 54), the bitmap's (1 × 1, 24 bits a pixel) and the one
    // row, padded to 4 bytes.
    const unsigned char file_header[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    const unsigned char info_header[40] = {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24};
    const unsigned char row[] = {0x20, 0x80, 0xD0, 0};
    std::ofstream out(file, std::ios::binary);
    for (const auto& part :
         {std::span<const unsigned char>(file_header), std::span<const unsigned char>(info_header),
          std::span<const unsigned char>(row)})
        out.write(reinterpret_cast<const char*>(part.data()), static_cast<std::streamsize>(part.size()));
    return file;
}

std::u16string lower_ascii(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

TEST_F(SessionConformance, TheSystemFolderFitsOrAnswersTheSizeItNeeds) {
    std::vector<char16_t> buffer(kSystemDirectoryUnits);
    const std::uint32_t length = session().get_system_directory(buffer);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, kSystemDirectoryUnits);
    const std::u16string folder(buffer.data(), length);
    EXPECT_EQ(buffer[length], u'\0');
    EXPECT_EQ(folder.substr(1, 2), u":\\");
    EXPECT_TRUE(lower_ascii(folder).ends_with(u"\\system32")) << std::string(folder.begin(), folder.end());

    // Too small by the NUL, or empty: the size needed, the NUL counted.
    std::vector<char16_t> exact(length);
    EXPECT_EQ(session().get_system_directory(exact), length + 1);
    EXPECT_EQ(session().get_system_directory({}), length + 1);
}

TEST_F(SessionConformance, TheShutdownPrivilegeIsFoundAndEnabledThroughTheToken) {
    const auto token = session().open_process_token(kTokenRights);
    ASSERT_TRUE(token.has_value());
    const auto privilege = session().lookup_privilege_value(u"SeShutdownPrivilege");
    ASSERT_TRUE(privilege.has_value());
    EXPECT_TRUE(session().adjust_token_privileges(*token, *privilege, win::kSePrivilegeEnabled));
    session().close_handle(*token);
    EXPECT_FALSE(session().lookup_privilege_value(u"SeNoSuchPrivilege").has_value());
}

TEST_F(SessionConformance, AbortingWhenNoShutdownWaitsFails) {
    OSTREL_WINE_CANNOT("Wine's AbortSystemShutdownW answers success with no shutdown waiting");
    ASSERT_TRUE(enable_shutdown_privilege());
    EXPECT_EQ(session().abort_system_shutdown(), std::unexpected(kErrorNoShutdownInProgress));
}

TEST_F(SessionConformance, ATimedShutdownWaitsUntilItIsAborted) {
    OSTREL_ONLY_WHERE_NOTHING_CHANGES("shut down if the abort failed");
    ASSERT_TRUE(enable_shutdown_privilege());
    ASSERT_TRUE(session().initiate_system_shutdown(kAnHour, false, false, win::kShutdownReasonFlagPlanned));
    EXPECT_TRUE(session().abort_system_shutdown().has_value());
}

TEST_F(SessionConformance, SleepIsAskedFor) {
    OSTREL_ONLY_WHERE_NOTHING_CHANGES("put to sleep");
    EXPECT_TRUE(session().set_suspend_state(false, false, false));
}

TEST_F(SessionConformance, TheScreenLocks) {
    OSTREL_ONLY_WHERE_NOTHING_CHANGES("lock");
    OSTREL_WINE_CANNOT("Wine's LockWorkStation is not implemented and answers FALSE");
    EXPECT_TRUE(session().lock_work_station());
}

TEST_F(SessionConformance, EveryWindowAnswersTheSettingChangeBroadcast) {
    EXPECT_TRUE(session().broadcast_setting_change(u"ImmersiveColorSet", win::kSmtoAbortIfHung, 1000));
}

TEST_F(SessionConformance, TheWallpaperObjectIsMade) {
    OSTREL_WINE_CANNOT("Wine registers no DesktopWallpaper class (REGDB_E_CLASSNOTREG)");
    ASSERT_GE(systems().com.co_initialize_ex(kCoinit), 0);
    auto wallpaper = session().create_desktop_wallpaper();
    ASSERT_TRUE(wallpaper.has_value()) << std::hex << wallpaper.error();
    EXPECT_NE(*wallpaper, nullptr);
}

TEST_F(SessionConformance, TheWallpaperIsSetOnEveryMonitor) {
    OSTREL_ONLY_WHERE_NOTHING_CHANGES("give another wallpaper");
    OSTREL_WINE_CANNOT("Wine registers no DesktopWallpaper class (REGDB_E_CLASSNOTREG)");
    ASSERT_GE(systems().com.co_initialize_ex(kCoinit), 0);
    const std::filesystem::path image =
        write_one_pixel_bitmap(std::filesystem::temp_directory_path() / u8"ostrel-wallpaper-\u00e9.bmp");
    auto wallpaper = session().create_desktop_wallpaper();
    ASSERT_TRUE(wallpaper.has_value()) << std::hex << wallpaper.error();
    EXPECT_EQ((*wallpaper)->set_wallpaper(std::nullopt, image.u16string()), win::kSOk);
    EXPECT_EQ(SessionWorld(backend).wallpaper(), image.u16string());
    std::filesystem::remove(image);
}

}  // namespace
}  // namespace ostrel::platform::conformance
