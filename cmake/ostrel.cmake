# One library per folder under libs/ (or apps/): every .cpp is a source, except *_test.cpp (tests,
# gathered into one GoogleTest program per library) and *_fuzz.cpp (fuzz targets, built and run for a
# short bounded time only with OSTREL_FUZZ). Headers, sources and tests of a module sit side by side.
# EXCLUDE names subfolders whose sources belong to another target (a program's main, a library of its
# own). INCLUDE_ROOT is the folder includes are written from, relative to the library's folder (`..`
# unless the library sits inside another one). Headers the library uses only inside itself sit in its
# internal/ folder, included as "internal/x.hpp" by its own sources and tests only.
# A library under libs/ or apps/bridge gives the targets that link it its own public headers and no
# others (ostrel_public_headers); the desktop program's libraries share their folder's root.
# The fixtures' folders and the programs under test reach the tests through "test_paths.hpp", a header
# of the build's own, and not through compile definitions: a definition naming the checkout differs in
# every clone and would keep ccache from sharing any test compilation between them. Only the tests that
# read fixtures or start programs include it.
set(OSTREL_TEST_PATHS_DIR "${CMAKE_BINARY_DIR}/test-paths")
function(ostrel_test_path_program macro target)
    set_property(GLOBAL APPEND_STRING PROPERTY OSTREL_TEST_PATHS
        "#define ${macro} \"$<$<TARGET_EXISTS:${target}>:$<TARGET_FILE:${target}>>\"\n")
endfunction()
# Writes the header once every target is known (called at the end of the top CMakeLists.txt).
function(ostrel_write_test_paths)
    get_property(programs GLOBAL PROPERTY OSTREL_TEST_PATHS)
    file(GENERATE OUTPUT "${OSTREL_TEST_PATHS_DIR}/test_paths.hpp" CONTENT
"// Where the tests of this build find their fixtures and the programs they start.
#pragma once

#define OSTREL_TESTDATA_DIR \"${OSTREL_TESTDATA_DIR}\"
#define OSTREL_SHARED_DIR \"${OSTREL_SHARED_DIR}\"
#define OSTREL_BINARY_DIR \"${CMAKE_BINARY_DIR}\"
#define OSTREL_COMMAND_TESTS_DIR \"${PROJECT_SOURCE_DIR}/apps/desktop/native/commands\"
#define OSTREL_PAGES_DIST \"${OSTREL_PAGES_DIST}\"
${programs}")
endfunction()
ostrel_test_path_program(OSTREL_BRIDGE_PROGRAM ostrel-bridge)
ostrel_test_path_program(OSTREL_DESKTOP_PROGRAM ostrel-desktop)
ostrel_test_path_program(OSTREL_DESKTOP_TEST_PROGRAM ostrel-desktop-test)
ostrel_test_path_program(OSTREL_INSTANCE_PROBE ostrel-shell-instance-probe)

# The walls between libraries. A library's public include directory is a folder of the build tree of its
# own, include/<library>, holding a link to each of its public headers under the name they are
# included by: every header of its folder but those of internal/ and of a subfolder that is a target of
# its own (a CMakeLists.txt of its own; that target links its headers itself). A target reaches only
# the headers of the libraries it links, and no library's internal/ headers but its own, through its
# private include directory. The links point into the checkout, so an edit of a header is seen at once
# and the compiler's messages name the links; they are made again at each configure, and a header
# added or removed makes the build configure again. FOLDER gives the headers' folder when it is not the
# current one (a helper library in a subfolder).
function(ostrel_public_headers name root)
    cmake_parse_arguments(ARG "" "FOLDER" "" ${ARGN})
    set(folder "${CMAKE_CURRENT_SOURCE_DIR}")
    if(ARG_FOLDER)
        set(folder "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER}")
    endif()
    cmake_path(ABSOLUTE_PATH root NORMALIZE)
    cmake_path(ABSOLUTE_PATH folder NORMALIZE)
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY "${root}" OUTPUT_VARIABLE prefix)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${folder}" "${folder}/*.hpp")
    file(GLOB_RECURSE targets CONFIGURE_DEPENDS RELATIVE "${folder}" "${folder}/*/CMakeLists.txt")
    list(FILTER headers EXCLUDE REGEX "^internal/")
    foreach(target IN LISTS targets)
        cmake_path(GET target PARENT_PATH subfolder)
        list(FILTER headers EXCLUDE REGEX "^${subfolder}/")
    endforeach()
    set(include_dir "${CMAKE_BINARY_DIR}/include/${name}")
    file(REMOVE_RECURSE "${include_dir}")
    foreach(header IN LISTS headers)
        set(link "${include_dir}/${prefix}/${header}")
        cmake_path(GET link PARENT_PATH link_dir)
        file(MAKE_DIRECTORY "${link_dir}")
        file(CREATE_LINK "${folder}/${header}" "${link}" SYMBOLIC)
    endforeach()
    file(MAKE_DIRECTORY "${include_dir}")
    get_target_property(type ${name} TYPE)
    if(type STREQUAL "EXECUTABLE")
        target_include_directories(${name} PRIVATE "${include_dir}")
    else()
        target_include_directories(${name} PUBLIC "${include_dir}")
    endif()
