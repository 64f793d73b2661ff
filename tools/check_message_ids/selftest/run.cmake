# Runs the checker over the fixture beside this file and compares what it reports with
# expected.txt: every kind of problem, named by file, line and identifier.
set(fixture ${CMAKE_CURRENT_LIST_DIR})
execute_process(COMMAND ${CHECKER} ${fixture} ${fixture}/message_ids.txt ${fixture}/i18n
    RESULT_VARIABLE result ERROR_VARIABLE reported OUTPUT_VARIABLE printed)
file(READ ${fixture}/expected.txt expected)
string(REPLACE "@I18N@" "${fixture}/i18n" expected "${expected}")
if(NOT result EQUAL 1 OR NOT reported STREQUAL expected)
    message(FATAL_ERROR "exit status ${result} (expected 1), and what it reported:\n${reported}${printed}\n"
        "against expected.txt:\n${expected}")
endif()
