#pragma once
// The system's file dialogs (IFileOpenDialog, IFileSaveDialog) and message boxes on Windows. Each
// dialog runs on a thread of its own, so the main thread goes on; the answer reaches `done` on the
// main thread. Dialogs still open when the shell ends are closed as cancelled.
#include <boost/asio/io_context.hpp>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "shell/dialogs.hpp"

namespace ostrel::desktop::shell::win32 {

class Win32Dialogs final : public Dialogs {
public:
    explicit Win32Dialogs(boost::asio::io_context& main);
    ~Win32Dialogs() override;

    void open_dialog(OpenDialogOptions options, OpenDialogDone done) override;
    void save_dialog(SaveDialogOptions options, SaveDialogDone done) override;
    void message_dialog(MessageDialogOptions options, MessageDialogDone done) override;

private:
    struct Shared;
    void start(std::function<void()> work);

    boost::asio::io_context& main_;
    std::shared_ptr<Shared> shared_;
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

}  // namespace ostrel::desktop::shell::win32
