#include "ostrel-engine/platform_ops.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/local_path.hpp"

namespace ostrel::engine {
namespace {

constexpr std::array<char, 5> kPdfSignature = {'%', 'P', 'D', 'F', '-'};

// Closes the descriptor on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

PlatformResult<bool> PlatformOps::is_app_available(const core::AppRef& app) const {
    auto resolved = resolve_app(app);
    if (resolved) return true;
    if (resolved.error().is<platform_error::AppNotFound>()) return false;
    return std::unexpected(std::move(resolved).error());
}

PlatformResult<std::string> PlatformOps::check_document(std::string_view path) const {
    if (!core::is_local_pdf_path(path))
        return std::unexpected(PlatformError{platform_error::InvalidDocument{}});
    auto file =
        resolve_local_path(core::LocalPath{.path = std::string(path), .kind = core::LocalPathKind::File});
    if (!file) return std::unexpected(std::move(file).error());
    OSTREL_TRY_VOID(check_pdf_file(*file));
    return std::string(path);
}

PlatformResult<ResolvedApp> resolve_app_binding(const AppLookup& lookup, const core::AppRef& app,
                                                const std::function<bool(const AppTarget&)>& target_exists) {
    const auto not_found = [&] {
        return std::unexpected(PlatformError{platform_error::AppNotFound{app.display_name}});
    };
    std::optional<ResolvedApp> binding = lookup ? lookup(app.binding_id) : std::nullopt;
    if (!binding) return not_found();
    if (!target_exists(binding->target)) return not_found();
    return *std::move(binding);
}

PlatformResult<bool> app_has_window(const PlatformOps& platform, const core::AppRef& app) {
    OSTREL_TRY(resolved, platform.resolve_app(app));
    OSTREL_TRY(window, platform.find_window(resolved));
    return window.has_value();
}

PlatformResult<void> check_pdf_file(const std::string& file_system_path) {
    const auto invalid = [] { return std::unexpected(PlatformError{platform_error::InvalidDocument{}}); };
    // No final symbolic link is followed, and a named pipe or device never blocks the open.
    FileDescriptor fd(::open(file_system_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return invalid();
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return invalid();
    std::array<char, kPdfSignature.size()> head{};
    std::size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(fd.get(), head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return invalid();
        got += static_cast<std::size_t>(n);
    }
    if (head != kPdfSignature) return invalid();
    return {};
}

}  // namespace ostrel::engine
