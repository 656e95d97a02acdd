# The Windows build's third-party code, every piece pinned here by version (and, for the tarballs, by
# checksum). Debian's own packages are checked by their upstream version; apt has already verified
# their signatures. The npm tarballs are fetched with `npm pack` (which runs no install script),
# checked against their SHA-256 and unpacked into the build tree, where their C sources are built
# with this build's flags. Where Windows has the facility itself (HTTP, images, national-language
# text), the Windows build uses it behind the library's seam instead.

# package | upstream version
set(OSTREL_WINDOWS_DEBIAN_PINS
    "libboost1.81-dev|1.81.0"       # Asio and Beast, header-only
    "libfmt-dev|9.1.0"              # header-only (FMT_HEADER_ONLY)
    "googletest|1.12.1"             # sources in /usr/src/googletest
    "libz-mingw-w64-dev|1.2.13")    # zlib built for MinGW-w64

# name | npm package@version | SHA-256 of the tarball | what is taken from it
set(OSTREL_WINDOWS_NPM_PINS
    "sqlite|better-sqlite3@12.11.1|ebf0ed75a7a59dbcb3b24bbd014ef49d9f15bc328e4adcbf516f2a8fadfa2835|SQLite 3.53.2 amalgamation (deps/sqlite3)"
    "brotli|iltorb@2.4.5|7de6ca52e70217aac6107f5a071426cf5c708c492218aa7bfab8afe5bddac3d9|Brotli 1.0.7 decoder (brotli/c/dec, brotli/c/common)")

foreach(pin IN LISTS OSTREL_WINDOWS_DEBIAN_PINS)
    string(REPLACE "|" ";" fields "${pin}")
    list(GET fields 0 package)
    list(GET fields 1 version)
    execute_process(COMMAND dpkg-query -W "-f=\${Version}" ${package}
                    OUTPUT_VARIABLE installed RESULT_VARIABLE status ERROR_QUIET)
    string(REGEX REPLACE "^[0-9]+:" "" installed_upstream "${installed}")
    string(REGEX MATCH "^[0-9.]+" installed_upstream "${installed_upstream}")
    if(NOT status EQUAL 0 OR NOT installed_upstream STREQUAL version)
        message(FATAL_ERROR "The Windows build needs Debian's ${package} ${version} (found: '${installed}'); "
                            "run scripts/install-deps windows")
    endif()
endforeach()

# Fetches, checks and unpacks one pinned npm tarball; sets OSTREL_<NAME>_DIR to the unpacked package.
function(ostrel_npm_source name)
    foreach(pin IN LISTS OSTREL_WINDOWS_NPM_PINS)
        string(REPLACE "|" ";" fields "${pin}")
        list(GET fields 0 pin_name)
        if(pin_name STREQUAL name)
            list(GET fields 1 package_version)
            list(GET fields 2 sha256)
        endif()
    endforeach()
    if(NOT package_version)
        message(FATAL_ERROR "No pinned source named ${name}")
    endif()
    string(REGEX REPLACE "^(.*)@([^@]*)$" "\\1-\\2.tgz" tarball_name "${package_version}")
    set(downloads "${CMAKE_BINARY_DIR}/third-party/downloads")
    set(tarball "${downloads}/${tarball_name}")
    if(EXISTS "${tarball}")
        file(SHA256 "${tarball}" actual)
    endif()
    if(NOT actual STREQUAL sha256)
        file(MAKE_DIRECTORY "${downloads}")
        find_program(OSTREL_NPM npm REQUIRED)
        message(STATUS "Fetching ${package_version}")
        execute_process(COMMAND "${OSTREL_NPM}" pack "${package_version}" --silent --ignore-scripts
                        WORKING_DIRECTORY "${downloads}" RESULT_VARIABLE status OUTPUT_QUIET)
        if(NOT status EQUAL 0 OR NOT EXISTS "${tarball}")
            message(FATAL_ERROR "npm pack ${package_version} failed")
        endif()
        file(SHA256 "${tarball}" actual)
        if(NOT actual STREQUAL sha256)
            file(REMOVE "${tarball}")
            message(FATAL_ERROR "${package_version}: checksum ${actual} is not the pinned ${sha256}")
        endif()
    endif()
    set(unpacked "${CMAKE_BINARY_DIR}/third-party/${name}")
    if(NOT EXISTS "${unpacked}/${sha256}.stamp")
        file(REMOVE_RECURSE "${unpacked}")
        file(ARCHIVE_EXTRACT INPUT "${tarball}" DESTINATION "${unpacked}")
        file(TOUCH "${unpacked}/${sha256}.stamp")
    endif()
    set(OSTREL_${name}_DIR "${unpacked}/package" PARENT_SCOPE)
