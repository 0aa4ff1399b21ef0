# Runs one program of the conformance corpus through the vbscript host under a
# time limit and compares its output with NAME.txt, its error output with NAME.err
# (none when that file is missing) and its exit status (1 exactly when it errs).
# cmake -DHOST=... -DDIR=... -DNAME=... -P RunCorpusProgram.cmake
execute_process(COMMAND "${HOST}" "${NAME}.vbs" WORKING_DIRECTORY "${DIR}" TIMEOUT 60
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(READ "${DIR}/${NAME}.txt" expected)
set(expectedErrors "")
set(expectedStatus 0)
if(EXISTS "${DIR}/${NAME}.err")
    file(READ "${DIR}/${NAME}.err" expectedErrors)
    set(expectedStatus 1)
endif()
if(NOT "${status}" STREQUAL "${expectedStatus}")
    message(FATAL_ERROR "${NAME}: exit status ${status}, expected ${expectedStatus}\n${errors}")
endif()
if(NOT output STREQUAL expected)
    message(FATAL_ERROR "${NAME}: output differs\n--- expected\n${expected}--- printed\n${output}")
endif()
if(NOT errors STREQUAL expectedErrors)
    message(FATAL_ERROR "${NAME}: error output differs\n--- expected\n${expectedErrors}--- printed\n${errors}")
endif()
