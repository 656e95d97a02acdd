/*
 * Carries the same one-request exchange over a named pipe in message mode, where the end of a
 * message marks the end of a request or an answer. Server and client each derive the pipe's name
 * from the path through pipe_name. bind opens the first instance and puts it in `listen_handle_`,
 * from which loop takes it on its own thread. The reads and writes are overlapped and end in
 * finish, which waits for completion, a deadline or the stop event. The destructor sets that event
 * and joins the thread before closing the handles.
 */
#include <windows.h>
// after windows.h
#include <sddl.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/support/utf8_path.hpp"
#include "shell/local_socket.hpp"
#include "shell/win32/path_key.hpp"
#include "shell/win32/wide_text.hpp"

namespace ostrel::desktop::shell {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using win32::system_error_text;

constexpr DWORD kPipeBufferBytes = 64 * 1024;

// Sole owner of a handle. Failure has two forms, INVALID_HANDLE_VALUE from the calls that open
// files and pipes and null from CreateEventW, so both count as empty.
struct Handle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    Handle() = default;
    explicit Handle(HANDLE h) : handle(h) {}
    Handle(Handle&& other) noexcept : handle(std::exchange(other.handle, INVALID_HANDLE_VALUE)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            close();
            handle = std::exchange(other.handle, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    ~Handle() { close(); }
    void close() {
        if (handle != INVALID_HANDLE_VALUE && handle != nullptr) CloseHandle(handle);
        // Reset, so that a second close or the destructor finds nothing left to close.
        handle = INVALID_HANDLE_VALUE;
    }
    bool valid() const { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
};

// Pipe names are one flat namespace of at most 256 characters: the path goes in as its key, and its
// last name stays readable.
std::wstring pipe_name(const fs::path& path) {
    // Paths that end in the same name differ in the pipe's name by this key alone, so the server
    // and its clients must build it the same way.
    const std::string key = win32::path_key(path);
    std::string leaf = core::path_to_utf8(path.filename());
    if (leaf.size() > 64) leaf.resize(64);
    // With key K and the path's last name app.sock, this gives \\.\pipe\ostrel-K-app.sock.
    return win32::wide("\\\\.\\pipe\\ostrel-" + key + "-" + leaf);
}

// A security descriptor that lets the signed-in user alone reach the pipe (the default one lets
// everyone read it).
class UserOnly {
public:
    // Each early return leaves `descriptor_` null, which attributes() turns into null and
    // new_instance into an error.
    UserOnly() {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
        // Closes the token on every way out of the constructor.
        Handle owned(token);
        DWORD size = 0;
        // This call is meant to fail: it only reports how many bytes the user's record needs, and
        // the second call fills a buffer of that size.
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::string buffer(size, '\0');
        if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return;
        LPWSTR sid = nullptr;
        // The SID lies inside `buffer`, so the buffer must live until the text is made. The text
        // itself is allocated by the system and freed with LocalFree.
        if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) return;
        // One protected access list with a single entry: allow (A) all access (GA) to this SID. An
        // account that is not listed gets nothing.
        const std::wstring text = L"D:P(A;;GA;;;" + std::wstring(sid) + L")";
        LocalFree(sid);
        ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1, &descriptor_,
                                                             nullptr);
    }
    UserOnly(const UserOnly&) = delete;
    ~UserOnly() {
        if (descriptor_) LocalFree(descriptor_);
    }
    // None when the user could not be named: then nothing is opened.
    SECURITY_ATTRIBUTES* attributes() {
        if (!descriptor_) return nullptr;
        // Points into this object, so the object must outlive the call that uses it. FALSE keeps
        // child processes from inheriting the pipe.
        attributes_ = {sizeof attributes_, descriptor_, FALSE};
        return &attributes_;
    }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

ShellResult<Handle> new_instance(const std::wstring& name, bool first) {
    // Must stay alive until CreateNamedPipeW returns, as the attributes point into it.
    UserOnly user_only;
    SECURITY_ATTRIBUTES* attributes = user_only.attributes();
    // Passing null on would make the pipe with the default rights, so it stops here.
    if (!attributes)
        return std::unexpected(
            ShellError(shell_error::Refused{system_error_text("cannot name the signed-in user")}));
    // With the first-instance flag the call fails if the name already exists, so bind reports an
    // error when another server holds the path. loop leaves the flag out to add instances under
    // the same name.
    const DWORD open_mode =
        PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
    // In message mode each WriteFile is one message, so the reader finds the end without the
    // sender having to close its side. Clients on other machines are rejected.
    Handle pipe(
        CreateNamedPipeW(name.c_str(), open_mode,
                         PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                         PIPE_UNLIMITED_INSTANCES, kPipeBufferBytes, kPipeBufferBytes, 0, attributes));
    if (!pipe.valid())
        return std::unexpected(ShellError(
            shell_error::Refused{system_error_text("cannot open the pipe " + win32::narrow(name))}));
    return pipe;
}

// Waits for an overlapped call until it completes, the deadline passes or `stop` is set; the call is
// cancelled unless it completed. `moved` is the bytes moved.
enum class Waited : std::uint8_t { Done, MoreData, Closed, TimedOut, Stopped, Failed };
// More data is no failure: the buffer was filled and the rest of the message is still to be read.
// The three errors that mean the other end has gone are told apart, since local_request may take
// them as an empty answer.
Waited result_of(DWORD error) {
    if (error == ERROR_MORE_DATA) return Waited::MoreData;
    if (error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED || error == ERROR_NO_DATA)
        return Waited::Closed;
    return Waited::Failed;
}
// `started` is the return value of the ReadFile or WriteFile just made, and GetLastError must
// still be that call's. A call that completed at once goes straight to its result; only a pending
// one is waited for.
Waited finish(HANDLE file, OVERLAPPED& overlapped, BOOL started, Clock::time_point deadline, HANDLE stop,
              DWORD& moved) {
    moved = 0;
    if (!started) {
        const DWORD error = GetLastError();
        if (error != ERROR_IO_PENDING) {
            // The chunk is already full although the call returned false, so the count has to be
            // fetched for the caller to append it.
            if (error == ERROR_MORE_DATA) GetOverlappedResult(file, &overlapped, &moved, FALSE);
            return result_of(error);
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        // The clamp keeps a long wait below INFINITE and a past deadline at 0: 2.5 s left gives
        // 2500, 0.2 ms is rounded up to 1, and -30 ms gives 0.
        const DWORD wait_ms = deadline == Clock::time_point::max()
                                  ? INFINITE
                                  : static_cast<DWORD>(std::clamp<std::int64_t>(left.count(), 0, 0x7fffffff));
        // The lowest index wins when both are set, so a call that has completed is not thrown away
        // because of a stop. Without a stop event only the first entry is waited on.
        const HANDLE waits[2] = {overlapped.hEvent, stop};
        const DWORD woke = WaitForMultipleObjects(stop ? 2 : 1, waits, FALSE, wait_ms);
        if (woke != WAIT_OBJECT_0) {
            CancelIoEx(file, &overlapped);
            // Waits until the cancelled call has really ended. The OVERLAPPED and the read buffer
            // are on the callers' stacks, and the system may write to them until then.
            GetOverlappedResult(file, &overlapped, &moved, TRUE);
            return woke == WAIT_OBJECT_0 + 1 ? Waited::Stopped : Waited::TimedOut;
        }
    }
    if (GetOverlappedResult(file, &overlapped, &moved, FALSE)) return Waited::Done;
    return result_of(GetLastError());
}

// Reads one whole message, of at most `limit` bytes.
Waited read_message(HANDLE pipe, std::string& message, std::size_t limit, Clock::time_point deadline,
                    HANDLE stop) {
    char chunk[4096];
    while (true) {
        Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        OVERLAPPED overlapped{};
        overlapped.hEvent = event.handle;
        const BOOL started = ReadFile(pipe, chunk, sizeof chunk, nullptr, &overlapped);
        DWORD got = 0;
        const Waited waited = finish(pipe, overlapped, started, deadline, stop, got);
        // For example, a message of 10000 bytes comes as 4096 and 4096 with MoreData and then 1808
        // with Done.
        if (waited != Waited::Done && waited != Waited::MoreData) return waited;
        // Tested before the append, so the message never holds more than the limit.
        if (message.size() + got > limit) return Waited::Failed;
        message.append(chunk, got);
        if (waited == Waited::Done) return Waited::Done;
    }
}

Waited write_all(HANDLE pipe, std::string_view bytes, Clock::time_point deadline, HANDLE stop) {
    Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.handle;
    // Sent with a single call, because a second WriteFile would start a new message. The event and
    // OVERLAPPED stay valid because finish returns only once the call is over.
    const BOOL started =
        WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &overlapped);
    DWORD wrote = 0;
    const Waited waited = finish(pipe, overlapped, started, deadline, stop, wrote);
    // The rest could not be added to the same message, so a short write counts as a failure.
    if (waited == Waited::Done && wrote != bytes.size()) return Waited::Failed;
    return waited;
}

}  // namespace

ShellResult<void> make_private_folder(const fs::path& folder) {
    // A folder under the user's profile is the user's alone by its inherited rights.
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return std::unexpected(ShellError(
            shell_error::Refused{system_error_text("cannot create " + core::path_to_utf8(folder))}));
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    // Applies to a new folder and to one that was there. Links and junctions are reparse points
    // and are refused even if they lead to a folder.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return std::unexpected(ShellError(
            shell_error::Refused{core::path_to_utf8(folder) + " is not a folder private to this user"}));
    return {};
}

