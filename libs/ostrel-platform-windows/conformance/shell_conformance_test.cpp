// What the shell promises: ShellExecuteW's answer above 32 for a start and a code for a name that is
// not there; shell items by parsing name with their two names and their string properties; the Apps
// folder enumerated one item at a time to its end; and an item's image as a bitmap the caller deletes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ostrel-platform-windows/conformance/shell_world.hpp"

namespace ostrel::platform::conformance {
namespace {

using ShellSystem = ConformanceTest;

// Only the failure case uses this path: both the item lookup and the image request need a name
// with nothing behind it.
constexpr std::u16string_view kMissingProgram = u"C:\\Nowhere at all\\missing.exe";
constexpr std::uint32_t kIconOnly = 0x4;  // SIIGBF_ICONONLY
// Far more items than any Apps folder holds: an enumeration that never ends fails the case.
constexpr int kMostItems = 100000;

// Folds only ASCII A to Z, by adding 32: u'C' (67) becomes u'c' (99). Other characters pass
// unchanged, so two paths that differ in the case of an accented letter still compare as
// different.
std::u16string ascii_lower(std::u16string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; });
    return text;
}

TEST_F(ShellSystem, AStartAnswersAboveThirtyTwo) {
    ShellWorld world(backend);
    EXPECT_GT(systems().shell.shell_execute(world.program_that_ends_at_once()), 32);
}

TEST_F(ShellSystem, AnAppsFolderItemThatIsNotThereIsFileNotFound) {
    ShellWorld world(backend);
    OSTREL_WINE_CANNOT("its shell answers 31 (no association) for an Apps-folder item it does not hold");
    // The exact code counts here, not just an answer of 32 or less: 2 is SE_ERR_FNF, file not
    // found.
    EXPECT_EQ(systems().shell.shell_execute(u"shell:AppsFolder\\Nobody.NoSuchApp_0000000000000!App"), 2);
}

TEST_F(ShellSystem, TheAppsFolderIsEnumeratedToItsEndWithBothNamesOfEachItem) {
    ShellWorld world(backend);
    // Added before the folder is opened, so that the enumeration below can list it. Holds nothing
    // where the backend cannot add an item, which the last check allows for.
    const auto added = world.add_apps_folder_item();
    auto folder = systems().shell.create_item_from_parsing_name(u"shell:AppsFolder");
    ASSERT_TRUE(folder) << std::hex << folder.error();
    // The result wraps a pointer: the check above is that the call succeeded, this one that it
    // gave an item. Without it the calls through the pointer below could go through null.
    ASSERT_TRUE(*folder);
    OSTREL_WINE_CANNOT("its Apps folder is not enumerated (BindToHandler answers 0x800401E5)");
    auto items = (*folder)->bind_to_enum_items();
    ASSERT_TRUE(items) << std::hex << items.error();

    struct Names {
        std::u16string display, parsing;
    };
    std::vector<Names> listed;
    // Has no condition of its own: it ends at the empty item, or when a failed assertion leaves
    // the case.
    for (int n = 0;; ++n) {
        ASSERT_LT(n, kMostItems);
        auto item = (*items)->next();
        ASSERT_TRUE(item) << std::hex << item.error();
        // A successful answer with no item in it marks the end; an error is a failure and was
        // caught just above.
        if (!*item) break;
        auto display = (*item)->get_display_name(win::Sigdn::NormalDisplay);
        auto parsing = (*item)->get_display_name(win::Sigdn::DesktopAbsoluteParsing);
        // An item that lacks either name is left out instead of failing the case, so a machine's
        // own odd entries do no harm.
        if (display && parsing) listed.push_back({*display, *parsing});
    }
    // The enumerator stays at its end.
    auto after = (*items)->next();
    // One more call past the end must succeed and again give no item; an error here would fail the
    // case.
    ASSERT_TRUE(after);
    EXPECT_FALSE(*after);

    if (added) {
        // Both names must match on the same entry: the display name on one item and the parsing
        // name on another do not count.
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const Names& n) {
            return n.display == added->display_name && n.parsing == added->parsing_name;
        }));
    }
}

TEST_F(ShellSystem, AProgramFileIsAnItemNamedByItsPath) {
    ShellWorld world(backend);
    const WorldProgram program = world.program_file();
    auto item = systems().shell.create_item_from_parsing_name(program.path);
    ASSERT_TRUE(item) << std::hex << item.error();
    ASSERT_TRUE(*item);
    const auto parsing = (*item)->get_display_name(win::Sigdn::DesktopAbsoluteParsing);
    ASSERT_TRUE(parsing) << std::hex << parsing.error();
    // Windows paths ignore case and the shell may answer in another casing than the one asked
    // with, so both sides are folded first.
    EXPECT_EQ(ascii_lower(*parsing), ascii_lower(program.path));
    const auto display = (*item)->get_display_name(win::Sigdn::NormalDisplay);
    ASSERT_TRUE(display) << std::hex << display.error();
    // Only its presence is checked, since Windows can show a file's name with or without its
    // extension.
    EXPECT_FALSE(display->empty());
    // A program file's item has no items of its own.
    EXPECT_FALSE((*item)->bind_to_enum_items());
}

TEST_F(ShellSystem, AProgramFilesDescriptionIsReadByThePropertysCanonicalName) {
    ShellWorld world(backend);
    OSTREL_WINE_CANNOT(
        "its property system does not look keys up by name (PSGetPropertyKeyFromName: E_NOTIMPL)");
    const WorldProgram program = world.program_file();
    // The key comes from the canonical name at run time and is then what get_string takes, so a
    // failed lookup ends the case here.
    const auto key = systems().shell.property_key_from_name(u"System.FileDescription");
    ASSERT_TRUE(key) << std::hex << key.error();
    auto item = systems().shell.create_item_from_parsing_name(program.path);
    ASSERT_TRUE(item && *item);
    const auto description = (*item)->get_string(*key);
    ASSERT_TRUE(description) << std::hex << description.error();
    // The exact text is compared only where the world knows it; that it is not empty is required
    // either way.
    if (program.file_description) {
        EXPECT_EQ(*description, *program.file_description);
    }
    EXPECT_FALSE(description->empty());
}

TEST_F(ShellSystem, NothingAtANameIsAFailure) {
    ShellWorld world(backend);
    const auto item = systems().shell.create_item_from_parsing_name(kMissingProgram);
    ASSERT_FALSE(item);
    // The error is a signed HRESULT, and failures have the top bit set: 0x80070002, for instance,
    // reads as -2147024894.
    EXPECT_LT(item.error(), 0);
    const auto image = systems().shell.item_image(kMissingProgram, 32, kIconOnly);
    ASSERT_FALSE(image);
    EXPECT_LT(image.error(), 0);
}

TEST_F(ShellSystem, AnItemsImageIsABitmapTheCallerDeletes) {
    ShellWorld world(backend);
    // From here the bitmap belongs to this case, which gives it back in the last line.
    const auto image = systems().shell.item_image(world.program_file().path, 32, kIconOnly);
    ASSERT_TRUE(image) << std::hex << image.error();
    EXPECT_NE(*image, 0u);
    // Frees the bitmap and also proves the handle named one that existed, since the world answers
    // false otherwise.
    EXPECT_TRUE(world.delete_bitmap(*image));
}

}  // namespace
}  // namespace ostrel::platform::conformance
