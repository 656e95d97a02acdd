#pragma once
#include <string_view>

namespace ostrel::core {

// An absolute path on a drive of this PC, as Windows writes it: a drive letter, a colon and a
// separator (\ or /) first; 4 to 4096 bytes; no other colon, no control character, none of " * < > ? |;
// no part that is exactly ".." or ends with a dot or a space. Checked as text, on every system.
bool is_local_path(std::string_view path);

// A local path whose last four bytes are ".pdf" in any ASCII case.
bool is_local_pdf_path(std::string_view path);

}  // namespace ostrel::core
