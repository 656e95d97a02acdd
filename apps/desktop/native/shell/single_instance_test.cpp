#include "shell/single_instance.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "shell/shell_testing.hpp"

namespace ostrel::desktop::shell::testing {
namespace {

namespace fs = std::filesystem;

TEST(SingleInstance, TheFirstHoldsTheGuardALaterOneHandsOver) {
    TemporaryFolder run;
    auto first = SingleInstance::acquire(run.path(), "com.ostrel.desktop", {"first"}, "/");
    ASSERT_TRUE(first) << first.error().message();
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
    ASSERT_TRUE(second) << second.error().message();
    EXPECT_EQ(second->index(), 1u);
    std::unique_lock lock(mutex);
    heard.wait(lock, [&] { return !argv.empty(); });
    EXPECT_EQ(argv, (std::vector<std::string>{"/opt/ostrel", "--autostart"}));
    EXPECT_EQ(cwd, "/work");
}

// A connection to the guard's socket that says nothing, or only part of a request.
class StalledPeer {
public:
    explicit StalledPeer(const fs::path& socket) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~StalledPeer() { ::close(fd_); }
    bool connected() const { return connected_; }
    // False once the server has closed the connection.
    bool send_byte() { return ::send(fd_, "{", 1, MSG_NOSIGNAL) == 1; }

private:
    int fd_;
    bool connected_ = false;
};

TEST(SingleInstance, StalledConnectionsHoldNoLaterStart) {
    TemporaryFolder run;
    auto first = SingleInstance::acquire(run.path(), "id", {"first"}, "/");
    ASSERT_TRUE(first) << first.error().message();
    auto& guard = std::get<0>(*first);
    std::atomic<int> notices = 0;
    guard->listen([&](std::vector<std::string>, std::string) { ++notices; });

    // Twenty silent connections and one dripping a byte now and then, all still open.
    std::vector<std::unique_ptr<StalledPeer>> stalled;
    for (int i = 0; i < 20; ++i) {
        stalled.push_back(std::make_unique<StalledPeer>(guard->socket_path()));
        ASSERT_TRUE(stalled.back()->connected());
    }
    ASSERT_TRUE(stalled.front()->send_byte());
    auto second = SingleInstance::acquire(run.path(), "id", {"second"}, "/");
    ASSERT_TRUE(second) << second.error().message();
    EXPECT_EQ(second->index(), 1u);
    EXPECT_EQ(notices, 1);
}

TEST(SingleInstance, APeerHasOneDeadlineForItsWholeRequest) {
    TemporaryFolder run;
    auto first = SingleInstance::acquire(run.path(), "id", {"first"}, "/");
    ASSERT_TRUE(first) << first.error().message();
    auto& guard = std::get<0>(*first);
    guard->listen([](std::vector<std::string>, std::string) {});
    // A byte every 200 ms never lets a read wait long, but the request as a whole runs out of time:
    // the server closes the connection long before 100 bytes have gone.
    StalledPeer dripping(guard->socket_path());
    ASSERT_TRUE(dripping.connected());
    int sent = 0;
    for (; sent < 100 && dripping.send_byte(); ++sent)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(sent, 100);
}

TEST(SingleInstance, ARunningProgramThatDoesNotAnswerEndsTheLaterStart) {
    TemporaryFolder run;
    // Holds the guard and its socket, but never takes a connection off the queue (a stopped process).
    auto first = SingleInstance::acquire(run.path(), "id", {"first"}, "/");
    ASSERT_TRUE(first) << first.error().message();
    auto second = SingleInstance::acquire(run.path(), "id", {"second"}, "/");
    ASSERT_TRUE(second) << second.error().message();
    ASSERT_EQ(second->index(), 2u);
    EXPECT_EQ(
        std::get<2>(*second).message,
        "KESTOVAN is already running but did not answer within 5 seconds; this start ends and leaves it "
        "running");
    // Left alone: its socket is where it was.
    EXPECT_TRUE(fs::exists(std::get<0>(*first)->socket_path()));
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
    ASSERT_TRUE(again) << again.error().message();
    EXPECT_EQ(again->index(), 0u);
}

TEST(SingleInstance, ARunFolderOthersCanEnterIsRefused) {
    TemporaryFolder run;
    const fs::path open_folder = run.path() / "open";
    fs::create_directory(open_folder);
    ::chmod(open_folder.c_str(), 0755);
    auto refused = SingleInstance::acquire(open_folder, "id", {}, "/");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), open_folder.string() + " is not a folder private to this user");
    fs::create_directory_symlink(run.path(), run.path() / "link");
    EXPECT_FALSE(SingleInstance::acquire(run.path() / "link", "id", {}, "/"));
}

}  // namespace
}  // namespace ostrel::desktop::shell::testing
