# Run at install time (cmake/KvInstall.cmake, kv_install_folder), or on its own:
#   cmake -Dkv_folder=<path> -Dkv_folder_mode=<octal> [-Dkv_folder_group=<group>] -P FolderMode.cmake
# Makes the folder and gives it exactly the mode, set-group-ID and sticky bits included;
# with a group, root owns it and the group shares it.
#
# Only root may give a folder to root, and only a member of the group to the group. Staging
# a package as an ordinary user (DESTDIR), the folder keeps the installing user's group: the
# install goes on, says so, and names the command that the package's own ownership records
# (or root, later) must stand in for. The mode is set in any case.
if(NOT kv_folder OR NOT kv_folder_mode)
    message(FATAL_ERROR "FolderMode.cmake: give kv_folder and kv_folder_mode")
endif()

if(kv_folder_group)
    message(STATUS "Installing: ${kv_folder} (mode ${kv_folder_mode}, root:${kv_folder_group})")
else()
    message(STATUS "Installing: ${kv_folder} (mode ${kv_folder_mode})")
endif()
# chown and chmod follow links: a link in the folder's place would hand its target over.
if(IS_SYMLINK "${kv_folder}")
    message(FATAL_ERROR "${kv_folder} is a symbolic link; the installation makes a real folder there")
endif()
file(MAKE_DIRECTORY "${kv_folder}")

execute_process(COMMAND id -u OUTPUT_VARIABLE kv_uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(kv_uid STREQUAL "0")
    # Root owns the folders the programs trust, also one left from an earlier set-up.
    if(kv_folder_group)
        set(kv_owner_command chown "root:${kv_folder_group}")
    else()
        set(kv_owner_command chown root:root)
    endif()
elseif(kv_folder_group)
    set(kv_owner_command chgrp "${kv_folder_group}")
else()
    set(kv_owner_command "")
endif()
if(kv_owner_command)
    execute_process(COMMAND ${kv_owner_command} "${kv_folder}" RESULT_VARIABLE kv_failed ERROR_VARIABLE kv_said
        ERROR_STRIP_TRAILING_WHITESPACE)
    if(kv_failed AND kv_uid STREQUAL "0")
        message(FATAL_ERROR "cannot give ${kv_folder} to root: ${kv_said}")
    elseif(kv_failed)
        message(WARNING "${kv_folder} cannot be given to the group ${kv_folder_group} by this user (${kv_said}). "
            "It must belong to root:${kv_folder_group} for every user of that group to use it: as root, run "
            "chown root:${kv_folder_group} '${kv_folder}' && chmod ${kv_folder_mode} '${kv_folder}', "
            "or let the package record that owner and mode.")
    endif()
endif()

# Five digits: with fewer, chmod keeps a folder's set-ID bits (which a folder below a
# set-group-ID parent such as Debian's /usr/local inherits) instead of setting exactly these.
set(kv_chmod_mode "${kv_folder_mode}")
string(LENGTH "${kv_chmod_mode}" kv_length)
while(kv_length LESS 5)
    string(PREPEND kv_chmod_mode "0")
    math(EXPR kv_length "${kv_length} + 1")
endwhile()
execute_process(COMMAND chmod "${kv_chmod_mode}" "${kv_folder}" RESULT_VARIABLE kv_failed ERROR_VARIABLE kv_said
    ERROR_STRIP_TRAILING_WHITESPACE)
if(kv_failed)
    message(FATAL_ERROR "cannot give ${kv_folder} the mode ${kv_folder_mode}: ${kv_said}")
endif()
