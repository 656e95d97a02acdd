/*
 * Writes a small text file in one step or deletes one, and turns a failed step into a sentence
 * with the path in it. The text goes to a sibling file first and takes its real name by a rename.
 * When either step fails the sibling is deleted, and the failure returned is that of the step, not
 * of this clean-up.
 */
#include "bridge/host_registration.hpp"

#include <fstream>
#include <system_error>

#include "ostrel-core/support/utf8_path.hpp"

namespace ostrel::bridge::host_files {
namespace {

namespace fs = std::filesystem;

std::unexpected<std::string> failure(std::string_view what, const fs::path& file,
                                     const std::error_code& error) {
    return std::unexpected(std::string(what) + " " + core::path_to_utf8(file) + ": " + error.message());
}

}  // namespace

std::expected<void, std::string> replace_file(const fs::path& file, std::string_view text) {
    fs::path sibling = file;
    sibling += ".new";
    {
        std::ofstream out(sibling, std::ios::binary | std::ios::trunc);
        if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes what the stream still holds, so a full disk may show only here; the
        // check has to follow it.
        if (out) out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(sibling, ignored);
            return failure("cannot write", sibling, std::make_error_code(std::errc::io_error));
        }
    }
    std::error_code error;
    fs::rename(sibling, file, error);
    if (error) {
        std::error_code ignored;
        fs::remove(sibling, ignored);
        return failure("cannot replace", file, error);
    }
    return {};
}

std::expected<void, std::string> remove_file(const fs::path& file) {
    std::error_code error;
    fs::remove(file, error);
    if (error) return failure("cannot remove", file, error);
    return {};
}

}  // namespace ostrel::bridge::host_files
