# kv_add_test(<name> SOURCES <files...> LIBS <targets...> LABELS <labels...>)
# One QtTest executable registered with CTest. Widgets render offscreen so the
# tests run without a display; the working directory is the build folder of the test.
#
# LABELS says what a test needs, so `ctest -L <label>` picks a set:
#   unit     the code runs inside the test program (fixtures may call a tool such as sh or
#            kvsign); quick, needs nothing running
#   process  starts the built programs, the update server, helpers, Xvfb or a private
#            message bus, and checks them from outside
#   root     has cases that run only as root (network namespaces, other users through
#            setpriv, immutable files); they skip themselves otherwise
#   network  sends or counts traffic on the loopback interface or between namespaces
# Every test carries exactly one of unit and process; root and network come on top.
set(KV_TEST_KINDS unit process)
set(KV_TEST_LABELS ${KV_TEST_KINDS} root network)

function(kv_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE kv_compile_options Qt6::Test ${ARG_LIBS})
    kv_stamp_version(${name})
    add_test(NAME ${name} COMMAND ${name})
    set(environment "QT_QPA_PLATFORM=offscreen;QT_ASSUME_STDERR_HAS_CONSOLE=1")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300 LABELS "${ARG_LABELS}")
    kv_check_test_labels()
endfunction()

# Checks the labels of every test of the calling directory at the end of that directory,
# where their properties can be read. kv_add_test calls it; a CMakeLists.txt that adds a
# test with add_test itself calls it too, or the configuration fails at its end.
function(kv_check_test_labels)
    get_property(scheduled DIRECTORY PROPERTY KV_TEST_LABELS_CHECKED SET)
    if(NOT scheduled)
        set_property(DIRECTORY PROPERTY KV_TEST_LABELS_CHECKED TRUE)
        cmake_language(DEFER CALL _kv_check_directory_test_labels)
    endif()
endfunction()

# Fails the configuration when a test lacks a kind or carries an unknown label: a test
# missing from both `ctest -L unit` and `ctest -L process` would only ever run in the
# full suite.
function(_kv_check_directory_test_labels)
    get_property(tests DIRECTORY PROPERTY TESTS)
    set(problems "")
    foreach(test IN LISTS tests)
        get_test_property(${test} LABELS labels)
        if(NOT labels)
            set(labels "")
        endif()
        set(kinds 0)
        foreach(label IN LISTS labels)
            if(NOT label IN_LIST KV_TEST_LABELS)
                string(APPEND problems "\n  ${test}: unknown label '${label}'")
            endif()
            if(label IN_LIST KV_TEST_KINDS)
                math(EXPR kinds "${kinds} + 1")
            endif()
        endforeach()
        if(NOT kinds EQUAL 1)
            string(APPEND problems "\n  ${test}: labels '${labels}' need exactly one of: unit, process")
        endif()
    endforeach()
    if(problems)
        message(FATAL_ERROR "Tests in ${CMAKE_CURRENT_SOURCE_DIR} lack the labels cmake/KvTesting.cmake "
            "describes:${problems}")
    endif()
endfunction()

# At the end of the whole tree: a directory that added tests without having its labels
# checked (add_test without kv_check_test_labels) fails too.
function(_kv_check_every_directory_checked)
    set(directories ${PROJECT_SOURCE_DIR})
    set(unchecked "")
    while(directories)
        list(POP_FRONT directories directory)
        get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
        list(APPEND directories ${subdirectories})
        get_property(tests DIRECTORY ${directory} PROPERTY TESTS)
        get_property(checked DIRECTORY ${directory} PROPERTY KV_TEST_LABELS_CHECKED SET)
        if(tests AND NOT checked)
            string(APPEND unchecked "\n  ${directory}: ${tests}")
        endif()
    endwhile()
    if(unchecked)
        message(FATAL_ERROR "Tests added with add_test need LABELS (see cmake/KvTesting.cmake) and a call "
            "of kv_check_test_labels() in their CMakeLists.txt:${unchecked}")
    endif()
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _kv_check_every_directory_checked)
