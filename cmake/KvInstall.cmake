# How `cmake --install` puts the programs in place, as a distribution package would.
#
# Every rule belongs to the component "kvsuite". A plain `cmake --install build` installs it
# and records what it installed in build/install_manifest.txt (the README's removal reads
# it); the demo and the tests install the same component into private trees with
# `--component kvsuite`, which records into install_manifest_kvsuite.txt instead and so
# leaves the record of a real installation alone.
#
# The folders the programs themselves name (their program folders, the session folder, the
# updater's machine folders, the polkit actions, the systemd unit, the autostart folder) are
# absolute and below DESTDIR only; desktop entries and icons go below the install prefix,
# where the desktop's menu looks (XDG_DATA_DIRS holds /usr/local/share and /usr/share).
include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME kvsuite)
# Folders that the installation makes are readable by everyone, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(KV_INSTALL_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/install)
# Before any file: an installation meant for a private root that is not the tree it goes to
# stops here.
install(CODE "include([==[${KV_INSTALL_SCRIPTS}/InstallRoot.cmake]==])")

set(KV_AUTOSTART_DIR "/etc/xdg/autostart" CACHE PATH "Folder the desktop starts the entries of at every login")

# kv_install_folder(<absolute path> MODE <octal> [GROUP <group>])
# Makes the folder below DESTDIR with exactly this mode (set bits included, which CMake's
# own permission lists cannot express) and, when a group is given, gives it to root and
# that group (see install/FolderMode.cmake for an install without root).
function(kv_install_folder path)
    cmake_parse_arguments(ARG "" "MODE;GROUP" "" ${ARGN})
    install(CODE "
        set(kv_folder_path [==[${path}]==])
        set(kv_folder \"\$ENV{DESTDIR}\${kv_folder_path}\")
        set(kv_folder_mode ${ARG_MODE})
        set(kv_folder_group [==[${ARG_GROUP}]==])
        include([==[${KV_INSTALL_SCRIPTS}/FolderMode.cmake]==])
    ")
endfunction()

# kv_install_icons(<icon name> <picture prefix>)
# The program's icon in the hicolor theme, at every size resources/pictures holds it in
# (<picture prefix>_<size>.png).
function(kv_install_icons name prefix)
    file(GLOB pictures ${PROJECT_SOURCE_DIR}/resources/pictures/${prefix}_*.png)
    if(NOT pictures)
        message(FATAL_ERROR "kv_install_icons: no resources/pictures/${prefix}_<size>.png")
    endif()
    foreach(picture IN LISTS pictures)
        string(REGEX MATCH "_([0-9]+)\\.png$" size_suffix "${picture}")
        if(NOT size_suffix)
            continue()
        endif()
        set(size ${CMAKE_MATCH_1})
        install(FILES ${picture} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${name}.png PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endforeach()
endfunction()

# kv_install_desktop_entry(<template> <destination>)
# A freedesktop entry from resources/desktop/<template>.in, its @VARIABLES@ filled in.
function(kv_install_desktop_entry template destination)
    configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/${template}.in ${CMAKE_CURRENT_BINARY_DIR}/${template} @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${template} DESTINATION ${destination}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

# kv_register_application(KEY <{guid}> FOLDER <absolute path> TITLE <t> DESCRIPTION <d> VERSION <{guid}>)
# Registers an installed application with the updater, as the application's own installer
# does: its entry under the updater's machine key (install/RegisterApplication.cmake).
function(kv_register_application)
    cmake_parse_arguments(ARG "" "KEY;FOLDER;TITLE;DESCRIPTION;VERSION" "" ${ARGN})
    install(CODE "
        set(kv_registry_tool \"$<TARGET_FILE:kvreg>\")
        set(kv_app_key [==[${ARG_KEY}]==])
        set(kv_app_folder [==[${ARG_FOLDER}]==])
        set(kv_app_title [==[${ARG_TITLE}]==])
        set(kv_app_description [==[${ARG_DESCRIPTION}]==])
        set(kv_app_version [==[${ARG_VERSION}]==])
        include([==[${KV_INSTALL_SCRIPTS}/RegisterApplication.cmake]==])
    ")
endfunction()
