# The Debian package: cpack -G DEB in a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr (scripts/check-package.sh builds and tries it).
# Its library dependencies are found by dpkg-shlibdeps.
set(VALDRIX_MAINTAINER "Valdrix <valdrix@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME valdrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Valdrix)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front end of a serial PIC 16F88 programmer")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VALDRIX_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VALDRIX_WEB_ADDRESS})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs and buttons in French.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS gputils)
# The long description, under the summary line; CPack indents it.
set(CPACK_PACKAGE_DESCRIPTION
    "Valdrix drives a PIC 16F88 device programmer on a serial port at
19200 baud. It opens Intel HEX files (INHX8M or INHX32, as gpasm and
MPASM write them), shows program memory, the configuration words and
the data EEPROM as tables of words, and erases, programs, verifies and
reads back the chip, in a window or from the command line. Its user
interface is in French.

The package also holds valdrix-sim, a simulated programmer on a
pseudo-terminal for trying Valdrix without the hardware, sample
programs for the chip, and the firmware of an open programmer built on
an Arduino Uno or Nano, with its wiring.")

# What Debian wants beside the files of every package, from packaging/: the
# copyright file (machine-readable), the changelog (a native package's, as
# changelog.gz, compressed as dh_compress does) and lintian's overrides.
set(VALDRIX_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
file(STRINGS ${VALDRIX_PACKAGING_DIR}/changelog VALDRIX_CHANGELOG_TOP LIMIT_COUNT 1)
string(REGEX MATCH "^valdrix \\(([^)]*)\\)" VALDRIX_CHANGELOG_ENTRY "${VALDRIX_CHANGELOG_TOP}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog begins with \"${VALDRIX_CHANGELOG_TOP}\": "
                        "its first entry is not version ${PROJECT_VERSION}")
endif()
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(OUTPUT changelog.gz
    COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${VALDRIX_PACKAGING_DIR}/changelog > changelog.gz
    DEPENDS ${VALDRIX_PACKAGING_DIR}/changelog
    VERBATIM)
add_custom_target(debian-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${VALDRIX_PACKAGING_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/valdrix)
install(FILES ${VALDRIX_PACKAGING_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME valdrix)

# CPack strips the programs as plain strip does; Debian's dh_strip takes out
# the compilers' .comment sections too, which is done here on the staged files.
set(CPACK_VALDRIX_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripComments.cmake)

if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    message(STATUS "Installation prefix ${CMAKE_INSTALL_PREFIX}: a Debian package wants "
                   "-DCMAKE_INSTALL_PREFIX=/usr")
endif()

include(CPack)
