/*
 * Runs the capture code against a simulated desktop, screen and clipboard, with a folder on disk
 * for the PNG files. The fixture sets up two small monitors, one editor window and a fixed time
 * zone, so that sizes, colours and file names are known in advance. Tests compare the stored
 * pixels with those of the simulated screen, and the errors as text. Faults are set on single
 * system calls or come from a file system wrapper defined here, and the tests then look for
 * leftover handles, memory blocks and files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "ostrel-platform-windows/capture.hpp"
#include "ostrel-platform-windows/testing/images.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::platform {
namespace {

using testing::describe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace call = sim::call;
namespace cc = core::capture_command;
namespace co = core::capture_output;
namespace fs = std::filesystem;

// The fake clock's wall time, 1,700,000,000 s, in UTC.
constexpr std::string_view kStem = "KESTOVAN_20231114_221320";

// A PNG file as it stands: its header, and its pixels decoded through the PNG seam.
struct DecodedPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // -1 is no PNG colour type, so a file that could not be decoded is not taken for a greyscale
    // one, which is type 0.
    int colour_type = -1;
    int bit_depth = 0;
    testing::Picture picture;
};

// A file that is missing or cannot be decoded gives the default value, whose width of 0 makes the
// size checks fail instead of crashing the test.
DecodedPng decode(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const testing::Bytes bytes{std::istreambuf_iterator<char>(in), {}};
    const auto header = testing::png_header(bytes);
    auto picture = testing::read_png(bytes);
    if (!header || !picture) return {};
    return {header->width, header->height, header->colour_type, header->bit_depth, std::move(*picture)};
}

sim::Pixel rgb_at(const DecodedPng& png, std::uint32_t x, std::uint32_t y) {
    const testing::Rgba p = png.picture.at(x, y);
    return {p.r, p.g, p.b};
}

// Sorted because a directory is listed in no fixed order. A dot sorts before an underscore, so the
// name without a number comes before "_2".
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A little-endian field of the clipboard's DIB.
std::int64_t field(const std::vector<std::uint8_t>& dib, std::size_t at, std::size_t size) {
    // The reverse of the header writer: the bytes 50 00 00 00 read as 80. Four-byte fields come
    // back signed, so a top-down DIB would show up here as a negative height.
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t{dib[at + i]} << (8 * i);
    return size == 4 ? static_cast<std::int32_t>(value) : static_cast<std::int64_t>(value);
}

// Shared setup for the capture tests. The platform, the editor window and the folder are built
// anew for each test, so pictures and faults do not carry over.
class Capture : public ::testing::Test {
protected:
    // File names use local time, so the zone is set to UTC to make kStem hold on whatever machine
    // runs the tests. The variable applies to the whole process and is not put back afterwards.
    Capture() {
#ifdef _WIN32
        ::_putenv_s("TZ", "UTC0");
        ::_tzset();
#else
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
#endif
        // Two small monitors side by side keep the pictures quick to draw and to decode.
        s.desktop.add_monitor({.bounds = {0, 0, 40, 30}, .primary = true});
        // With this monitor the virtual screen is 80x30.
        s.desktop.add_monitor({.bounds = {40, 0, 80, 30}});
        // The window spans x 10 to 50 and so crosses the border between the monitors at 40.
        editor = s.desktop.add_app_window({.image_path = u"C:\\Apps\\editor.exe"},
                                          {.title = u"Editor", .rect = {10, 5, 50, 25}, .activate = true});
        s.sims.gdi.set_window_colour(editor, kEditorColour);
        folder = s.make_folder("C:\\Shots");
        // Drops the calls made during setup, so that a test sees just those of its own capture.
        s.desktop.clear_journal();
    }

    engine::PlatformResult<void> capture(const core::CaptureCommand& command) {
        return s.platform.capture_screen(command);
    }

    // The three channels differ, so swapped red and blue cannot go unnoticed.
    static constexpr sim::Pixel kEditorColour{0x1A, 0x2B, 0x3C};
    testing::SimPlatform s;
    win::Hwnd editor = 0;
    fs::path folder;
};

TEST_F(Capture, TheRegionIsWindowsOwnChordOfSixKeysAndNothingElse) {
    ASSERT_EQ(describe(capture(cc::Region{})), "ok");
    namespace kf = win::key_flag;
    // The outer list has one entry: the six events go out in a single SendInput call, where other
    // input cannot slip in between. 0x5B is the left Windows key and 0x10 is Shift; the keys are
    // released in the reverse order of pressing.
    EXPECT_THAT(s.desktop.input_journal(),
                ElementsAre(ElementsAre(win::KeyboardInput{.virtual_key = 0x5B},
                                        win::KeyboardInput{.virtual_key = 0x10},
                                        win::KeyboardInput{.virtual_key = 'S'},
                                        win::KeyboardInput{.virtual_key = 'S', .flags = kf::kKeyUp},
                                        win::KeyboardInput{.virtual_key = 0x10, .flags = kf::kKeyUp},
                                        win::KeyboardInput{.virtual_key = 0x5B, .flags = kf::kKeyUp})));
    EXPECT_THAT(s.desktop.journal(), ElementsAre("SendInput(6 events)"));  // no window brought back
}

TEST_F(Capture, AFullScreenPictureIsRgbTopDownAndStartsAtTheTopLeftOfTheVirtualScreen) {
    ASSERT_EQ(describe(capture(cc::FullScreen{co::Folder{"C:\\Shots"}})), "ok");
    ASSERT_THAT(names_in(folder), ElementsAre(std::string(kStem) + ".png"));
    const DecodedPng png = decode(folder / (std::string(kStem) + ".png"));
    EXPECT_EQ(png.width, 80u);
    EXPECT_EQ(png.height, 30u);
    EXPECT_EQ(png.colour_type, 2);  // RGB: no alpha channel
    EXPECT_EQ(png.bit_depth, 8);
    // The four corners of the screen, a point of the second monitor above the window, and the
    // first and last pixel of the window. A shifted or mirrored picture would miss some of these.
    for (const win::Point p : {win::Point{0, 0}, win::Point{79, 0}, win::Point{0, 29}, win::Point{79, 29},
                               win::Point{45, 2}, win::Point{10, 5}, win::Point{49, 24}})
        EXPECT_EQ(rgb_at(png, p.x, p.y), s.sims.gdi.screen_pixel(p)) << p.x << "," << p.y;
    EXPECT_EQ(rgb_at(png, 30, 10), kEditorColour);
    EXPECT_NE(rgb_at(png, 0, 0), rgb_at(png, 0, 29));  // upside down would swap these
    // The screen contexts and bitmaps must be released after a success too.
    EXPECT_EQ(s.sims.gdi.live_objects(), 0u);
}

TEST_F(Capture, TwoMonitorsOfFullHdSideBySideMakeOnePictureOf3840By1080) {
    // A platform of its own, because the monitors of the fixture are too small for this size.
    testing::SimPlatform t;
    t.desktop.add_monitor({.bounds = {0, 0, 1920, 1080}, .primary = true});
    t.desktop.add_monitor({.bounds = {1920, 0, 3840, 1080}});
    ASSERT_EQ(describe(t.platform.capture_screen(cc::FullScreen{co::Clipboard{}})), "ok");
    const auto dib = t.sims.clipboard.dib();
    ASSERT_TRUE(dib);
    EXPECT_EQ(field(*dib, 4, 4), 3840);
    EXPECT_EQ(field(*dib, 8, 4), 1080);
}

TEST_F(Capture, TheClipboardGetsABottomUpDibThatPastesUpright) {
    ASSERT_EQ(describe(capture(cc::FullScreen{co::Clipboard{}})), "ok");
    const auto dib = s.sims.clipboard.dib();
    ASSERT_TRUE(dib);
    const std::size_t pixels = 80 * 30 * 4;
    // 9640 bytes: the 40-byte header and 9600 bytes of pixels, with no colour table between them
    // and no padding after the rows.
    ASSERT_EQ(dib->size(), 40 + pixels);
    EXPECT_EQ(field(*dib, 0, 4), 40);  // header size
    EXPECT_EQ(field(*dib, 4, 4), 80);
    EXPECT_EQ(field(*dib, 8, 4), 30);  // positive: bottom-up rows
    EXPECT_EQ(field(*dib, 12, 2), 1);  // planes
    EXPECT_EQ(field(*dib, 14, 2), 32);
    EXPECT_EQ(field(*dib, 16, 4), 0);  // BI_RGB
    EXPECT_EQ(field(*dib, 20, 4), static_cast<std::int64_t>(pixels));
    // The first row stored is the screen's bottom row.
    const auto bgr = [&](std::size_t x, std::size_t row) {
        // Rows follow one another without gaps, so bgr(0, 29) starts at 40 + 29 * 80 * 4 = 9320.
        // The bytes are stored as blue, green, red.
        const std::size_t at = 40 + (row * 80 + x) * 4;
        return sim::Pixel{(*dib)[at + 2], (*dib)[at + 1], (*dib)[at]};
    };
    EXPECT_EQ(bgr(0, 0), s.sims.gdi.screen_pixel({0, 29}));
    EXPECT_EQ(bgr(0, 29), s.sims.gdi.screen_pixel({0, 0}));
    EXPECT_FALSE(s.sims.clipboard.is_open());
    // After a successful set the block belongs to the clipboard and no longer counts as held by
    // the program.
    EXPECT_EQ(s.sims.clipboard.live_blocks(), 0u);
}

TEST_F(Capture, AClipboardThatRefusesIsPermissionDeniedAndLeavesNoMemoryAndNoOpenClipboard) {
    // The calls stand in the order in which the delivery makes them, so each round gets one step
    // further before it fails.
    for (const std::string_view fault : {call::kOpenClipboard, call::kGlobalAlloc, call::kGlobalLock,
                                         call::kEmptyClipboard, call::kSetClipboardData}) {
        s.desktop.fail(fault, {.times = 1});
        EXPECT_EQ(describe(capture(cc::FullScreen{co::Clipboard{}})),
                  R"(PermissionDenied { operation: "화면 캡처" })")
            << fault;
        // Covers both ends: after a failed opening there is nothing to close, and after the later
        // failures the guard has to close it.
        EXPECT_FALSE(s.sims.clipboard.is_open()) << fault;
        EXPECT_EQ(s.sims.clipboard.live_blocks(), 0u) << fault;
        EXPECT_FALSE(s.sims.clipboard.dib()) << fault;
    }
}

TEST_F(Capture, TheActiveWindowIsTheWindowThePersonWasInByItsVisibleFrame) {
    ASSERT_EQ(describe(capture(cc::ActiveWindow{co::Clipboard{}})), "ok");
    auto dib = s.sims.clipboard.dib();
    ASSERT_TRUE(dib);
    // The editor runs from 10 to 50 and from 5 to 25, which makes 40x20.
    EXPECT_EQ(field(*dib, 4, 4), 40);
    EXPECT_EQ(field(*dib, 8, 4), 20);
    // Byte 40 is the first after the header and the third byte of a pixel is red, so this is the
    // bottom left pixel of the window.
    EXPECT_EQ(((*dib)[40 + 2]), kEditorColour.red);

    // Without DWM's frame the window rectangle does; without either there is nothing to capture.
    s.desktop.fail(call::kDwmGetWindowAttribute, {.argument = u"DWMWA_EXTENDED_FRAME_BOUNDS"});
    // A size unlike the 40x20 of the frame, so that the picture tells which of the two rectangles
    // was used.
    s.desktop.set_outer_rect(editor, {0, 0, 8, 4});
    ASSERT_EQ(describe(capture(cc::ActiveWindow{co::Clipboard{}})), "ok");
    dib = s.sims.clipboard.dib();
    EXPECT_EQ(field(*dib, 4, 4), 8);
    EXPECT_EQ(field(*dib, 8, 4), 4);
    // The frame query is still failing, so now neither source gives a rectangle.
    s.desktop.fail(call::kGetWindowRect, {.subject = editor});
    EXPECT_EQ(describe(capture(cc::ActiveWindow{co::Clipboard{}})),
              R"(NotSupported { operation: "현재 창 캡처" })");
}

TEST_F(Capture, OnlyTheProgramsOwnSurfacesLeaveNoWindowToCapture) {
    s.desktop.destroy_window(editor);
    // The window left over belongs to the program itself, which does not count as a window the
    // person was working in.
    s.desktop.create_window({.title = u"KESTOVAN", .activate = true});
    EXPECT_EQ(describe(capture(cc::ActiveWindow{co::Folder{"C:\\Shots"}})),
              R"(NotSupported { operation: "현재 창 캡처" })");
    // The refusal comes before any screen copy, not after one whose result is thrown away.
    EXPECT_EQ(s.desktop.call_count(call::kBitBlt), 0u);
    EXPECT_THAT(names_in(folder), IsEmpty());
}

TEST_F(Capture, CapturesInOneSecondTakeTheNextNameAndTheHundredthIsTheLast) {
    const std::string stem(kStem);
    ASSERT_EQ(describe(capture(cc::FullScreen{co::Folder{"C:\\Shots"}})), "ok");
    ASSERT_EQ(describe(capture(cc::FullScreen{co::Folder{"C:\\Shots"}})), "ok");
    EXPECT_THAT(names_in(folder), ElementsAre(stem + ".png", stem + "_2.png"));
    // The two captures above took the first two names. Writing the other 98 by hand fills the
    // hundred without taking as many pictures.
    for (int n = 3; n <= 100; ++n)
        s.write_file("C:\\Shots\\" + stem + "_" + std::to_string(n) + ".png", "taken");
    EXPECT_EQ(describe(capture(cc::FullScreen{co::Folder{"C:\\Shots"}})),
              R"(PermissionDenied { operation: "화면 저장" })");
    // Still one hundred: the refused capture neither added a file nor replaced one.
    EXPECT_EQ(names_in(folder).size(), 100u);
    // The next second starts the names again.
    s.clock.advance(std::chrono::seconds(1));
    // The stem changes with the second, so the search begins again at the name without a number.
    ASSERT_EQ(describe(capture(cc::FullScreen{co::Folder{"C:\\Shots"}})), "ok");
    EXPECT_TRUE(fs::exists(folder / "KESTOVAN_20231114_221321.png"));
}

TEST_F(Capture, AFolderThatIsNotThereOrIsAFileIsNotFoundAfterTheScreenWasCopied) {
    s.write_file("C:\\Shots\\note.txt", "x");
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\Nowhere", R"(PathNotFound { path: "C:\\Nowhere" })"},
        {"C:\\Shots\\note.txt", R"(PathNotFound { path: "C:\\Shots\\note.txt" })"}};
    for (const auto& [path, answer] : cases) {
        // Resets the call count, so the single copy expected below belongs to this round.
        s.desktop.clear_journal();
        EXPECT_EQ(describe(capture(cc::FullScreen{co::Folder{path}})), answer);
        // The copy is made before the folder is checked, and this pins that order.
        EXPECT_EQ(s.desktop.call_count(call::kBitBlt), 1u);
    }
    EXPECT_THAT(names_in(folder), ElementsAre("note.txt"));
}

TEST_F(Capture, ScreenCopiesThatFailAreUnexpectedWithTheSizeAndReleaseEverything) {
    // The faults follow the steps of the copy, from obtaining the screen context to reading the
    // bits back. Each leaves a different set of handles to release, and the count below must be
    // zero in every case.
    for (const std::string_view fault : {call::kGetDc, call::kCreateCompatibleDc,
                                         call::kCreateCompatibleBitmap, call::kBitBlt, call::kGetDiBits}) {
        s.desktop.fail(fault, {.times = 1});
        EXPECT_EQ(describe(capture(cc::FullScreen{co::Folder{"C:\\Shots"}})),
                  R"(Unexpected { operation: "화면 캡처", detail: "capture 80x30 failed" })")
            << fault;
        EXPECT_EQ(s.sims.gdi.live_objects(), 0u) << fault;
    }
    EXPECT_THAT(names_in(folder), IsEmpty());
}

TEST(GrabScreenRect, EmptyRectanglesAndMoreThanEightyMillionPixelsAreRefusedBeforeAnyCall) {
    testing::SimPlatform s;
    s.standard_desktop();
    // Gives the size of the copy or the text of the error, so that both kinds of outcome fit in
    // one comparison.
    const auto grab = [&](win::Rect r) {
        auto image = grab_screen_rect(s.sims.gdi, r);
        return image ? fmt::format("{}x{}", image->width, image->height) : image.error().debug();
    };
    EXPECT_EQ(grab({0, 0, 0, 10}), R"(Unexpected { operation: "화면 캡처", detail: "capture 0x10 failed" })");
    EXPECT_EQ(grab({5, 5, 4, 6}), R"(Unexpected { operation: "화면 캡처", detail: "capture -1x1 failed" })");
    // 80,010,000 pixels, one row of 10,000 over the limit.
    EXPECT_EQ(grab({0, 0, 10000, 8001}),
              R"(Unexpected { operation: "화면 캡처", detail: "capture 10000x8001 failed" })");
    // The width is 2^32 - 1. In 32 bits it would wrap to -1, and the message would show that
    // instead.
    EXPECT_EQ(grab({INT32_MIN, 0, INT32_MAX, 1}),
              R"(Unexpected { operation: "화면 캡처", detail: "capture 4294967295x1 failed" })");
    // Checked before the last rectangle, which is valid and does ask for the screen context.
    EXPECT_EQ(s.desktop.call_count(call::kGetDc), 0u);
    // From -3 to 7 is 10 and from -2 to 3 is 5; the negative corner is an ordinary coordinate.
    EXPECT_EQ(grab({-3, -2, 7, 3}), "10x5");  // off the screen is black, not a failure
}

// A file system whose new files fail or whose names fill up as they are looked at.
class TroubledFiles final : public win::FileSystem {
public:
    // Keeps a reference only, so the wrapped file system has to outlive this object. What is not
    // disturbed on purpose is passed straight on to it.
    explicit TroubledFiles(const win::FileSystem& real) : real_(real) {}
    // Writes after this many bytes fail.
    std::optional<std::size_t> fail_after;
    // The first name looked at is taken by someone else just after it was judged free.
    bool race_first_name = false;

    std::string native_path(std::string_view path) const override { return real_.native_path(path); }
    // The answer is taken before the other file is written, so the caller hears that the name is
    // free although it no longer is. That leaves it to create_new_file to notice.
    bool metadata_readable(const std::string& path) const override {
        const bool readable = real_.metadata_readable(path);
        if (race_first_name && !raced_) {
            // Done for one name only; otherwise each name tried would be taken and the capture
            // could not succeed.
            raced_ = true;
            std::ofstream(path, std::ios::binary) << "someone else's";
        }
        return readable;
    }
    std::optional<win::FileInfo> metadata(const std::string& path) const override {
        return real_.metadata(path);
    }
    std::expected<void, win::Win32Error> copy_file(const std::string& a,
                                                   const std::string& b) const override {
        return real_.copy_file(a, b);
    }
    std::expected<void, win::Win32Error> move_file(const std::string& a,
                                                   const std::string& b) const override {
        return real_.move_file(a, b);
    }
    std::expected<std::unique_ptr<win::FileWriter>, win::Win32Error> create_new_file(
        const std::string& path) const override {
        // The file is really created first, so a later failure leaves something on disk that the
        // code under test has to remove.
        auto file = real_.create_new_file(path);
        if (!file || !fail_after) return file;
        return std::make_unique<Failing>(std::move(*file), *fail_after);
    }
    std::expected<void, win::Win32Error> delete_file(const std::string& path) const override {
        return real_.delete_file(path);
    }

private:
    class Failing final : public win::FileWriter {
    public:
        Failing(std::unique_ptr<win::FileWriter> inner, std::size_t budget)
            : inner_(std::move(inner)), budget_(budget) {}
        std::expected<void, win::Win32Error> write(std::span<const std::uint8_t> bytes) override {
            // Writes as much as the budget allows and then reports a full disk. With 100 bytes
            // left, a write of 150 puts 100 in the file and fails.
            if (bytes.size() > budget_) {
                (void)inner_->write(bytes.first(budget_));
                // From here on a write with at least one byte fails too, as on a disk that stays
                // full.
                budget_ = 0;
                return std::unexpected(win::kErrorDiskFull);
            }
            budget_ -= bytes.size();
            return inner_->write(bytes);
        }
        std::expected<void, win::Win32Error> finish() override { return inner_->finish(); }

    private:
        std::unique_ptr<win::FileWriter> inner_;
        std::size_t budget_;
    };

    const win::FileSystem& real_;
    // Mutable because the interface makes metadata_readable const, yet it has to remember that the
    // race has taken place.
    mutable bool raced_ = false;
};

TEST_F(Capture, AFileThatAppearsAfterItsNameWasJudgedFreeIsLeftAloneAndTheNextNameIsUsed) {
    TroubledFiles files(s.files);
    files.race_first_name = true;
    // Only the file system is replaced; the screen, the clock and the folder are still those of
    // the fixture.
    const Systems systems = s.sims.systems(files, s.clock, s.sleeper);
    ASSERT_EQ(describe(capture_screen(systems, cc::FullScreen{co::Folder{"C:\\Shots"}})), "ok");
    const std::string stem(kStem);
    EXPECT_THAT(names_in(folder), ElementsAre(stem + ".png", stem + "_2.png"));
    std::ifstream first(folder / (stem + ".png"));
    // The content has to be unchanged, since opening the file for overwriting would already have
    // emptied it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "someone else's");
    EXPECT_EQ(decode(folder / (stem + "_2.png")).width, 80u);
}

TEST_F(Capture, ASaveThatFailsPartWayLeavesNoFileBehind) {
    TroubledFiles files(s.files);
    const Systems systems = s.sims.systems(files, s.clock, s.sleeper);
    // With 0 not a byte reaches the file; with 100 it holds the beginning of a picture. In both
    // cases it has to be gone afterwards.
    for (const std::size_t budget : {std::size_t{0}, std::size_t{100}}) {
        files.fail_after = budget;
        EXPECT_EQ(describe(capture_screen(systems, cc::FullScreen{co::Folder{"C:\\Shots"}})),
                  R"(PermissionDenied { operation: "화면 저장" })")
            << budget;
        EXPECT_THAT(names_in(folder), IsEmpty()) << budget;
    }
}

TEST(BgraToRgba, SwapsBlueAndRedAndMakesAPictureWithoutAnyAlphaOpaque) {
    // Both alpha bytes are zero, which reads as a bitmap without transparency, so they come out as
    // 255.
    const std::vector<std::uint8_t> opaque_less{1, 2, 3, 0, 4, 5, 6, 0};
    EXPECT_THAT(bgra_to_rgba(opaque_less), ElementsAre(3, 2, 1, 255, 6, 5, 4, 255));
    // The 128 in the second pixel makes the alpha count for the whole picture, so the zero in the
    // first stays and that pixel is transparent.
    const std::vector<std::uint8_t> with_alpha{1, 2, 3, 0, 4, 5, 6, 128};
    EXPECT_THAT(bgra_to_rgba(with_alpha), ElementsAre(3, 2, 1, 0, 6, 5, 4, 128));
    EXPECT_THAT(bgra_to_rgba({}), IsEmpty());
}

}  // namespace
}  // namespace ostrel::platform