endfunction()

# The wall around a library's internal/ folder is a test of the build: a target that links the library
# and includes one of its internal headers by the library's name must fail to compile, for want of the
# header. The probe is built only by the test (once the build is done, as ctest runs after it), one
# probe at a time, as two builds must not run in one build tree at once; it passes only on the
# compiler's "not found" for that header, so a probe failing for another reason fails the test.
function(ostrel_internal_wall_test name root)
    file(GLOB internal_headers RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}/internal" "${CMAKE_CURRENT_SOURCE_DIR}/internal/*.hpp")
    if(NOT internal_headers)
        return()
    endif()
    list(GET internal_headers 0 header)
    cmake_path(ABSOLUTE_PATH root NORMALIZE)
    cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY "${root}" OUTPUT_VARIABLE prefix)
    set(included "${prefix}/internal/${header}")
    set(probe "${CMAKE_BINARY_DIR}/include-walls/${name}.cpp")
    file(CONFIGURE OUTPUT "${probe}" CONTENT "#include \"${included}\"\n")
    add_library(${name}-wall-probe OBJECT EXCLUDE_FROM_ALL "${probe}")
    target_link_libraries(${name}-wall-probe PRIVATE ${name})
    add_test(NAME ${name}.internal_is_private
             COMMAND "${CMAKE_COMMAND}" --build "${CMAKE_BINARY_DIR}" --target ${name}-wall-probe)
    string(REPLACE "." "\\." pattern "${included}")
    set_tests_properties(${name}.internal_is_private PROPERTIES
        PASS_REGULAR_EXPRESSION "${pattern}(: No such file or directory|' file not found)"
        LABELS "walls" RESOURCE_LOCK ostrel-build-tree)
endfunction()

function(ostrel_library name)
    cmake_parse_arguments(ARG "" "LABEL;INCLUDE_ROOT" "DEPS;TEST_DEPS;EXCLUDE;POSIX_TESTS" ${ARGN})
    if(NOT ARG_INCLUDE_ROOT)
        set(ARG_INCLUDE_ROOT "..")
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    foreach(folder IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
    endforeach()
    # A system's own forms of a seam sit in files named for it: *_win32.cpp for Windows, *_posix.cpp for
    # the others.
    # POSIX_TESTS names test files written against a POSIX machine (its libraries, its file systems)
    # that the Windows build leaves out.
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
        foreach(file IN LISTS ARG_POSIX_TESTS)
            list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
        endforeach()
    else()
        list(FILTER sources EXCLUDE REGEX "_win32\\.cpp$")
    endif()
    set(tests ${sources})
    set(fuzzers ${sources})
    list(FILTER sources EXCLUDE REGEX "(_test|_fuzz|_testing)\\.cpp$")
    list(FILTER tests INCLUDE REGEX "(_test|_testing)\\.cpp$")
    list(FILTER fuzzers INCLUDE REGEX "_fuzz\\.cpp$")

    add_library(${name} STATIC ${sources})
    if(OSTREL_SHARED_INCLUDE_ROOT)
        target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_INCLUDE_ROOT}")
    else()
        ostrel_public_headers(${name} "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_INCLUDE_ROOT}")
    endif()
    set(private_includes "")
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/internal")
        set(private_includes "${CMAKE_CURRENT_SOURCE_DIR}")
        target_include_directories(${name} PRIVATE ${private_includes})
    endif()
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(private_includes AND NOT OSTREL_SHARED_INCLUDE_ROOT)
        ostrel_internal_wall_test(${name} "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_INCLUDE_ROOT}")
    endif()
    set_property(GLOBAL APPEND PROPERTY OSTREL_LIBRARIES ${name})
    # The fuzzer learns where an input leads from coverage of the code it reaches, which is the
    # library's: its sources are instrumented, the fuzz target links the fuzzer's runtime.
    if(OSTREL_FUZZ)
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    endif()

    # A folder may build its libraries without their tests (OSTREL_LIBRARY_TESTS OFF).
    if(tests AND NOT (DEFINED OSTREL_LIBRARY_TESTS AND NOT OSTREL_LIBRARY_TESTS))
        add_executable(${name}-tests ${tests})
        target_link_libraries(${name}-tests PRIVATE ${name} ${ARG_TEST_DEPS} GTest::gmock GTest::gtest_main)
        if(private_includes)
            target_include_directories(${name}-tests PRIVATE ${private_includes})
        endif()
        target_include_directories(${name}-tests PRIVATE "${OSTREL_TEST_PATHS_DIR}")
        if(NOT ARG_LABEL)
            string(REPLACE "ostrel-" "" ARG_LABEL "${name}")
        endif()
        ostrel_register_tests(${name}-tests "${ARG_LABEL}")
    endif()

    if(OSTREL_FUZZ)
        foreach(fuzzer IN LISTS fuzzers)
            get_filename_component(fname "${fuzzer}" NAME_WE)
            add_executable(${fname} "${fuzzer}")
            target_link_libraries(${fname} PRIVATE ${name})
            target_compile_options(${fname} PRIVATE -fsanitize=fuzzer)
            target_link_options(${fname} PRIVATE -fsanitize=fuzzer)
            # A short, bounded session of each target is a test of this build: from the seeds in
            # testdata/fuzz/<target> when there are any; what it finds new stays in the build folder.
            set(corpus "${CMAKE_BINARY_DIR}/fuzz-corpus/${fname}")
            file(MAKE_DIRECTORY "${corpus}")
            set(seeds "")
            if(IS_DIRECTORY "${OSTREL_TESTDATA_DIR}/fuzz/${fname}")
                set(seeds "${OSTREL_TESTDATA_DIR}/fuzz/${fname}")
            endif()
            add_test(NAME ${fname}
                     COMMAND ${fname} -runs=2000000 -max_total_time=20 -rss_limit_mb=2048 -max_len=65536
                             "${corpus}" ${seeds})
            set_tests_properties(${fname} PROPERTIES LABELS "fuzz"
                                 ENVIRONMENT "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
        endforeach()
    endif()
endfunction()

# A test program's cases become ctest tests. In the Windows cross-build each program is one test run
# under Wine: a Wine process costs most of a second to start, so one per case would cost minutes; the
# program's own output names a failing or skipped case. They share one Wine prefix in the build tree,
# made once and with its server kept alive across the programs by the wine-prefix fixture.
# DESKTOP marks a program that makes windows and uses what a desktop has only one of (the foreground,
# the clipboard): under Wine it needs the display server that scripts/run-tests starts, and no other such
# program runs beside it.
function(ostrel_register_tests target label)
    cmake_parse_arguments(ARG "DESKTOP" "" "" ${ARGN})
    if(CMAKE_CROSSCOMPILING)
        # Each program also writes GoogleTest's report, from which `make test` lists the skipped cases with
        # their reasons (scripts/skipped-tests). Wine sees the build machine's root as drive Z:.
        add_test(NAME ${target} COMMAND ${target} --gtest_brief=1
                 "--gtest_output=xml:Z:${OSTREL_TEST_RESULTS_DIR}/${target}.xml")
        # Wine can end a program that crashed with status 0 once its debugger has reported the crash, so
        # only the test program's own closing line says that every case ran and passed.
        set_tests_properties(${target} PROPERTIES
            PASS_REGULAR_EXPRESSION "\\[  PASSED  \\]"
            FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\];Unhandled exception"
            LABELS "windows;${label}"
            FIXTURES_REQUIRED wine-prefix
            TIMEOUT 900
            ENVIRONMENT "${OSTREL_WINE_ENVIRONMENT}")
        if(ARG_DESKTOP)
            set_property(TEST ${target} APPEND PROPERTY LABELS display)
            set_tests_properties(${target} PROPERTIES RESOURCE_LOCK desktop)
        endif()
    else()
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${label}")
    endif()
endfunction()

# Where the Windows test programs leave their GoogleTest reports; scripts/run-tests empties it first.
set(OSTREL_TEST_RESULTS_DIR "${CMAKE_BINARY_DIR}/test-results")

if(CMAKE_CROSSCOMPILING AND NOT TEST wine-prefix-start)
    set(OSTREL_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
    set(OSTREL_WINE_ENVIRONMENT "WINEPREFIX=${OSTREL_WINE_PREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")
    add_test(NAME wine-prefix-start COMMAND "${CMAKE_SOURCE_DIR}/scripts/wine-prefix" start "${OSTREL_WINE_PREFIX}")
    add_test(NAME wine-prefix-stop COMMAND "${CMAKE_SOURCE_DIR}/scripts/wine-prefix" stop "${OSTREL_WINE_PREFIX}")
    set_tests_properties(wine-prefix-start PROPERTIES FIXTURES_SETUP wine-prefix LABELS windows TIMEOUT 300)
    set_tests_properties(wine-prefix-stop PROPERTIES FIXTURES_CLEANUP wine-prefix LABELS windows)
endif()
