// What the process queries promise: the program's own process and file, handles that open and close,
// the image path into a buffer of a given size, and the application user model id asked for twice.
#include <gtest/gtest.h>

#include <algorithm>

#include "ostrel-platform-windows/conformance/process_world.hpp"

namespace ostrel::platform::conformance {
namespace {

using ProcessSystem = ConformanceTest;

std::u16string ascii_lower(std::u16string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; });
    return text;
}

TEST_F(ProcessSystem, TheOwnProcessOpensAndItsImageIsTheOwnModuleFile) {
    ProcessWorld world(backend);
    const win::ProcessSystem& processes = systems().processes;
    const std::uint32_t pid = processes.current_process_id();
    EXPECT_NE(pid, 0u);
    const auto own_file = processes.own_module_file_name();
    ASSERT_TRUE(own_file) << own_file.error();
    EXPECT_FALSE(own_file->empty());

    const auto process = processes.open_process(pid);
    ASSERT_TRUE(process);
    const auto image = processes.query_full_process_image_name(*process, 32768);
    ASSERT_TRUE(image) << image.error();
    // The same file, though the two calls may spell a folder's letters differently.
    EXPECT_EQ(ascii_lower(*image), ascii_lower(*own_file));
    EXPECT_TRUE(processes.close_handle(*process));
}

TEST_F(ProcessSystem, AnImagePathThatDoesNotFitIsInsufficientBuffer) {
    ProcessWorld world(backend);
    const win::ProcessSystem& processes = systems().processes;
    const auto process = processes.open_process(processes.current_process_id());
    ASSERT_TRUE(process);
    const auto image = processes.query_full_process_image_name(*process, 32768);
    ASSERT_TRUE(image);
    // The capacity counts the NUL: the path's own length is one unit short.
    const auto capacity = static_cast<std::uint32_t>(image->size());
    EXPECT_EQ(processes.query_full_process_image_name(*process, capacity),
              std::unexpected(win::kErrorInsufficientBuffer));
    EXPECT_EQ(processes.query_full_process_image_name(*process, capacity + 1), *image);
    EXPECT_TRUE(processes.close_handle(*process));
}

TEST_F(ProcessSystem, AProcessThatIsNotThereDoesNotOpen) {
    ProcessWorld world(backend);
    EXPECT_FALSE(systems().processes.open_process(world.unused_process_id()));
}

TEST_F(ProcessSystem, AProgramOutsideAPackageHasNoApplicationId) {
    ProcessWorld world(backend);
    const win::ProcessSystem& processes = systems().processes;
    const auto process = processes.open_process(processes.current_process_id());
    ASSERT_TRUE(process);
    std::uint32_t length = 0;
    EXPECT_EQ(processes.application_user_model_id(*process, length, {}), win::kAppModelErrorNoApplication);
    EXPECT_TRUE(processes.close_handle(*process));
}

TEST_F(ProcessSystem, TheApplicationIdIsAskedForItsLengthThenRead) {
    ProcessWorld world(backend);
    const std::u16string id = u"Microsoft.WindowsMail_8wekyb3d8bbwe!Mail";
    const auto pid = world.start_process_with_app_id(id);
    if (!pid) GTEST_SKIP() << "this backend cannot start a packaged app";
    const win::ProcessSystem& processes = systems().processes;
    const auto process = processes.open_process(*pid);
    ASSERT_TRUE(process);

    std::uint32_t length = 0;
    ASSERT_EQ(processes.application_user_model_id(*process, length, {}), win::kErrorInsufficientBuffer);
    EXPECT_EQ(length, id.size() + 1);  // with its NUL
    std::u16string buffer(length, u'x');
    std::uint32_t written = length;
    ASSERT_EQ(processes.application_user_model_id(*process, written, buffer), win::kErrorSuccess);
    EXPECT_EQ(written, id.size() + 1);
    EXPECT_EQ(buffer, id + u'\0');
    // A buffer one unit short is too small again, and says how long it must be.
    std::uint32_t short_length = length - 1;
    EXPECT_EQ(processes.application_user_model_id(*process, short_length, buffer),
              win::kErrorInsufficientBuffer);
    EXPECT_EQ(short_length, length);
    EXPECT_TRUE(processes.close_handle(*process));
}

}  // namespace
}  // namespace ostrel::platform::conformance
