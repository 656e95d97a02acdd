#include "shell/single_instance.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

#include "shell/shell_testing.hpp"

namespace ostrel::desktop::shell::testing {
namespace {

namespace fs = std::filesystem;

TEST(SingleInstance, TheFirstHoldsTheGuardALaterOneHandsOver) {
    TemporaryFolder run;
    auto first = SingleInstance::acquire(run.path(), "com.ostrel.desktop", {"first"}, "/");
    ASSERT_TRUE(first) << first.error().message;
    ASSERT_EQ(first->index(), 0u);
    auto& guard = std::get<0>(*first);

    std::mutex mutex;
    std::condition_variable heard;
    std::vector<std::string> argv;
    std::string cwd;
    guard->listen([&](std::vector<std::string> a, std::string c) {
        std::lock_guard lock(mutex);
        argv = std::move(a);
        cwd = std::move(c);
        heard.notify_all();
    });
    // Private to the user: the folders and the socket.
    struct stat st {};
    ASSERT_EQ(::stat((run.path() / "com.ostrel.desktop").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(guard->socket_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A second guard in this process competes like another process would (flock is per open file).
    auto second =
        SingleInstance::acquire(run.path(), "com.ostrel.desktop", {"/opt/ostrel", "--autostart"}, "/work");
    ASSERT_TRUE(second) << second.error().message;
    EXPECT_EQ(second->index(), 1u);
    std::unique_lock lock(mutex);
    heard.wait(lock, [&] { return !argv.empty(); });
    EXPECT_EQ(argv, (std::vector<std::string>{"/opt/ostrel", "--autostart"}));
    EXPECT_EQ(cwd, "/work");
}

TEST(SingleInstance, ALeftOverSocketFileDoesNotStopTheNextStart) {
    TemporaryFolder run;
    {
        auto first = SingleInstance::acquire(run.path(), "id", {}, "/");
        ASSERT_TRUE(first);
    }
    // A program that ended without cleaning up leaves its socket file behind.
    std::ofstream(run.path() / "id" / "instance.sock") << "";
    auto again = SingleInstance::acquire(run.path(), "id", {}, "/");
    ASSERT_TRUE(again) << again.error().message;
    EXPECT_EQ(again->index(), 0u);
}

TEST(SingleInstance, ARunFolderOthersCanEnterIsRefused) {
    TemporaryFolder run;
    const fs::path open_folder = run.path() / "open";
    fs::create_directory(open_folder);
    ::chmod(open_folder.c_str(), 0755);
    auto refused = SingleInstance::acquire(open_folder, "id", {}, "/");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, open_folder.string() + " is not a folder private to this user");
    fs::create_directory_symlink(run.path(), run.path() / "link");
    EXPECT_FALSE(SingleInstance::acquire(run.path() / "link", "id", {}, "/"));
}

}  // namespace
}  // namespace ostrel::desktop::shell::testing
