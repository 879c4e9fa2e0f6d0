# Assembles every sample again with gpasm and compares the result with the
# HEX files kept beside the sources, in both formats.
#   cmake -DGPASM=... -DSAMPLES_DIR=... -DWORK_DIR=... -DNAMES=a;b -P reassemble.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

set(differ)
# Assembles NAME.asm into HEX with gpasm's further ARGN and compares.
function(check_assembly name hex)
    execute_process(
        COMMAND ${GPASM} ${ARGN} -o ${WORK_DIR}/${hex} ${SAMPLES_DIR}/${name}.asm
        RESULT_VARIABLE failed
        OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(failed)
        message(FATAL_ERROR "gpasm could not assemble ${name}.asm:\n${output}")
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${hex} ${SAMPLES_DIR}/${hex}
        RESULT_VARIABLE different)
    if(different)
        set(differ ${differ} ${hex} PARENT_SCOPE)
    endif()
endfunction()

foreach(name IN LISTS NAMES)
    check_assembly(${name} ${name}.hex)                      # INHX32, LF
    check_assembly(${name} ${name}-inhx8m.hex -a inhx8m -n)  # INHX8M, CR LF
endforeach()

if(differ)
    message(FATAL_ERROR "Not what gpasm makes of their sources now: ${differ} "
                        "(assembled again in ${WORK_DIR})")
endif()
list(LENGTH NAMES count)
message(STATUS "${count} samples assembled again, identical in both formats")
