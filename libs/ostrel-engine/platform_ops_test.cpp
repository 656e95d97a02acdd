/*
 * Tests the engine's pre-run checks: whether a document can be opened, whether an app is known and
 * present, whether it has a window, and how a wall-clock second becomes local time. FakePlatform
 * answers most calls from sets and scripted failures that a test fills in first. The document test
 * instead points its drive at a real temporary folder, so actual file contents and file types
 * decide.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "ostrel-engine/local_time.hpp"
#include "ostrel-engine/platform_ops.hpp"
#include "ostrel-engine/testing/builders.hpp"

namespace ostrel::engine {
namespace {

namespace pe = platform_error;
using testing::FakePlatform;

using testing::TempFolder;

// The table covers name, place, file type and content. "%PDF-1.7" passes under an upper-case
// extension, while a file holding just the four bytes "%PDF" is refused like an empty one.
TEST(CheckDocument, ReadsTheRealFile) {
    TempFolder root;
    root.write("Report.PDF", "%PDF-1.7\nrest");
    root.write("empty.pdf", "");
    root.write("four.pdf", "%PDF");
    root.write("text.pdf", "hello, not a pdf");
    std::filesystem::create_directory(root.path() / "folder.pdf");
#ifndef _WIN32
    // Wine makes no symbolic links, and Windows has no named pipes inside folders.
    std::filesystem::create_symlink(root.path() / "Report.PDF", root.path() / "link.pdf");
    // Asserted because without the pipe its row below would only be looking at a missing path.
    ASSERT_EQ(::mkfifo((root.path() / "pipe.pdf").c_str(), 0600), 0);
#endif

    FakePlatform platform;
    platform.drive_root = root.path();
    struct Case {
        std::string path;
        std::optional<PlatformErrorKind> error;
    };
    const Case cases[] = {
        {"C:\\Report.PDF", std::nullopt},
        {"C:\\empty.pdf", PlatformErrorKind::InvalidDocument},
        {"C:\\four.pdf", PlatformErrorKind::InvalidDocument},
        {"C:\\text.pdf", PlatformErrorKind::InvalidDocument},
        {"C:\\folder.pdf", PlatformErrorKind::InvalidDocument},
#ifndef _WIN32
        {"C:\\link.pdf", PlatformErrorKind::InvalidDocument},
        {"C:\\pipe.pdf", PlatformErrorKind::InvalidDocument},  // refused without blocking on the pipe
#endif
        {"C:\\missing.pdf", PlatformErrorKind::PathNotFound},
        {"C:\\Report.txt", PlatformErrorKind::InvalidDocument},   // the name rule comes first
        {"/tmp/Report.pdf", PlatformErrorKind::InvalidDocument},  // not a drive path
    };
    for (const auto& c : cases) {
        auto checked = platform.check_document(c.path);
        // No expected error means success. ASSERT ends the test before a result is read the wrong
        // way, and its message, which calls error(), is built only on failure.
        if (!c.error) {
            ASSERT_TRUE(checked) << c.path << ": " << checked.error().debug();
            EXPECT_EQ(*checked, c.path);  // the path as given, not the file-system path
        } else {
            ASSERT_FALSE(checked) << c.path;
            EXPECT_EQ(checked.error().kind(), *c.error) << c.path << ": " << checked.error().debug();
        }
    }
    // The name rule refuses before the file system is asked.
    EXPECT_TRUE(platform.calls_starting("resolve_local_path(C:\\Report.txt").empty());
}

TEST(CheckDocument, MissingFileKeepsThePathForLogs) {
    FakePlatform platform;
    platform.missing_paths.insert("C:\\docs\\a.pdf");
    auto checked = platform.check_document("C:\\docs\\a.pdf");
    ASSERT_FALSE(checked);
    // Compares the whole error, since the kind alone would not show that the path was kept.
    EXPECT_EQ(checked.error(), PlatformError(pe::PathNotFound{"C:\\docs\\a.pdf"}));
}

// The stored app and the action carry different names for b1, which shows where each is used:
// success returns the stored app unchanged, failure names the app as the action does.
TEST(ResolveAppBinding, NamesTheDisplayNameSavedInTheAction) {
    const ResolvedApp stored{"b1", "저장된 이름", app_target::Path{"C:\\Apps\\b1.exe"}};
    const AppLookup lookup = [&](std::string_view id) -> std::optional<ResolvedApp> {
        if (id == "b1") return stored;
        return std::nullopt;
    };
    const auto exists = [](const AppTarget&) { return true; };
    const auto gone = [](const AppTarget&) { return false; };

    EXPECT_EQ(resolve_app_binding(lookup, {"b1", "동작의 이름"}, exists).value(), stored);
    EXPECT_EQ(resolve_app_binding(lookup, {"b2", "동작의 이름"}, exists).error(),
              PlatformError(pe::AppNotFound{"동작의 이름"}));
    EXPECT_EQ(resolve_app_binding(lookup, {"b1", "동작의 이름"}, gone).error(),
              PlatformError(pe::AppNotFound{"동작의 이름"}));
    // A default-constructed lookup gives the same AppNotFound as an unknown id.
    EXPECT_EQ(resolve_app_binding(AppLookup{}, {"b1", "x"}, exists).error(),
              PlatformError(pe::AppNotFound{"x"}));
}

TEST(IsAppAvailable, MissingAppIsNoAndOtherFailuresPassThrough) {
    FakePlatform platform;
    platform.missing_apps.insert("gone");
    // The failure is keyed by the text of the call, so only resolving "broken" is affected.
    platform.fail("resolve_app(broken)", pe::Unexpected{"앱 열기", "lookup failed"});
    EXPECT_EQ(platform.is_app_available(testing::app("here")).value(), true);
    EXPECT_EQ(platform.is_app_available(testing::app("gone")).value(), false);
    EXPECT_EQ(platform.is_app_available(testing::app("broken")).error().kind(),
              PlatformErrorKind::Unexpected);
}

// "closed" is registered nowhere, so it resolves but has no window and gives false. "gone" fails
// while resolving and "many" while finding the window; both come back as errors, not as false.
TEST(AppHasWindow, ResolvesThenLooksForAWindow) {
    FakePlatform platform;
    platform.open_windows["open"] = 42;
    platform.missing_apps.insert("gone");
    platform.fail("find_window(many)", pe::WindowAmbiguous{"앱 many"});
    EXPECT_EQ(app_has_window(platform, testing::app("open")).value(), true);
    EXPECT_EQ(app_has_window(platform, testing::app("closed")).value(), false);
    EXPECT_EQ(app_has_window(platform, testing::app("gone")).error().kind(), PlatformErrorKind::AppNotFound);
    EXPECT_EQ(app_has_window(platform, testing::app("many")).error().kind(),
              PlatformErrorKind::WindowAmbiguous);
}

// Fixes the zone to UTC so the expected fields hold on any machine. TZ belongs to the whole
// process, and tzset makes the C library read it again.
TEST(LocalTime, SundayIsDayZero) {
#ifdef _WIN32
    ::_putenv_s("TZ", "UTC0");
    ::_tzset();
#else
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
#endif
    // 2024-01-07 13:45:10 UTC was a Sunday.
    EXPECT_EQ(local_time_at(1704635110), (LocalTime{2024, 1, 7, 0, 13, 45}));
    // One day of 86400 seconds later is Monday, day 1.
    EXPECT_EQ(local_time_at(1704635110 + 86400).day_of_week, 1);
    testing::FakeClock clock;
    EXPECT_EQ(local_now(clock), local_time_at(clock.wall_s()));
}

}  // namespace
}  // namespace ostrel::engine
