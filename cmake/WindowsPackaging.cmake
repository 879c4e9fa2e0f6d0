# The Windows installer and its zip, made from what `cmake --install` puts
# in a staging folder: valdrix.exe (its French and English texts inside),
# the samples, the programmer's firmware from the Linux build (avr-gcc),
# the README and the licence.
#   cmake --build build-windows --target windows_packages
# writes valdrix-1.0-setup.exe (NSIS: Start-menu entry, uninstaller) and
# valdrix-1.0-windows.zip into the build folder.
set(VALDRIX_LINUX_BUILD "${PROJECT_SOURCE_DIR}/build" CACHE PATH "The Linux build (valdrix-sim)")
set(firmware_hex ${VALDRIX_LINUX_BUILD}/firmware/valdrix-programmer.hex)
install(FILES ${firmware_hex} DESTINATION firmware OPTIONAL)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
              ${PROJECT_SOURCE_DIR}/docs/programmer-hardware.md DESTINATION .)

find_program(VALDRIX_MAKENSIS makensis)
set(stage ${CMAKE_BINARY_DIR}/windows-stage)
set(base valdrix-${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/packaging/valdrix.nsi.in ${CMAKE_BINARY_DIR}/valdrix.nsi @ONLY)
add_custom_target(windows_packages
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${stage} --strip
    # The firmware must be there: md5sum fails on a missing file.
    COMMAND ${CMAKE_COMMAND} -E md5sum ${stage}/firmware/valdrix-programmer.hex
    COMMAND ${VALDRIX_MAKENSIS} -V2 ${CMAKE_BINARY_DIR}/valdrix.nsi
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/${base}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${stage} ${CMAKE_BINARY_DIR}/${base}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${base}-windows.zip --format=zip ${base}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS valdrix
    COMMENT "Making ${base}-setup.exe and ${base}-windows.zip"
    VERBATIM)
