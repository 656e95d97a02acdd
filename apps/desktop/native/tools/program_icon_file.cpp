// Writes the program's icon file, the Windows executable's icon resource, from the drawing of its
// images: `ostrel-program-icon-file OUT.ico`. The build writes it at every build; a test compares it
// with the committed copy that the Windows build compiles in.
#include <cstdio>
#include <fstream>

#include "config/icons.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: ostrel-program-icon-file OUT.ico\n", stderr);
        return 2;
    }
    const auto bytes = ostrel::desktop::config::program_icon_file();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "ostrel-program-icon-file: %s could not be written\n", argv[1]);
        return 1;
    }
    return 0;
}
