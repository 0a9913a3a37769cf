# Writes SCRIPT, one record and then a single line of 8 MB of letters with
# no blank in it, and runs the checker on it: the load stops at that line,
# with no hint after the reason.
#   CHECKER  the checker's path
#   SCRIPT   where to write the script
string(REPEAT "x" 1048576 megabyte)
string(REPEAT "${megabyte}" 8 line)
file(WRITE "${SCRIPT}" "2,1,0,0,5\r\nWelcome.\r\n${line}")
execute_process(COMMAND "${CHECKER}" "${SCRIPT}" RESULT_VARIABLE status ERROR_VARIABLE err)
file(REMOVE "${SCRIPT}")
set(expected "${SCRIPT}:3:1: error: the line is longer than 65536 bytes, far longer than any line of a caption script; loading stops here, so this record and any after it are lost\n")
if(NOT status STREQUAL "1" OR NOT err STREQUAL expected)
    message(FATAL_ERROR "exit status ${status}, standard error:\n${err}\nexpected status 1 and:\n${expected}")
endif()