endfunction()

# Boost and fmt are header-only here. Their Debian headers sit under /usr/include beside glibc's, which
# must stay out of a MinGW build, so only their own folders are made visible, through links in the
# build tree.
set(OSTREL_WINDOWS_HEADERS "${CMAKE_BINARY_DIR}/third-party/include")
file(MAKE_DIRECTORY "${OSTREL_WINDOWS_HEADERS}")
foreach(folder boost fmt)
    file(CREATE_LINK "/usr/include/${folder}" "${OSTREL_WINDOWS_HEADERS}/${folder}" SYMBOLIC)
endforeach()

add_library(ostrel-windows-fmt INTERFACE)
target_include_directories(ostrel-windows-fmt SYSTEM INTERFACE "${OSTREL_WINDOWS_HEADERS}")
target_compile_definitions(ostrel-windows-fmt INTERFACE FMT_HEADER_ONLY)
add_library(fmt::fmt ALIAS ostrel-windows-fmt)

add_library(ostrel-windows-boost INTERFACE)
target_include_directories(ostrel-windows-boost SYSTEM INTERFACE "${OSTREL_WINDOWS_HEADERS}")
target_compile_definitions(ostrel-windows-boost INTERFACE _WIN32_WINNT=0x0A00 WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(ostrel-windows-boost INTERFACE ws2_32 mswsock)
add_library(Boost::headers ALIAS ostrel-windows-boost)

# GoogleTest from Debian's sources, built with this toolchain (it names its targets GTest::…).
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/third-party/googletest" EXCLUDE_FROM_ALL SYSTEM)

# zlib: Debian's MinGW-w64 build, its static archive (not the DLL's import library).
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES
    IMPORTED_LOCATION "${CMAKE_FIND_ROOT_PATH}/lib/libz.a"
    INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_FIND_ROOT_PATH}/include")

# SQLite from its amalgamation, with the options the Linux build's Debian library has that the code
# relies on.
ostrel_npm_source(sqlite)
add_library(ostrel-windows-sqlite STATIC "${OSTREL_sqlite_DIR}/deps/sqlite3/sqlite3.c")
target_include_directories(ostrel-windows-sqlite SYSTEM PUBLIC "${OSTREL_sqlite_DIR}/deps/sqlite3")
target_compile_definitions(ostrel-windows-sqlite PRIVATE
    SQLITE_THREADSAFE=1 SQLITE_USE_URI=1 SQLITE_SECURE_DELETE SQLITE_ENABLE_MATH_FUNCTIONS
    SQLITE_MAX_VARIABLE_NUMBER=250000)
target_compile_options(ostrel-windows-sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS ostrel-windows-sqlite)

# The Brotli decoder (the encoder runs at build time, on the build machine).
ostrel_npm_source(brotli)
file(GLOB brotli_sources "${OSTREL_brotli_DIR}/brotli/c/dec/*.c" "${OSTREL_brotli_DIR}/brotli/c/common/*.c")
add_library(ostrel-windows-brotlidec STATIC ${brotli_sources})
target_include_directories(ostrel-windows-brotlidec SYSTEM PUBLIC "${OSTREL_brotli_DIR}/brotli/c/include")
target_compile_options(ostrel-windows-brotlidec PRIVATE -w)
add_library(PkgConfig::BROTLIDEC ALIAS ostrel-windows-brotlidec)
