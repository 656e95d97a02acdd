/*
 * Shows the system's file dialogs and message boxes, each on a new thread where it may block, and
 * posts the answer to the main io_context. The public methods hand start() a closure that runs the
 * matching run_ function and then, under the shared mutex, posts the answer unless the shell is
 * ending. The destructor sets that flag, asks the open windows to close and joins the threads, so
 * the closures may use `this` for as long as they run.
 */
#include "shell/win32/win32_dialogs.hpp"

#include <windows.h>
// after windows.h
#include <shobjidl.h>

#include <boost/asio/post.hpp>
#include <filesystem>

#include "ostrel-core/support/utf8_path.hpp"
#include "shell/win32/wide_text.hpp"

namespace ostrel::desktop::shell::win32 {

namespace fs = std::filesystem;

// State common to the owner and its dialog threads, each holding a reference. The mutex guards
// both other fields; open_threads lists the threads whose windows the destructor has to close.
struct Win32Dialogs::Shared {
    std::mutex mutex;
    bool ending = false;
    std::vector<DWORD> open_threads;
};

namespace {

// Owns one COM reference and releases it at the end of its scope. Copying is deleted because two
// owners would release the same reference twice. out() is meant for an empty holder: a pointer
// already there would be overwritten without a release.
template <class T>
struct Com {
    T* p = nullptr;
    Com() = default;
    Com(const Com&) = delete;
    ~Com() {
        if (p) p->Release();
    }
    T** out() { return &p; }
    T* operator->() const { return p; }
};

// COM for the dialog's thread, as long as it lives.
struct ComApartment {
    HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    ~ComApartment() {
        // Each successful CoInitializeEx, S_FALSE included, needs one CoUninitialize; a failed one
        // must have none.
        if (SUCCEEDED(result)) CoUninitialize();
    }
};

// The path in UTF-8, or none for an item without a place in the file system. The shell allocates
// the name and leaves it to the caller to free with CoTaskMemFree.
std::optional<std::string> file_system_path(IShellItem* item) {
    LPWSTR name = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &name)) || name == nullptr) return std::nullopt;
    std::string path = narrow(name);
    CoTaskMemFree(name);
    return path;
}

// The filters as the dialog takes them: "Skill files" with "*.ext1;*.ext2"; "*" stands for any file.
void set_filters(IFileDialog& dialog, const std::vector<FileFilter>& filters) {
    if (filters.empty()) return;
    std::vector<std::wstring> names;
    std::vector<std::wstring> patterns;
    for (const FileFilter& filter : filters) {
        names.push_back(wide(filter.name));
        std::wstring pattern;
        for (const std::string& extension : filter.extensions) {
            if (!pattern.empty()) pattern += L";";
            pattern += extension == "*" ? L"*.*" : L"*." + wide(extension);
        }
        // The extensions "zip" and "json" have become "*.zip;*.json" here; a filter that lists
        // none shows every file.
        patterns.push_back(pattern.empty() ? L"*.*" : pattern);
    }
    std::vector<COMDLG_FILTERSPEC> specs;
    // The specs point into names and patterns, so these are filled completely first: growing a
    // vector moves its strings, and the text of a short one moves along.
    for (std::size_t i = 0; i < filters.size(); ++i) specs.push_back({names[i].c_str(), patterns[i].c_str()});
    dialog.SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
    // File types are counted from 1, so this selects the first filter.
    dialog.SetFileTypeIndex(1);
}

// A default path that names a folder opens it; one that names a file opens its folder with its name
// typed in; a bare name is only typed in.
void set_default_path(IFileDialog& dialog, const std::optional<std::string>& default_path) {
    if (!default_path || default_path->empty()) return;
    const fs::path path = core::path_from_utf8(*default_path);
    std::error_code error;
    // With the error_code a path that is missing or cannot be read does not throw; it counts as a
    // file.
    const bool is_folder = fs::is_directory(path, error);
    const fs::path folder = is_folder ? path : path.parent_path();
    // A relative folder is passed over, but its file name still counts: "out\pack.zip" types in
    // pack.zip and leaves the choice of folder to the dialog.
    if (!folder.empty() && folder.is_absolute()) {
        Com<IShellItem> item;
        if (SUCCEEDED(SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_IShellItem,
                                                  reinterpret_cast<void**>(item.out()))))
            dialog.SetFolder(item.p);
    }
    if (!is_folder && path.has_filename()) dialog.SetFileName(path.filename().c_str());
}

