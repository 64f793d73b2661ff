# kv_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One QtTest executable registered with CTest. Widgets render offscreen so the
# tests run without a display; the working directory is the build folder of the test.
function(kv_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE kv_settings Qt6::Test ${ARG_LIBS})
    kv_stamp_version(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_ASSUME_STDERR_HAS_CONSOLE=1"
        TIMEOUT 300)
endfunction()
