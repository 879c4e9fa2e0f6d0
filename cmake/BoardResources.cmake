# The ctest resource file of the simulated boards: one board for every two
# cores, at least one. Each board runs the firmware against the wall clock
# on a core of its own, and the front end it talks to needs the other.
#
# Included, it defines valdrix_board_resources(<cores> <file>); run as a
# script (cmake -DCORES=N -DFILE=PATH -P BoardResources.cmake), it writes
# FILE for N cores.

function(valdrix_board_resources cores file)
    math(EXPR boards "${cores} / 2")
    if(boards LESS 1)
        set(boards 1)
    endif()
    file(WRITE "${file}"
         "{\"version\": {\"major\": 1, \"minor\": 0},\n"
         " \"local\": [{\"simulated_boards\": [{\"id\": \"0\", \"slots\": ${boards}}]}]}\n")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED CORES AND DEFINED FILE)
    valdrix_board_resources(${CORES} "${FILE}")
endif()
