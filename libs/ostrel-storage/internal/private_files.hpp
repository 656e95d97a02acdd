#pragma once
// The library's folder and file made private to their owner, in each system's way
// (private_files_posix.cpp, private_files_win32.cpp).
#include <filesystem>
#include <system_error>

namespace ostrel::storage {

// Makes the folder (its parent exists). Elsewhere than on Windows it is made with mode 0700; on
// Windows it inherits the per-user folder's access list. One that exists already is left as it is.
std::error_code create_private_folder(const std::filesystem::path& folder);

// Makes an empty file where none is, private to its owner, before SQLite opens it: SQLite creates a
// missing file world-readable and gives its -wal and -shm files the database file's permissions, so a
// file made first with 0600 keeps all three private. On Windows the file inherits the folder's access
// list and nothing is made here. Any failure (the file exists, the folder is missing) is left for
// SQLite's open to report.
void create_private_file(const std::filesystem::path& path);

}  // namespace ostrel::storage