ShellResult<std::unique_ptr<LocalSocketServer>> LocalSocketServer::bind(const fs::path& path) {
    // The first instance is held for the server's life, so no other program can take the name.
    const std::wstring name = pipe_name(path);
    OSTREL_TRY(first, new_instance(name, true));
    // Manual reset: once set it stays set, so each later wait in finish and loop sees it too.
    Handle stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!stop.valid())
        return std::unexpected(ShellError(shell_error::Refused{system_error_text("cannot make an event")}));
    auto server = std::unique_ptr<LocalSocketServer>(new LocalSocketServer());
    server->listen_fd_ = 0;
    // Taken out of its Handle, so that the destructor there does not close what the server now
    // owns.
    server->stop_event_ = std::exchange(stop.handle, INVALID_HANDLE_VALUE);
    server->path_ = path;
    // The waiting instance travels to the serving thread through this slot.
    server->listen_handle_ = std::exchange(first.handle, INVALID_HANDLE_VALUE);
    return server;
}

LocalSocketServer::~LocalSocketServer() {
    if (thread_.joinable()) {
        SetEvent(static_cast<HANDLE>(stop_event_));
        // The thread waits on `stop_event_`, so it has to end before the event is closed.
        thread_.join();
    }
    // `listen_handle_` still holds the pipe only if serve was never called; otherwise loop has
    // taken it and left an invalid value. There is no file to remove, as a pipe's name goes with
    // its last handle.
    for (void* handle : {listen_handle_, stop_event_})
        if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(static_cast<HANDLE>(handle));
}

