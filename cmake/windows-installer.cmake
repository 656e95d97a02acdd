# The per-user Windows installer (installer/kestovan.nsi), made with NSIS's makensis from the two
# programs of this build: `cmake --build --preset windows --target ostrel-windows-installer`, or
# `make windows-installer`, which also prints its path and size.
find_program(OSTREL_MAKENSIS makensis)
set(OSTREL_INSTALLER "${CMAKE_BINARY_DIR}/installer/kestovan-installer.exe")
# The companion extensions the installer registers the bridge for when its command line names none.
set(OSTREL_INSTALLER_EXTENSIONS "" CACHE STRING
    "Extension ids (comma-separated) the installer registers the bridge for by default")
if(OSTREL_MAKENSIS)
    add_custom_command(
        OUTPUT "${OSTREL_INSTALLER}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/installer"
        COMMAND "${OSTREL_MAKENSIS}" -V2 -INPUTCHARSET UTF8 "-DVERSION=${PROJECT_VERSION}"
                "-DBUILD_DIR=${CMAKE_BINARY_DIR}"
                "-DICON=${PROJECT_SOURCE_DIR}/apps/desktop/native/program/icons/icon.ico"
                "-DOUTPUT=${OSTREL_INSTALLER}" "-DDEFAULT_EXTENSIONS=${OSTREL_INSTALLER_EXTENSIONS}"
                "${PROJECT_SOURCE_DIR}/installer/kestovan.nsi"
        DEPENDS "${PROJECT_SOURCE_DIR}/installer/kestovan.nsi" ostrel-desktop ostrel-bridge ostrel-bridge-setup
        COMMENT "Making the Windows installer"
        VERBATIM)
    add_custom_target(ostrel-windows-installer DEPENDS "${OSTREL_INSTALLER}")
else()
    add_custom_target(ostrel-windows-installer
        COMMAND "${CMAKE_COMMAND}" -E echo "makensis is missing: scripts/install-deps windows installs NSIS"
        COMMAND "${CMAKE_COMMAND}" -E false)
endif()

# The installer under Wine, in a fresh prefix of its own: installed silently, the installed programs
# started and asked, and uninstalled again. Skipped while the installer is not built (`make test`
# builds it before the tests run).
add_test(NAME ostrel-windows-installer-run
         COMMAND "${PROJECT_SOURCE_DIR}/scripts/wine-installed-run" "${OSTREL_INSTALLER}"
                 "${CMAKE_BINARY_DIR}/wine-install-prefix")
set_tests_properties(ostrel-windows-installer-run PROPERTIES
    PASS_REGULAR_EXPRESSION "wine-installed-run: passed"
    SKIP_REGULAR_EXPRESSION "wine-installed-run: skipped"
    LABELS "windows;installer;display"
    RESOURCE_LOCK desktop
    TIMEOUT 600)
