# kv_add_translations(<target> PREFIX <resource prefix> TS_FILES <files...>)
# Compiles Qt Linguist files whose messages are looked up by identifier (qtTrId) and
# embeds the .qm files as resources under :/<prefix>/<file name>.qm.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

function(kv_add_translations target)
    cmake_parse_arguments(ARG "" "PREFIX" "TS_FILES" ${ARGN})
    qt6_add_lrelease(${target} TS_FILES ${ARG_TS_FILES} OPTIONS -idbased -silent
        QM_FILES_OUTPUT_VARIABLE qm_files NO_GLOBAL_TARGET)
    qt6_add_resources(${target} "${target}_translations" PREFIX "/${ARG_PREFIX}" BASE ${CMAKE_CURRENT_BINARY_DIR}
        FILES ${qm_files})
endfunction()
