# CPack runs this on the staged files, after installing and stripping them and
# before making the package: the compilers' .comment sections come out of
# every ELF file, as Debian's dh_strip takes them out.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        continue()
    endif()
    execute_process(COMMAND "${CPACK_VALDRIX_OBJCOPY}" --remove-section=.comment "${file}"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${CPACK_VALDRIX_OBJCOPY} could not take .comment out of ${file}")
    endif()
endforeach()