void LocalSocketServer::serve(Handler handler) {
    // A second call changes nothing; the first handler stays.
    if (thread_.joinable()) return;
    thread_ = std::thread([this, handler = std::move(handler)] { loop(handler); });
}

// One peer at a time: the next instance waits for its peer while one is served, and each peer has the
// exchange's time limit for its request and again for its answer.
void LocalSocketServer::loop(const Handler& handler) {
    const HANDLE stop = static_cast<HANDLE>(stop_event_);
    const std::wstring name = pipe_name(path_);
    // From here the thread owns the instance, and the empty slot keeps the destructor from closing
    // it as well.
    Handle waiting(static_cast<HANDLE>(std::exchange(listen_handle_, INVALID_HANDLE_VALUE)));
    while (waiting.valid()) {
        Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        OVERLAPPED overlapped{};
        overlapped.hEvent = event.handle;
        BOOL connected = ConnectNamedPipe(waiting.handle, &overlapped);
        // A client that opened the pipe before this call is reported as an error, though it is
        // connected and ready to be served.
        if (!connected && GetLastError() == ERROR_PIPE_CONNECTED) connected = TRUE;
        if (!connected) {
            if (GetLastError() != ERROR_IO_PENDING) return;
            // Here the stop comes first, so it wins over a peer that arrives at the same moment.
            const HANDLE waits[2] = {stop, event.handle};
            if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) {
                CancelIoEx(waiting.handle, &overlapped);
                DWORD ignored = 0;
                // The cancelled call may still write to `overlapped`, so it must finish before
                // this frame goes.
                GetOverlappedResult(waiting.handle, &overlapped, &ignored, TRUE);
                return;
            }
            DWORD ignored = 0;
            if (!GetOverlappedResult(waiting.handle, &overlapped, &ignored, FALSE)) {
                // Resets the instance so that the next round can wait on it again.
                DisconnectNamedPipe(waiting.handle);
                continue;
            }
        }
        Handle peer = std::move(waiting);
        // Made before this peer is served, so the name stays in use and a client that comes
        // meanwhile can connect and send; ConnectNamedPipe then reports it as already connected.
        // If it cannot be made, `waiting` stays empty and the loop ends after this peer.
        auto next = new_instance(name, false);
        if (next) waiting = std::move(*next);

        std::string request;
        if (read_message(peer.handle, request, kMaxLocalRequestBytes, Clock::now() + kLocalExchangeTimeout,
                         stop) == Waited::Done) {
            const std::string answer = handler(std::move(request));
            // Nothing is written for an empty answer; the disconnect below tells the client, which
            // takes a closed pipe with no bytes as an empty answer.
            if (!answer.empty())
                (void)write_all(peer.handle, answer, Clock::now() + kLocalExchangeTimeout, stop);
            // Waits until the peer has read the answer, because disconnecting discards what is
            // still unread.
            FlushFileBuffers(peer.handle);
        }
        DisconnectNamedPipe(peer.handle);
        // A stop during the exchange makes the read or write return early, and this check then
        // ends the thread.
        if (WaitForSingleObject(stop, 0) == WAIT_OBJECT_0) return;
    }
}

