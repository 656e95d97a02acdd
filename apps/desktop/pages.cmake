# The pages, built into apps/desktop/dist by the page build (npm run build: a type check, then Vite)
# as a step of the native build, after the pages' packages are installed from their lock file.
#
# For the program's embedded page table: OSTREL_PAGES_BUILT_DIST is the folder, and the file
# OSTREL_PAGES_STAMP (made by the target `ostrel-pages`) changes whenever the folder was rebuilt, so a
# step that embeds the folder depends on that file, not on a list of the folder's hashed names.
find_program(OSTREL_NPM npm REQUIRED)

set(OSTREL_PAGES_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(OSTREL_PAGES_BUILT_DIST "${OSTREL_PAGES_SOURCE_DIR}/dist")
set(OSTREL_PAGES_STAMP "${CMAKE_BINARY_DIR}/pages/dist.stamp")

# The same record scripts/install-deps keeps: the lock file as last installed.
set(ostrel_pages_installed "${OSTREL_PAGES_SOURCE_DIR}/node_modules/.installed-lock.json")
add_custom_command(
    OUTPUT "${ostrel_pages_installed}"
    COMMAND "${OSTREL_NPM}" ci --no-audit --no-fund --loglevel=error
    COMMAND "${CMAKE_COMMAND}" -E copy "${OSTREL_PAGES_SOURCE_DIR}/package-lock.json" "${ostrel_pages_installed}"
    DEPENDS "${OSTREL_PAGES_SOURCE_DIR}/package-lock.json"
    WORKING_DIRECTORY "${OSTREL_PAGES_SOURCE_DIR}"
    COMMENT "Installing the pages' packages"
    VERBATIM)

file(GLOB_RECURSE ostrel_pages_sources CONFIGURE_DEPENDS
    "${OSTREL_PAGES_SOURCE_DIR}/src/*")
list(FILTER ostrel_pages_sources EXCLUDE REGEX "\\.test\\.tsx?$|/src/test/")
add_custom_command(
    OUTPUT "${OSTREL_PAGES_STAMP}"
    COMMAND "${OSTREL_NPM}" run --silent build -- --logLevel warn
    COMMAND "${CMAKE_COMMAND}" -E touch "${OSTREL_PAGES_STAMP}"
    DEPENDS
        ${ostrel_pages_sources}
        "${ostrel_pages_installed}"
        "${OSTREL_PAGES_SOURCE_DIR}/index.html"
        "${OSTREL_PAGES_SOURCE_DIR}/vite.config.ts"
        "${OSTREL_PAGES_SOURCE_DIR}/scripts/ui-font.ts"
        "${OSTREL_PAGES_SOURCE_DIR}/tsconfig.json"
        "${OSTREL_PAGES_SOURCE_DIR}/package.json"
    WORKING_DIRECTORY "${OSTREL_PAGES_SOURCE_DIR}"
    COMMENT "Building the pages into ${OSTREL_PAGES_BUILT_DIST}"
    VERBATIM)
add_custom_target(ostrel-pages ALL DEPENDS "${OSTREL_PAGES_STAMP}")
