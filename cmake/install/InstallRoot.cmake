# Run at install time, first and by each step that needs it: where the installation goes and
# where the installed programs will run.
#   - Installed onto the system, or staged for a package (DESTDIR alone): they run from the
#     folders as named; kv_run_root is empty.
#   - Installed onto a private root that the programs then run on (KV_SYSROOT=<tree>, with
#     DESTDIR=<tree>): they run from inside that tree; kv_run_root is its real path, as the
#     updater sees its own folder.
# A KV_SYSROOT that names another tree than DESTDIR stops the installation before it writes
# anything.
string(REGEX REPLACE "/+$" "" kv_tree "$ENV{DESTDIR}")
string(REGEX REPLACE "/+$" "" kv_run_root_given "$ENV{KV_SYSROOT}")
set(kv_run_root "")
if(kv_run_root_given)
    file(REAL_PATH "${kv_run_root_given}" kv_run_root)
    if(kv_tree)
        file(REAL_PATH "${kv_tree}" kv_tree_real)
    else()
        set(kv_tree_real "/")
    endif()
    if(kv_run_root STREQUAL "/")
        set(kv_run_root "")
    elseif(NOT kv_run_root STREQUAL kv_tree_real)
        message(FATAL_ERROR "KV_SYSROOT (${kv_run_root_given}) names a root the programs run on, but the installation "
            "goes to '${kv_tree}' (DESTDIR). Install onto a private root with DESTDIR and KV_SYSROOT set to the same "
            "folder, or unset KV_SYSROOT.")
    endif()
endif()
