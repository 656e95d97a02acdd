#pragma once
// The file and message dialogs on the simulated desktop: each waits, in the order opened, for the
// answer a test gives in place of a person (or takes one given ahead of it). The dialogs show the
// simulated user's Documents folder first, so a bare name answered lands there.
#include <boost/asio/io_context.hpp>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/dialogs.hpp"

namespace ostrel::desktop::shell {

enum class DialogKind : std::uint8_t { Open, Save, Message };

// A dialog as it was opened.
struct DialogRecord {
    DialogKind kind = DialogKind::Open;
    OpenDialogOptions open;
    SaveDialogOptions save;
    MessageDialogOptions message;
};

// What the person answers: the chosen paths (open, save: the first), or none for cancel; the
// button of a message box (none: its Cancel or No, or Ok for a box with only Ok).
struct DialogAnswer {
    std::optional<std::vector<std::string>> paths;
    std::optional<MessageAnswer> button;
};

class SimDialogs final : public Dialogs {
public:
    // The answers reach their dialogs' `done` on `main`. A bare name given as the default or answered
    // is taken inside `folder`, as a Windows dialog places a typed name in the folder it shows; with
    // no folder, names pass as given.
    SimDialogs(boost::asio::io_context& main, std::filesystem::path folder)
        : main_(main), folder_(std::move(folder)) {}

    void open_dialog(OpenDialogOptions options, OpenDialogDone done) override;
    void save_dialog(SaveDialogOptions options, SaveDialogDone done) override;
    void message_dialog(MessageDialogOptions options, MessageDialogDone done) override;

    // ---- The person at the desktop ----
    // Answers the oldest open dialog, or the next one opened when none is open.
    void answer_dialog(DialogAnswer answer);
    // Answers the oldest open dialog; false (and nothing kept for later) when none is open.
    bool answer_open_dialog(DialogAnswer answer);
    std::size_t open_dialog_count() const;
    // The dialogs waiting for an answer, the oldest first.
    std::vector<DialogRecord> open_dialogs() const;
    std::vector<DialogRecord> dialog_history() const;

private:
    struct Pending {
        DialogKind kind = DialogKind::Open;
        MessageButtons buttons = MessageButtons::Ok;
        OpenDialogDone open;
        SaveDialogDone save;
        MessageDialogDone message;
    };

    // Records the dialog, and settles it at once when an answer waits for it.
    void opened(DialogRecord record, Pending dialog);
    void settle(Pending dialog, DialogAnswer answer);
    // `lock` holds the mutex and at least one dialog is open.
    void settle_oldest(std::unique_lock<std::mutex> lock, DialogAnswer answer);

    boost::asio::io_context& main_;
    const std::filesystem::path folder_;
    mutable std::mutex mutex_;  // everything below
    std::deque<Pending> open_;
    std::deque<DialogAnswer> queued_answers_;
    std::vector<DialogRecord> history_;
};

}  // namespace ostrel::desktop::shell
