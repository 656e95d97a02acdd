# The desktop program's logic compiled for Windows and never linked: every source outside the
# application shell, the tests, the tools and the POSIX forms of a seam. (The bridge builds whole.)
# The Windows desktop program comes later; until then this keeps its logic from taking a
# dependence on POSIX unseen: a system call belongs in a *_posix.cpp beside its *_win32.cpp, and a
# logic file that stops compiling for Windows fails the build.
file(GLOB_RECURSE ostrel_app_logic CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/apps/desktop/native/*.cpp")
list(FILTER ostrel_app_logic EXCLUDE REGEX "(_test|_fuzz|_testing|_posix)\\.cpp$")
list(FILTER ostrel_app_logic EXCLUDE REGEX "/(shell|testing|tools)/|/program/(test_)?main\\.cpp$")
add_library(ostrel-windows-logic-check OBJECT ${ostrel_app_logic})
target_include_directories(ostrel-windows-logic-check PRIVATE
    "${PROJECT_SOURCE_DIR}/apps" "${PROJECT_SOURCE_DIR}/apps/desktop/native")
target_link_libraries(ostrel-windows-logic-check PRIVATE
    ostrel-platform-windows ostrel-platform-sim ostrel-share ostrel-storage ostrel-engine ostrel-core
    fmt::fmt Boost::headers SQLite::SQLite3 PkgConfig::BROTLIDEC)
# As the shell's library gives everyone that uses it; unoptimised, since nothing here ever runs.
target_compile_options(ostrel-windows-logic-check PRIVATE -include utility -O0)
target_compile_definitions(ostrel-windows-logic-check PRIVATE
    OSTREL_COMPANION_BUILD_TREE="${PROJECT_SOURCE_DIR}/apps/desktop")