ShellResult<std::string> local_request(const fs::path& path, std::string_view request, std::size_t limit,
                                       std::optional<std::chrono::milliseconds> timeout) {
    // The largest time point stands for no deadline; finish turns it into an endless wait.
    const auto deadline = timeout ? Clock::now() + *timeout : Clock::time_point::max();
    const std::string shown = core::path_to_utf8(path);
    const auto out_of_time = [&] {
        return std::unexpected(ShellError(shell_error::TimedOut{"no answer from " + shown + " in time"}));
    };
    // Refused before connecting, as the server would not take a longer request anyway.
    if (request.size() > kMaxLocalRequestBytes)
        return std::unexpected(ShellError(shell_error::Refused{"the request to " + shown + " is too long"}));
    const std::wstring name = pipe_name(path);
    Handle pipe;
    while (true) {
        // The identification level lets the server learn who the client is but not act in its
        // name.
        pipe = Handle(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                                  nullptr));
        if (pipe.valid()) break;
        // Fetched at once, before another call can replace it.
        const DWORD error = GetLastError();
        // Busy: every instance is serving someone; the server opens the next one as it takes a peer.
        if (error != ERROR_PIPE_BUSY)
            return std::unexpected(
                ShellError(shell_error::Refused{system_error_text("cannot reach " + shown, error)}));
        if (Clock::now() >= deadline) return out_of_time();
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        // Waits in slices of 1 to 1000 ms: 0.3 ms left gives 1, since 0 would mean the pipe's
        // default wait, and 5 s gives 1000. The result is not needed, because another client may
        // take the free instance first and only the next CreateFileW can tell.
        WaitNamedPipeW(name.c_str(), static_cast<DWORD>(std::clamp<std::int64_t>(left.count(), 1, 1000)));
    }
    // A client's handle starts in byte mode, where reads do not stop at the end of a message and
    // read_message could not tell when the answer is whole.
    DWORD mode = PIPE_READMODE_MESSAGE;
    if (!SetNamedPipeHandleState(pipe.handle, &mode, nullptr, nullptr))
        return std::unexpected(ShellError(shell_error::Refused{system_error_text("cannot reach " + shown)}));
    // There is no stop event on this side, so only the deadline can cut the wait short.
    switch (write_all(pipe.handle, request, deadline, nullptr)) {
        case Waited::Done:
            break;
        case Waited::TimedOut:
            return out_of_time();
        default:
            return std::unexpected(
                ShellError(shell_error::Refused{system_error_text("cannot send to " + shown)}));
    }
    // The answer is one message; a server that answers nothing closes the pipe.
    std::string answer;
    switch (read_message(pipe.handle, answer, limit, deadline, nullptr)) {
        case Waited::Done:
            return answer;
        case Waited::TimedOut:
            return out_of_time();
        case Waited::Closed:
            // Closed before any byte came is an empty answer. With bytes in hand the message was
            // cut off, which is an error.
            if (answer.empty()) return answer;
            [[fallthrough]];
        default:
            return std::unexpected(
                ShellError(shell_error::Refused{system_error_text("no answer from " + shown)}));
    }
}

}  // namespace ostrel::desktop::shell
