/*
 * Runs the file operations against real files in a temporary folder, so that the refusals come
 * from an actual file system. Most tests lay out files through Drives, pass Windows paths to the
 * operations, then compare the error's debug text and often a listing of all files with their
 * bytes. A wrapper stages a file appearing between check and copy, and a folder on a second file
 * system provokes a refused move. The last tests cover the error codes and the new-file rule of
 * the local file system itself. Tests that need something the machine lacks skip themselves.
 */
#include "ostrel-platform-windows/file_operations.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "ostrel-core/support/utf8_path.hpp"
#include "ostrel-engine/testing/builders.hpp"
#include "ostrel-platform-windows/win/local_file_system.hpp"

namespace ostrel::platform {
namespace {

namespace fo = core::file_operation;
namespace fs = std::filesystem;
using engine::testing::TempFolder;

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string, so a match with non-empty text also proves that the file is there.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Success and failure both become text, so one comparison covers the outcome, the kind of error
// and its fields.
std::string answer(const engine::PlatformResult<void>& result) {
    return result ? "ok" : result.error().debug();
}

// Windows paths on drive C: live in a temporary folder: C:\a is <drives>/c/a.
struct Drives {
    // Must stay declared before files, which is initialised from this folder's path.
    TempFolder folder;
    win::LocalFileSystem files{folder.path()};

