/*
 * Pins the program's constants, window table, package context, version parser and icons to literal
 * expected values, so a change to one of them must be repeated here on purpose. The window test
 * walks the table beside a hand-written copy and also checks the label lookup against it. The icon
 * tests first check the images as raw RGBA, then read the generated icon file back through an
 * imaging decoder and compare the pixels. ASSERT guards the steps that later lines index or
 * dereference; EXPECT lets the rest carry on.
 */
#include "config/app_config.hpp"

#include <gtest/gtest.h>

#include "config/app_context.hpp"
#include "config/icons.hpp"
#include "ostrel-platform-windows/win/local_imaging_system.hpp"

namespace ostrel::desktop::config {
namespace {

TEST(AppConfig, IdentityAndFixedTexts) {
    EXPECT_EQ(kProductName, "KESTOVAN");
    EXPECT_EQ(kVersion, "1.3.2");
    EXPECT_EQ(kIdentifier, "com.ostrel.desktop");
    EXPECT_EQ(kQaIdentifier.size(), 21u);
    // The argument string and the policy are joined from several literals, so a space lost at a
    // seam would change these lengths.
    EXPECT_EQ(kWebviewArguments.size(), 138u);
    EXPECT_EQ(kContentSecurityPolicy.size(), 123u);
    EXPECT_TRUE(kContentSecurityPolicy.starts_with("default-src 'self'; img-src 'self' asset:"));
    EXPECT_TRUE(kContentSecurityPolicy.ends_with("; script-src 'self'"));
    EXPECT_EQ(kPackageIcons.size(), 5u);
    EXPECT_EQ(kPackageIcons.back(), "icons/icon.ico");
}

TEST(AppConfig, FourWindowsInTheirOrderWithTheirFlags) {
    // Rows are filled by position, and the compiler would not notice two swapped flags; the values
    // below must follow this order of thirteen bools.
    struct Row {
        std::string_view label, title;
        LogicalSize size;
        bool at_start, visible, focus, center, resizable, maximizable, minimizable, decorations, transparent,
            shadow, on_top, skip_taskbar, drop;
    };
    const Row rows[] = {
        {"main",
         "KESTOVAN",
         {1120, 720},
         false,
         true,
         true,
         true,
         true,
         false,
         true,
         true,
         false,
         true,
         false,
         false,
         false},
        {"bar",
         "KESTOVAN Bar",
         {560, 72},
         true,
         false,
         false,
         false,
         false,
         true,
         true,
         false,
         true,
         false,
         true,
         true,
         false},
        {"panel",
         "KESTOVAN Panel",
         {640, 520},
         true,
         false,
         false,
         false,
         false,
         true,
         false,
         false,
         true,
         false,
         false,
         true,
         true},
        {"popup",
         "KESTOVAN Pad",
         {640, 520},
         true,
         false,
         false,
         false,
         false,
         true,
         true,
         false,
         true,
         false,
         true,
         true,
         true},
    };
    const auto windows = window_definitions();
    // Has to stop the test on a mismatch, since the loop indexes rows by the table's size.
    ASSERT_EQ(windows.size(), std::size(rows));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto& w = windows[i];
        const auto& r = rows[i];
        // Adds the window's label to any failure inside the loop, which would otherwise not say
        // which row it came from.
        SCOPED_TRACE(r.label);
        EXPECT_EQ(w.label, r.label);
        EXPECT_EQ(w.page, "index.html");
        EXPECT_EQ(w.title, r.title);
        EXPECT_EQ(w.size, r.size);
        EXPECT_EQ(w.create_at_start, r.at_start);
        EXPECT_EQ(w.visible, r.visible);
        EXPECT_EQ(w.focus, r.focus);
        EXPECT_EQ(w.center, r.center);
        EXPECT_EQ(w.resizable, r.resizable);
        EXPECT_EQ(w.maximizable, r.maximizable);
        EXPECT_EQ(w.minimizable, r.minimizable);
        EXPECT_EQ(w.decorations, r.decorations);
        EXPECT_EQ(w.transparent, r.transparent);
        EXPECT_EQ(w.shadow, r.shadow);
        EXPECT_EQ(w.always_on_top, r.on_top);
        EXPECT_EQ(w.skip_taskbar, r.skip_taskbar);
        EXPECT_EQ(w.drag_drop, r.drop);
        EXPECT_TRUE(w.closable);
        EXPECT_TRUE(w.focusable);
        // One identical argument string in all four, as the webview demands of one user-data folder.
        EXPECT_EQ(w.webview_arguments, kWebviewArguments);
        // Compares addresses, not contents: the lookup must return the table's own entry. It also
        // catches a repeated label, because the lookup stops at the first match and the later
        // entry would fail here.
        EXPECT_EQ(&w, find_window_definition(r.label));
        if (r.label == "main") {
            // The extra parentheses keep the preprocessor from splitting the macro argument at the
            // comma inside the braces.
            EXPECT_EQ(w.min_size, (LogicalSize{1060, 720}));
            EXPECT_EQ(w.max_size, (LogicalSize{1600, 1200}));
        } else {
            EXPECT_FALSE(w.min_size);
            EXPECT_FALSE(w.max_size);
        }
    }
    // Labels match exactly, including case, and an empty label names no window.
    EXPECT_EQ(find_window_definition("Main"), nullptr);
    EXPECT_FALSE(is_window_label(""));
}

TEST(AppContext, PackageInformationAndNoTrayOrAppIcon) {
    auto context = create_context();
    ASSERT_TRUE(context);
    EXPECT_EQ(context->package.version, (SemanticVersion{1, 3, 2, "", ""}));
    EXPECT_EQ(context->package.name, "KESTOVAN");
    EXPECT_EQ(context->package.authors, "");
    EXPECT_EQ(context->package.description, "Ostrel desktop shell.");
    EXPECT_EQ(context->package.package_name, "ostrel-desktop");
    EXPECT_FALSE(context->app_icon);
    EXPECT_FALSE(context->tray_icon);
    ASSERT_NE(context->default_window_icon, nullptr);
    EXPECT_EQ(context->windows.size(), 4u);
}

TEST(AppContext, SemanticVersions) {
    struct Case {
        std::string_view text;
        std::optional<SemanticVersion> version;
    };
    // The accepted forms have exactly three numbers, with an optional pre-release after the hyphen
    // and build text after the plus. Refused are two or four numbers, a leading zero as in 03, a
    // letter in place of a number, a hyphen with nothing after it, and empty text.
    const Case cases[] = {
        {"1.3.2", SemanticVersion{1, 3, 2, "", ""}},
        {"0.0.0", SemanticVersion{0, 0, 0, "", ""}},
        {"1.3.2-rc.1+b7", SemanticVersion{1, 3, 2, "rc.1", "b7"}},
        {"1.3", std::nullopt},
        {"1.03.2", std::nullopt},
        {"1.3.2.4", std::nullopt},
        {"1.3.x", std::nullopt},
        {"1.3.2-", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_semantic_version(c.text), c.version) << c.text;
}

TEST(Icons, GroupSizesAndTheDefaultWindowIcon) {
    for (auto size : kProgramIconSizes) {
        // Each pixel takes four bytes, so a 16 by 16 image holds 16 * 16 * 4 = 1024, the size
        // expected of the default window icon below.
        auto icon = program_icon(size);
        ASSERT_TRUE(icon) << size;
        EXPECT_EQ(icon->rgba.size(), std::size_t{size} * size * 4);
    }
    // A size outside the group gives no icon; program_icon does not fall back to a neighbouring
    // size.
    EXPECT_FALSE(program_icon(17));
    EXPECT_EQ(default_window_icon().rgba.size(), 1024u);
    EXPECT_EQ(default_window_icon(), *program_icon(16));
    // A corner pixel is transparent, the middle opaque.
    EXPECT_EQ(default_window_icon().rgba[3], 0);
    // Row 8, column 8 of a 16-wide image is pixel 8 * 16 + 8 = 136, and its alpha is the fourth
    // byte, at 136 * 4 + 3 = 547.
    EXPECT_EQ(default_window_icon().rgba[(8 * 16 + 8) * 4 + 3], 0xFF);
    auto odd = program_icon_at(33);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->width, 33u);
    EXPECT_FALSE(program_icon_at(0));
}

TEST(Icons, TheIconFileHoldsEveryImageOfTheGroupAsAnIconReaderSeesIt) {
    const std::vector<std::uint8_t> file = program_icon_file();
    const platform::win::LocalImagingSystem imaging;
    auto decoder = imaging.create_decoder(file);
    ASSERT_TRUE(decoder);
    // The frames must match the size list in number and in order, since the loop uses one index
    // for both.
    ASSERT_EQ((*decoder)->frame_count(), kProgramIconSizes.size());
    for (std::uint32_t i = 0; i < kProgramIconSizes.size(); ++i) {
        const std::uint32_t size = kProgramIconSizes[i];
        auto frame = (*decoder)->frame(i);
        ASSERT_TRUE(frame) << size;
        EXPECT_EQ((*frame)->size(), (platform::win::ImageSize{size, size}));
        std::vector<std::uint8_t> pixels(std::size_t{size} * size * 4);
        // The stride is size * 4 with no padding between rows, the layout program_icon uses, so
        // the two buffers can be compared whole.
        ASSERT_TRUE((*frame)->copy_pixels(size * 4, pixels)) << size;
        EXPECT_EQ(pixels, program_icon(size)->rgba) << size;
    }
}

}  // namespace
}  // namespace ostrel::desktop::config