// The dialog's answer: its paths, or none when the person cancelled or it could not open.
std::optional<std::vector<std::string>> run_open(const OpenDialogOptions& options) {
    // Declared before the COM pointers and so destroyed after them: they must be released before
    // CoUninitialize runs.
    ComApartment apartment;
    Com<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(dialog.out()))))
        return std::nullopt;
    FILEOPENDIALOGOPTIONS flags = 0;
    dialog->GetOptions(&flags);
    // Added to the dialog's own defaults instead of replacing them. FOS_FORCEFILESYSTEM keeps the
    // choice to items that have a path for file_system_path to return.
    flags |= FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST;
    if (options.directory)
        flags |= FOS_PICKFOLDERS;
    else
        flags |= FOS_FILEMUSTEXIST;
    if (options.multiple) flags |= FOS_ALLOWMULTISELECT;
    dialog->SetOptions(flags);
    if (!options.title.empty()) dialog->SetTitle(wide(options.title).c_str());
    if (!options.directory) set_filters(*dialog.p, options.filters);
    set_default_path(*dialog.p, options.default_path);
    // Blocks until the dialog closes. Cancelling comes back as a failure code too, so a cancelled
    // dialog and a failed one give the same answer.
    if (FAILED(dialog->Show(nullptr))) return std::nullopt;
    Com<IShellItemArray> results;
    if (FAILED(dialog->GetResults(results.out()))) return std::nullopt;
    DWORD count = 0;
    results->GetCount(&count);
    std::vector<std::string> paths;
    // An item without a path is left out and the rest still count; when nothing remains, the
    // answer is none, not an empty list.
    for (DWORD i = 0; i < count; ++i) {
        Com<IShellItem> item;
        if (FAILED(results->GetItemAt(i, item.out()))) continue;
        if (auto path = file_system_path(item.p)) paths.push_back(std::move(*path));
    }
    if (paths.empty()) return std::nullopt;
    return paths;
}

std::optional<std::string> run_save(const SaveDialogOptions& options) {
    ComApartment apartment;
    Com<IFileSaveDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                                reinterpret_cast<void**>(dialog.out()))))
        return std::nullopt;
    FILEOPENDIALOGOPTIONS flags = 0;
    dialog->GetOptions(&flags);
    // The target may be a new file, so unlike run_open this does not ask for an existing one; the
    // dialog asks before an existing file is chosen for overwriting.
    dialog->SetOptions(flags | FOS_FORCEFILESYSTEM | FOS_OVERWRITEPROMPT | FOS_PATHMUSTEXIST);
    if (!options.title.empty()) dialog->SetTitle(wide(options.title).c_str());
    set_filters(*dialog.p, options.filters);
    // A name typed without an extension takes the first filter's.
    if (!options.filters.empty() && !options.filters.front().extensions.empty() &&
        options.filters.front().extensions.front() != "*")
        dialog->SetDefaultExtension(wide(options.filters.front().extensions.front()).c_str());
    set_default_path(*dialog.p, options.default_path);
    if (FAILED(dialog->Show(nullptr))) return std::nullopt;
    Com<IShellItem> item;
    if (FAILED(dialog->GetResult(item.out()))) return std::nullopt;
    return file_system_path(item.p);
}

