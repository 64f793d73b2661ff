# Run at install time (cmake/KvInstall.cmake, kv_register_application): registers an
# installed application with the updater, as the application's own installer does. Its entry
# under the updater's machine key gets title, description and version, and apppath last: the
# updater passes over an entry without a folder, so a registration that breaks off half-way
# offers nothing to update.
#
# The entry goes into the machine hive of the tree being installed ($DESTDIR/var/lib/kvreg).
# apppath is the folder the program will run from (InstallRoot.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/InstallRoot.cmake)

if(NOT EXISTS "${kv_registry_tool}")
    message(FATAL_ERROR "cannot register ${kv_app_title} with the updater: ${kv_registry_tool} is not built "
        "(cmake --build builds it)")
endif()
set(kv_updater_key "HKLM\\SOFTWARE\\Tervane\\kvupdate\\${kv_app_key}")
if(kv_tree)
    set(kv_hive_root "KV_SYSROOT=${kv_tree}")
else()
    set(kv_hive_root "--unset=KV_SYSROOT")
endif()
message(STATUS "Registering: ${kv_app_title} with the updater in ${kv_tree}/var/lib/kvreg/machine.reg")
foreach(kv_value IN ITEMS title description version apppath)
    if(kv_value STREQUAL "apppath")
        set(kv_data "${kv_run_root}${kv_app_folder}/")
    else()
        set(kv_data "${kv_app_${kv_value}}")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env "${kv_hive_root}"
        "${kv_registry_tool}" set "${kv_updater_key}" ${kv_value} --string "${kv_data}"
        RESULT_VARIABLE kv_failed ERROR_VARIABLE kv_said ERROR_STRIP_TRAILING_WHITESPACE)
    if(kv_failed)
        message(FATAL_ERROR "cannot register ${kv_app_title} with the updater (${kv_value}): ${kv_said}")
    endif()
endforeach()