    fs::path native(std::string_view windows_path) const {
        // The native path is UTF-8 text. Building an fs::path from it directly would read it in
        // the system code page on Windows and break names such as 한글 이름.txt.
        return core::path_from_utf8(files.native_path(windows_path));
    }
    void put(std::string_view windows_path, const std::string& bytes) const {
        const fs::path path = native(windows_path);
        // Missing parent folders are made here, so a test needs folder_at only for folders that
        // start empty.
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the operation under test starts.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void folder_at(std::string_view windows_path) const { fs::create_directories(native(windows_path)); }
    // Every file under the drives with its bytes, to show that nothing changed.
    std::vector<std::string> listing() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
            if (entry.is_regular_file()) {
                // Names are taken relative to the temporary folder, whose own path differs between
                // runs.
                std::string name = core::path_to_utf8(fs::relative(entry.path(), folder.path()));
                // Windows gives backslashes here; with slashes the same expected text fits every
                // platform.
                std::replace(name.begin(), name.end(), '\\', '/');
                out.push_back(name + "=" + read(entry.path()));
            }
        // Directory iteration has no fixed order, so the entries are sorted before they are
        // compared.
        std::sort(out.begin(), out.end());
        return out;
    }
};

// The real file system, with a file put at the destination just before a copy or move reaches it.
class RacingFiles final : public win::FileSystem {
public:
    explicit RacingFiles(const win::FileSystem& real) : real_(real) {}
    std::string native_path(std::string_view path) const override { return real_.native_path(path); }
    bool metadata_readable(const std::string& path) const override { return real_.metadata_readable(path); }
    std::optional<win::FileInfo> metadata(const std::string& path) const override {
        return real_.metadata(path);
    }
    std::expected<void, win::Win32Error> copy_file(const std::string& from,
                                                   const std::string& to) const override {
        // By the time this call is reached, run_file_operation has finished its own checks, so the
        // file appears too late for them to see. The stream is closed again before the real copy
        // starts.
        std::ofstream(core::path_from_utf8(to)) << "theirs";
        return real_.copy_file(from, to);
    }
    std::expected<void, win::Win32Error> move_file(const std::string& from,
                                                   const std::string& to) const override {
        std::ofstream(core::path_from_utf8(to)) << "theirs";
        return real_.move_file(from, to);
    }
    std::expected<std::unique_ptr<win::FileWriter>, win::Win32Error> create_new_file(
        const std::string& path) const override {
        return real_.create_new_file(path);
    }
    std::expected<void, win::Win32Error> delete_file(const std::string& path) const override {
        return real_.delete_file(path);
    }

private:
    // Not owned: the wrapped file system must outlive this object.
    const win::FileSystem& real_;
};

TEST(FileOperations, CopyMoveAndRenameOnTheRealFileSystem) {
    Drives d;
    d.put("C:\\In\\a.txt", "alpha");
    d.put("C:\\In\\b.txt", "beta");
    d.folder_at("C:\\Out");
    EXPECT_EQ(answer(run_file_operation(d.files, fo::Copy{"C:\\In\\a.txt", "C:\\Out"})), "ok");
    // The trailing backslash on the folder must not change the joined destination.
    EXPECT_EQ(answer(run_file_operation(d.files, fo::Move{"C:\\In\\b.txt", "C:\\Out\\"})), "ok");
    // Renames the copy made two steps earlier, so the order of these calls matters.
    EXPECT_EQ(answer(run_file_operation(d.files, fo::Rename{"C:\\Out\\a.txt", "한글 이름.txt"})), "ok");
    // The copied a.txt stays in In and the moved b.txt is gone from there. The Korean name comes
    // last because strings compare byte by byte as unsigned values, and its UTF-8 bytes are above
    // those of b.
    EXPECT_THAT(d.listing(),
                ::testing::ElementsAre("c/In/a.txt=alpha", "c/Out/b.txt=beta", "c/Out/한글 이름.txt=alpha"));
}

TEST(FileOperations, AnExistingDestinationIsNeverOverwritten) {
    Drives d;
    d.put("C:\\In\\a.txt", "new");
    d.put("C:\\Out\\a.txt", "kept");
    d.put("C:\\In\\b.txt", "other");
    // Taken after the set-up and compared at the end, so a changed, lost or extra file among the
    // three would show.
    const auto before = d.listing();
    const std::string exists = R"(DestinationExists { name: "a.txt" })";
    EXPECT_EQ(answer(run_file_operation(d.files, fo::Copy{"C:\\In\\a.txt", "C:\\Out"})), exists);
    EXPECT_EQ(answer(run_file_operation(d.files, fo::Move{"C:\\In\\a.txt", "C:\\Out"})), exists);
    // This rename collides inside In, with the a.txt that holds "new", not with the one in Out.
    EXPECT_EQ(answer(run_file_operation(d.files, fo::Rename{"C:\\In\\b.txt", "a.txt"})), exists);
    EXPECT_EQ(d.listing(), before);
}

TEST(FileOperations, AFileThatAppearsAfterTheCheckIsNotOverwrittenEither) {
    Drives d;
    const RacingFiles racing(d.files);
    d.put("C:\\In\\a.txt", "mine");
    d.folder_at("C:\\Out");
    for (const core::FileOperation& operation : std::vector<core::FileOperation>{
             fo::Copy{"C:\\In\\a.txt", "C:\\Out"}, fo::Move{"C:\\In\\a.txt", "C:\\Out"}}) {
        // The round before left "theirs" here; removing it gives each round a free destination. In
        // the first round nothing is there, which fs::remove accepts without an error.
        fs::remove(d.native("C:\\Out\\a.txt"));
        EXPECT_EQ(answer(run_file_operation(racing, operation)), R"(DestinationExists { name: "a.txt" })");
        EXPECT_EQ(read(d.native("C:\\Out\\a.txt")), "theirs");
        // Holds for the move too: a refused move must leave its source in place.
        EXPECT_EQ(read(d.native("C:\\In\\a.txt")), "mine");
    }
}

TEST(FileOperations, TheSourceItselfAsDestinationChangesNothing) {
    Drives d;
    d.put("C:\\In\\a.txt", "alpha");
    const auto before = d.listing();
    // The move spells its folder with forward slashes, a dot and a trailing slash, and the result
    // must still count as the source.
    for (const core::FileOperation& operation : std::vector<core::FileOperation>{
             fo::Copy{"C:\\In\\a.txt", "C:\\In"},
             fo::Move{"C:\\In\\a.txt", "C:/In/./"},
             fo::Rename{"C:\\In\\a.txt", "a.txt"},
         }) {
        EXPECT_EQ(answer(run_file_operation(d.files, operation)), "ok");
        // A span over one operation makes a batch of one. The file is on disk at its own
        // destination, so "ok" shows that the batch skips this case before its disk check.
        EXPECT_EQ(answer(run_batch_file_operation(d.files, std::span(&operation, 1))), "ok");
    }
    EXPECT_EQ(d.listing(), before);
}

TEST(FileOperations, SourcesThatAreNotFilesAndFoldersThatAreNotFoldersAreNotFound) {
    Drives d;
    d.put("C:\\In\\a.txt", "alpha");
    d.folder_at("C:\\In\\Sub");
    struct Case {
        core::FileOperation operation;
        std::string answer;
    };
    // The first three are refused for their source: a folder twice, then a missing file. The
    // fourth passes that check, as a.txt is a file, and fails because the same path is then used
    // as the target folder. The fifth names a target folder that does not exist.
    const Case cases[] = {
        {fo::Copy{"C:\\In\\Sub", "C:\\In"}, R"(PathNotFound { path: "C:\\In\\Sub" })"},
        {fo::Rename{"C:\\In\\Sub", "Other"}, R"(PathNotFound { path: "C:\\In\\Sub" })"},
        {fo::Move{"C:\\In\\gone.txt", "C:\\In\\Sub"}, R"(PathNotFound { path: "C:\\In\\gone.txt" })"},
        {fo::Copy{"C:\\In\\a.txt", "C:\\In\\a.txt"}, R"(PathNotFound { path: "C:\\In\\a.txt" })"},
        {fo::Move{"C:\\In\\a.txt", "C:\\Nowhere"}, R"(PathNotFound { path: "C:\\Nowhere" })"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(answer(run_file_operation(d.files, c.operation)), c.answer);
        // Both entry points must give the same answer, since a batch check that disagreed with the
        // run would let through operations that fail later.
        EXPECT_EQ(answer(run_batch_file_operation(d.files, std::span(&c.operation, 1))), c.answer);
    }
}

// A folder on another file system than the temporary folder's, made for one test and removed after it;
// none where the machine has no second one. Off Windows that is /dev/shm; under Wine, the same folder
// through its drive for this machine's root (the Wine prefix, where the temporary folder is, sits on
// another file system than shared memory always does).
class FolderElsewhere {
public:
    // Each unmet condition leaves path_ empty rather than failing, and the test then skips itself.
    explicit FolderElsewhere(const fs::path& beside) {
#ifdef _WIN32
        const fs::path shm = "Z:\\dev\\shm";
        std::error_code ec;
        const fs::path root = beside.root_name();
        // With the temporary folder on Z: as well, a second file system is not assured. The
        // error_code overload keeps a missing drive from throwing.
        if (root == "Z:" || root == "z:" || !fs::is_directory(shm, ec)) return;
        const fs::path made = shm / ("ostrel-files-" + std::to_string(std::random_device{}()));
        // create_directory returns false when the folder is already there, so path_ is set only
        // for a folder made here and the destructor cannot remove someone else's.
        if (fs::create_directory(made, ec)) path_ = made;
#else
        // The struct keyword is needed because stat is also the name of a function.
        struct stat shm {
        }, tmp{};
        // Equal device numbers mean one file system, where a move would simply succeed and the
        // test would prove nothing.
        if (::stat("/dev/shm", &shm) != 0 || ::stat(beside.c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
            return;
        // mkdtemp replaces the six X characters in place, so it needs a writable string, which
        // afterwards holds the real folder name.
        std::string pattern = "/dev/shm/ostrel-files-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
#endif
    }
    // A copy would have both destructors remove the same folder.
    FolderElsewhere(const FolderElsewhere&) = delete;
    FolderElsewhere& operator=(const FolderElsewhere&) = delete;
    ~FolderElsewhere() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        if (path_) fs::remove_all(*path_, ec);
    }
    const std::optional<fs::path>& path() const { return path_; }

private:
    std::optional<fs::path> path_;
};

TEST(FileOperations, AMoveToAnotherFileSystemIsRefusedAsWindowsRefusesIt) {
    Drives d;
    const FolderElsewhere elsewhere(d.folder.path());
    if (!elsewhere.path())
        GTEST_SKIP() << "no second file system (shared memory) beside the temporary folder";
    const fs::path& other = *elsewhere.path();
    std::ofstream(other / "a.txt") << "alpha";
    d.folder_at("C:\\Out");
    // Real paths on both sides: the drives folder would take a drive path elsewhere as its own.
    const win::LocalFileSystem files;
    const std::string source = core::path_to_utf8(other / "a.txt");
    const std::string out = core::path_to_utf8(d.native("C:\\Out"));
    const auto moved = run_file_operation(files, fo::Move{source, out});
    // Code 17 has no case of its own in map_file_error, so it takes the default branch and shows
    // up as a number in the detail.
    EXPECT_EQ(answer(moved), R"(Unexpected { operation: "파일 옮기기", detail: "win32 error 17" })");
    // The refused move must leave the source whole and nothing in Out, which also keeps the
    // destination free for the copy below.
    EXPECT_EQ(read(other / "a.txt"), "alpha");
    EXPECT_FALSE(fs::exists(d.native("C:\\Out\\a.txt")));
    // A copy across file systems is an ordinary copy.
    EXPECT_EQ(answer(run_file_operation(files, fo::Copy{source, out})), "ok");
    EXPECT_EQ(read(d.native("C:\\Out\\a.txt")), "alpha");
}

TEST(FileOperations, AFolderThatRefusesNewFilesIsPermissionDenied) {
    // sysfs refuses new files to everyone, the administrator included; Wine shows it on its drive for
    // this machine's root.
#ifdef _WIN32
    const std::string sys = "Z:\\sys";
#else
    const std::string sys = "/sys";
#endif
    const auto info = win::LocalFileSystem().metadata(sys);
    if (!info || !info->directory) GTEST_SKIP() << "no sysfs folder";
    Drives d;
    d.put("C:\\In\\a.txt", "alpha");
    const std::string source = core::path_to_utf8(d.native("C:\\In\\a.txt"));
    // The target is an existing folder, so the checks before the copy pass and the refusal comes
    // from the copy call itself. Real paths are used because this file system has no drives
    // folder.
    EXPECT_EQ(answer(run_file_operation(win::LocalFileSystem(), fo::Copy{source, sys})),
              R"(PermissionDenied { operation: "파일 복사" })");
}

TEST(FileOperations, ABatchIsCheckedWholeBeforeAnythingChanges) {
    Drives d;
    d.put("C:\\In\\a.txt", "alpha");
    d.put("C:\\In\\b.txt", "beta");
    d.put("C:\\In\\c.txt", "gamma");
    d.put("C:\\Out\\c.txt", "kept");
    const auto before = d.listing();
    struct Case {
        std::vector<core::FileOperation> batch;
        std::string answer;
    };
    // An empty batch passes because the loop has nothing to refuse. In the ÉTÉ case the first
    // rename takes the lower-cased name, the copy takes another path, and the last rename meets
    // the first key; the error keeps the later operation's spelling. The final case shows that a
    // good first operation does not hide a missing source in the second.
    const Case cases[] = {
        {{}, "ok"},
        {{fo::Rename{"C:\\In\\a.txt", "x.txt"}, fo::Copy{"C:\\In\\b.txt", "C:\\Out"}}, "ok"},
        // Two new names that differ only in letter case collide, also beyond ASCII.
        {{fo::Rename{"C:\\In\\a.txt", "Report"}, fo::Rename{"C:\\In\\b.txt", "report"}},
         R"(DestinationExists { name: "report" })"},
        {{fo::Rename{"C:\\In\\a.txt", "ÉTÉ.txt"}, fo::Copy{"C:\\In\\b.txt", "C:\\Out"},
          fo::Rename{"C:\\In\\b.txt", "été.txt"}},
         R"(DestinationExists { name: "été.txt" })"},
        // A destination already on disk, after an operation that would have run first.
        {{fo::Copy{"C:\\In\\a.txt", "C:\\Out"}, fo::Copy{"C:\\In\\c.txt", "C:\\Out"}},
         R"(DestinationExists { name: "c.txt" })"},
        {{fo::Rename{"C:\\In\\a.txt", "b.txt"}}, R"(DestinationExists { name: "b.txt" })"},
        {{fo::Copy{"C:\\In\\a.txt", "C:\\Out"}, fo::Move{"C:\\In\\gone.txt", "C:\\Out"}},
         R"(PathNotFound { path: "C:\\In\\gone.txt" })"},
    };
    for (const Case& c : cases) EXPECT_EQ(answer(run_batch_file_operation(d.files, c.batch)), c.answer);
    // Compared after all the batches, so the ones answered with "ok" are shown to have changed
    // nothing either.
    EXPECT_EQ(d.listing(), before);
}

TEST(FileOperations, WindowsErrorsOfACopyOrMoveMapToPlatformErrors) {
    struct Case {
        win::Win32Error code;
        std::string answer;
    };
    // Both existing-file codes carry the destination's name, the missing-path codes an empty path,
    // and the others the operation text. Codes 17 and 112 stand for those without a case, which
    // keep their number in the detail.
    const Case cases[] = {
        {80, R"(DestinationExists { name: "a.txt" })"},
        {183, R"(DestinationExists { name: "a.txt" })"},
        {2, R"(PathNotFound { path: "" })"},
        {3, R"(PathNotFound { path: "" })"},
        {161, R"(PathNotFound { path: "" })"},
        {5, R"(PermissionDenied { operation: "파일 복사" })"},
        {1223, R"(PermissionDenied { operation: "파일 복사" })"},
        {50, R"(NotSupported { operation: "파일 복사" })"},
        {17, R"(Unexpected { operation: "파일 복사", detail: "win32 error 17" })"},
        {112, R"(Unexpected { operation: "파일 복사", detail: "win32 error 112" })"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map_file_error(c.code, "C:\\Out\\a.txt", "파일 복사").debug(), c.answer) << c.code;
    // A drive root has no file name, so the name falls back to empty text.
    EXPECT_EQ(map_file_error(80, "C:\\", "파일 복사").debug(), R"(DestinationExists { name: "" })");
}

#ifndef _WIN32
TEST(LocalFileSystem, ErrnoBecomesTheWin32CodeWindowsGives) {
    struct Case {
        int error;
        win::Win32Error code;
    };
    // Several errno values share a code: EACCES, EPERM, EROFS and EISDIR all become 5, which
    // map_file_error reports as PermissionDenied. The last row keeps its errno with the
    // application bit set, so it cannot be taken for a Win32 code; on Linux ENOMEDIUM is 123,
    // which in Win32 means an invalid name.
    const Case cases[] = {
        {0, 0},
        {ENOENT, 2},
        {ENOTDIR, 3},
        {EACCES, 5},
        {EPERM, 5},
        {EROFS, 5},
        {EISDIR, 5},
        {EXDEV, 17},
        {EBUSY, 32},
        {ENOTSUP, 50},
        {EEXIST, 80},
        {EINVAL, 87},
        {ENOSPC, 112},
        {EDQUOT, 112},
        {ENOTEMPTY, 145},
        {ENAMETOOLONG, 206},
        {EIO, 1117},
        {ELOOP, 1921},
        {ENOMEDIUM, win::kApplicationErrorBit | ENOMEDIUM},
    };
    for (const Case& c : cases) EXPECT_EQ(win::win32_error_from_errno(c.error), c.code) << c.error;
}
#endif

TEST(LocalFileSystem, ANewFileIsCreatedOnlyWhereNothingIs) {
    TempFolder folder;
    const win::LocalFileSystem files;
    const std::string path = core::path_to_utf8(folder.path() / "new.bin");
    auto writer = files.create_new_file(path);
    ASSERT_TRUE(writer);
    ASSERT_TRUE((*writer)->write(std::vector<std::uint8_t>{'o', 'k'}));
    // The writer is finished before the file is read back, so the comparison does not depend on
    // bytes still held by the writer.
    ASSERT_TRUE((*writer)->finish());
    EXPECT_EQ(read(core::path_from_utf8(path)), "ok");
    EXPECT_EQ(files.create_new_file(path).error(), win::kErrorFileExists);
    // The refused second creation must not have emptied the file.
    EXPECT_EQ(read(core::path_from_utf8(path)), "ok");
    EXPECT_TRUE(files.delete_file(path));
    // Deleting again proves that the first call removed the file, and that a missing file is an
    // error rather than a silent success.
    EXPECT_EQ(files.delete_file(path).error(), win::kErrorFileNotFound);
}

}  // namespace
}  // namespace ostrel::platform
