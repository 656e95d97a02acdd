#pragma once
#include <string_view>

namespace ostrel::core {

// A file name without its folder that Windows accepts: 1 to 255 characters; none of \ / : * ? " < > |;
// not "." or ".."; no control character; not ending with a space or a dot; and not a reserved device
// name (CON, PRN, AUX, NUL, COM1-9, LPT1-9 in any ASCII case) before its first dot.
bool is_valid_file_name(std::string_view name);

}  // namespace ostrel::core
