/*
 * Pairs each dialog the program opens with one answer from a test, whichever comes first, and
 * posts the outcome to the main loop. A dialog that finds a queued answer takes it, otherwise it
 * waits in open_; an answer that finds no waiting dialog is queued, or turned down by
 * answer_open_dialog. So open_ and queued_answers_ are never both non-empty. mutex_ guards these
 * queues and the history, and is released before settle, which uses only folder_ and main_.
 */
#include "shell/sim/sim_dialogs.hpp"

#include <boost/asio/post.hpp>
#include <utility>

#include "ostrel-core/text/ascii.hpp"

namespace ostrel::desktop::shell {

namespace {

// Whether a path already names its folder: absolute here, or a Windows path (a drive letter, or a
// backslash first), which the program reads by its own rules.
bool names_its_folder(std::string_view path) {
    // An empty path counts as placed, so it stays empty; joined to the folder it would become the
    // folder itself.
    if (path.empty() || path.front() == '/' || path.front() == '\\') return true;
    return path.size() >= 2 && core::is_ascii_letter(path[0]) && path[1] == ':';
}

// A bare name, or a path under one, inside `folder`; any other path, or any path without a folder, as
// it is.
std::string in_folder(const std::filesystem::path& folder, std::string path) {
    if (folder.empty() || names_its_folder(path)) return path;
    // With folder "/home/u/Documents", "a.txt" becomes "/home/u/Documents/a.txt", while "C:\a.txt"
    // has already been returned unchanged.
    return (folder / path).string();
}

void place_in_folder(const std::filesystem::path& folder, std::optional<std::string>& path) {
    if (path) path = in_folder(folder, std::move(*path));
}

}  // namespace

void SimDialogs::settle(Pending dialog, DialogAnswer answer) {
    if (dialog.kind != DialogKind::Message && answer.paths)
        for (std::string& path : *answer.paths) path = in_folder(folder_, std::move(path));
    // Posting means `done` never runs inside the call that opened or answered the dialog; the
    // lambda is mutable so it can move the captured paths out.
    boost::asio::post(main_, [dialog = std::move(dialog), answer = std::move(answer)]() mutable {
        switch (dialog.kind) {
            case DialogKind::Open:
                if (dialog.open) dialog.open(std::move(answer.paths));
                break;
            case DialogKind::Save:
                if (!dialog.save) break;
                // Only the first path counts; an empty list reaches the program as a cancel, just
                // as absent paths do.
                if (answer.paths && !answer.paths->empty())
                    dialog.save(std::move(answer.paths->front()));
                else
                    dialog.save(std::nullopt);
                break;
            case DialogKind::Message: {
                if (!dialog.message) break;
                // Used when the answer names no button: a YesNo box then yields No, an OkCancel
                // box Cancel.
                const MessageAnswer fallback = dialog.buttons == MessageButtons::Ok ? MessageAnswer::Ok
                                               : dialog.buttons == MessageButtons::YesNo
                                                   ? MessageAnswer::No
                                                   : MessageAnswer::Cancel;
                dialog.message(answer.button.value_or(fallback));
                break;
            }
        }
    });
}

void SimDialogs::opened(DialogRecord record, Pending dialog) {
    std::unique_lock lock(mutex_);
    // Recorded under the same lock that queues the dialog, so history_ and open_ keep the same
    // order, which open_dialogs() relies on.
    history_.push_back(std::move(record));
    if (queued_answers_.empty()) return open_.push_back(std::move(dialog));
    auto answer = std::move(queued_answers_.front());
    queued_answers_.pop_front();
    lock.unlock();
    settle(std::move(dialog), std::move(answer));
}

void SimDialogs::open_dialog(OpenDialogOptions options, OpenDialogDone done) {
    // Done before recording, so the history shows the default path with its folder.
    place_in_folder(folder_, options.default_path);
    opened(DialogRecord{.kind = DialogKind::Open, .open = std::move(options), .save = {}, .message = {}},
           Pending{.kind = DialogKind::Open,
                   .buttons = MessageButtons::Ok,
                   .open = std::move(done),
                   .save = {},
                   .message = {}});
}

void SimDialogs::save_dialog(SaveDialogOptions options, SaveDialogDone done) {
    place_in_folder(folder_, options.default_path);
    opened(DialogRecord{.kind = DialogKind::Save, .open = {}, .save = std::move(options), .message = {}},
           Pending{.kind = DialogKind::Save,
                   .buttons = MessageButtons::Ok,
                   .open = {},
                   .save = std::move(done),
                   .message = {}});
}

void SimDialogs::message_dialog(MessageDialogOptions options, MessageDialogDone done) {
    // Copied first, since the options move into the record while settle still needs the buttons
    // for its fallback.
    const MessageButtons buttons = options.buttons;
    opened(DialogRecord{.kind = DialogKind::Message, .open = {}, .save = {}, .message = std::move(options)},
           Pending{.kind = DialogKind::Message,
                   .buttons = buttons,
                   .open = {},
                   .save = {},
                   .message = std::move(done)});
}

// Taking the lock by value keeps the caller's emptiness check and this removal in one critical
// section, so no other thread can take the last dialog between them.
void SimDialogs::settle_oldest(std::unique_lock<std::mutex> lock, DialogAnswer answer) {
    auto dialog = std::move(open_.front());
    open_.pop_front();
    lock.unlock();
    settle(std::move(dialog), std::move(answer));
}

void SimDialogs::answer_dialog(DialogAnswer answer) {
    std::unique_lock lock(mutex_);
    if (open_.empty()) return queued_answers_.push_back(std::move(answer));
    settle_oldest(std::move(lock), std::move(answer));
}

bool SimDialogs::answer_open_dialog(DialogAnswer answer) {
    std::unique_lock lock(mutex_);
    if (open_.empty()) return false;
    settle_oldest(std::move(lock), std::move(answer));
    return true;
}

// A dialog is answered as soon as it opens while an answer waits, and the open ones are answered
// oldest first: so the open ones are always the last ones opened.
std::vector<DialogRecord> SimDialogs::open_dialogs() const {
    std::lock_guard lock(mutex_);
    // With five dialogs recorded and two open, this copies the fourth and fifth.
    return {history_.end() - static_cast<std::ptrdiff_t>(open_.size()), history_.end()};
}

std::size_t SimDialogs::open_dialog_count() const {
    std::lock_guard lock(mutex_);
    return open_.size();
}

std::vector<DialogRecord> SimDialogs::dialog_history() const {
    std::lock_guard lock(mutex_);
    return history_;
}

}  // namespace ostrel::desktop::shell
