# Runs the checker once and compares what it does with what is expected.
#   CHECKER          the checker's path
#   ARGS             its arguments, separated by "|"
#   STATUS           the expected exit status
#   EXPECTED_STDERR  file holding the expected standard error, or
#   STDERR_MATCH     a regular expression it must match;
#                    with neither, standard error must be empty
#   EXPECTED_STDOUT  file holding the expected standard output, or
#   EXPECTED_STDOUT_MATCH  a regular expression it must match;
#                    with neither, standard output must be empty
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND "${CHECKER}" ${args}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)

if(NOT status STREQUAL "${STATUS}")
    message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\nstandard error:\n${err}")
endif()

if(DEFINED STDERR_MATCH)
    if(NOT err MATCHES "${STDERR_MATCH}")
        message(FATAL_ERROR "standard error does not match \"${STDERR_MATCH}\":\n${err}")
    endif()
else()
    set(expected "")
    if(DEFINED EXPECTED_STDERR)
        file(READ "${EXPECTED_STDERR}" expected)
    endif()
    if(NOT err STREQUAL expected)
        message(FATAL_ERROR "standard error differs.\nGot:\n${err}\nExpected:\n${expected}")
    endif()
endif()

set(expected "")
if(DEFINED EXPECTED_STDOUT)
    file(READ "${EXPECTED_STDOUT}" expected)
endif()
if(DEFINED EXPECTED_STDOUT_MATCH)
    if(NOT out MATCHES "${EXPECTED_STDOUT_MATCH}")
        message(FATAL_ERROR "standard output does not match \"${EXPECTED_STDOUT_MATCH}\":\n${out}")
    endif()
elseif(NOT out STREQUAL expected)
    message(FATAL_ERROR "standard output differs.\nGot:\n${out}\nExpected:\n${expected}")
endif()