MessageAnswer run_message(const MessageDialogOptions& options) {
    UINT flags = MB_SETFOREGROUND | MB_TOPMOST;
    switch (options.kind) {
        case MessageKind::Info:
            flags |= MB_ICONINFORMATION;
            break;
        case MessageKind::Warning:
            flags |= MB_ICONWARNING;
            break;
        case MessageKind::Error:
            flags |= MB_ICONERROR;
            break;
    }
    switch (options.buttons) {
        case MessageButtons::Ok:
            flags |= MB_OK;
            break;
        case MessageButtons::OkCancel:
            flags |= MB_OKCANCEL;
            break;
        case MessageButtons::YesNo:
            flags |= MB_YESNO;
            break;
    }
    // The second button is Cancel or No, so pressing Enter straight away declines. A lone OK has
    // no second button to prefer.
    if (options.default_no && options.buttons != MessageButtons::Ok) flags |= MB_DEFBUTTON2;
    // IDCANCEL has no case of its own: it reaches the default branch, which gives Cancel for the
    // OkCancel buttons.
    switch (MessageBoxW(nullptr, wide(options.message).c_str(), wide(options.title).c_str(), flags)) {
        case IDOK:
            return MessageAnswer::Ok;
        case IDYES:
            return MessageAnswer::Yes;
        case IDNO:
            return MessageAnswer::No;
        default:
            // Closed, or not shown at all: the safe answer of its buttons.
            return options.buttons == MessageButtons::YesNo ? MessageAnswer::No
                   : options.buttons == MessageButtons::Ok  ? MessageAnswer::Ok
                                                            : MessageAnswer::Cancel;
    }
}

// The message is posted, so the destructor does not wait on a dialog's thread while it holds the
// shared mutex. TRUE goes on to the thread's next window.
BOOL CALLBACK close_window(HWND window, LPARAM) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

Win32Dialogs::Win32Dialogs(boost::asio::io_context& main)
    : main_(main), shared_(std::make_shared<Shared>()) {}

Win32Dialogs::~Win32Dialogs() {
    {
        std::lock_guard lock(shared_->mutex);
        // Set under the mutex that the dialog threads take: one that has not listed itself yet
        // gives up in start(), and an answer that comes later is dropped.
        shared_->ending = true;
        for (DWORD thread : shared_->open_threads) EnumThreadWindows(thread, close_window, 0);
    }
    // The shared mutex is free again by now. Each thread takes it once more after its dialog, so
    // joining while holding it would deadlock.
    std::lock_guard lock(mutex_);
    for (std::thread& thread : threads_) thread.join();
}

// Runs the work on a new thread whose id is listed in open_threads for as long as the work lasts.
// The list must have the id before the work begins, since the destructor finds the dialog's
// windows through it.
void Win32Dialogs::start(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    threads_.emplace_back([shared = shared_, work = std::move(work)] {
        {
            std::lock_guard held(shared->mutex);
            // The work is skipped altogether, so its `done` is not called.
            if (shared->ending) return;
            shared->open_threads.push_back(GetCurrentThreadId());
        }
        work();
        // The id is struck out before the thread ends, because Windows may give the id of an ended
        // thread to a new one.
        std::lock_guard held(shared->mutex);
        std::erase(shared->open_threads, GetCurrentThreadId());
    });
}

// The answers reach the main thread only while the shell is there to take them.
void Win32Dialogs::open_dialog(OpenDialogOptions options, OpenDialogDone done) {
    start([this, shared = shared_, options = std::move(options), done = std::move(done)] {
        // Runs without the lock, so several dialogs can be open at once and the destructor can get
        // in to close them.
        auto answer = run_open(options);
        // The lock spans the check and the post, so the destructor cannot set `ending` between the
        // two.
        std::lock_guard lock(shared->mutex);
        if (!shared->ending) boost::asio::post(main_, [done, answer = std::move(answer)] { done(answer); });
    });
}

void Win32Dialogs::save_dialog(SaveDialogOptions options, SaveDialogDone done) {
    start([this, shared = shared_, options = std::move(options), done = std::move(done)] {
        auto answer = run_save(options);
        std::lock_guard lock(shared->mutex);
        if (!shared->ending) boost::asio::post(main_, [done, answer = std::move(answer)] { done(answer); });
    });
}

// Takes the same path as the file dialogs, but run_message has an answer for every outcome, so
// `done` gets a plain value and not an optional.
void Win32Dialogs::message_dialog(MessageDialogOptions options, MessageDialogDone done) {
    start([this, shared = shared_, options = std::move(options), done = std::move(done)] {
        const MessageAnswer answer = run_message(options);
        std::lock_guard lock(shared->mutex);
        if (!shared->ending) boost::asio::post(main_, [done, answer] { done(answer); });
    });
}

}  // namespace ostrel::desktop::shell::win32
