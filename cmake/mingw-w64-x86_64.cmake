# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (GCC with POSIX threads, so std::thread and
# std::mutex are there). Everything links statically, so an .exe runs without DLLs copied beside it;
# ctest runs the test programs under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(OSTREL_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${OSTREL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OSTREL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${OSTREL_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW-w64 tree only; programs that run during the build are the
# host's.
set(CMAKE_FIND_ROOT_PATH /usr/${OSTREL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(OSTREL_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT OSTREL_WINE64)
    find_program(OSTREL_WINE64 wine64)
endif()
if(OSTREL_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${OSTREL_WINE64}")
endif()
