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

# kv_add_catalogs(<target> CATALOGS <names...> LANGUAGES <languages...>)
# The program's message catalogs resources/i18n/<name>_<language>.ts, one per catalog and
# language, embedded under :/i18n/ where the language dispatcher looks for them.
function(kv_add_catalogs target)
    cmake_parse_arguments(ARG "" "" "CATALOGS;LANGUAGES" ${ARGN})
    set(ts_files "")
    foreach(catalog IN LISTS ARG_CATALOGS)
        foreach(language IN LISTS ARG_LANGUAGES)
            list(APPEND ts_files ${PROJECT_SOURCE_DIR}/resources/i18n/${catalog}_${language}.ts)
        endforeach()
    endforeach()
    kv_add_translations(${target} PREFIX i18n TS_FILES ${ts_files})
endfunction()
