# What the fuzz targets are made of, for both the fuzzing build (fuzz/CMakeLists.txt) and the
# regression tests of the ordinary build (tests/robustness). Needs libvterm and the targets zant_builder,
# zant_importer, zant_sim, VocJoin and VocList, and ZANT_ROOT, the project's top folder.
set(ZANT_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

set(ZANT_FUZZ_TARGETS
    dictionary_read
    vocmake_source
    vocjoin
    vocimport_dictd
    vocimport_stardict
    zant_dictionary
    zant_session
    script_parser
    zant_lookup
    terminal_output)

# The sources of a program without its main.cpp, as full paths.
function(zant_program_sources program out)
    get_target_property(sources ${program} SOURCES)
    get_target_property(folder ${program} SOURCE_DIR)
    set(result)
    foreach(source ${sources})
        if(NOT source MATCHES "main\\.cpp$")
            if(NOT IS_ABSOLUTE ${source})
                set(source ${folder}/${source})
            endif()
            list(APPEND result ${source})
        endif()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# The library every target links: input framing, scratch files, checks, the tools run in-process,
# and the script parser and session (built here when the project has no library of them).
function(zant_add_fuzz_support name)
    zant_program_sources(VocJoin merger_sources)
    zant_program_sources(VocList lister_sources)
    add_library(${name} STATIC
        ${ZANT_FUZZ_DIR}/checks.cpp
        ${ZANT_FUZZ_DIR}/dictionary_fixups.cpp
        ${ZANT_FUZZ_DIR}/fuzz_input.cpp
        ${ZANT_FUZZ_DIR}/gzip_file.cpp
        ${ZANT_FUZZ_DIR}/import_checks.cpp
        ${ZANT_FUZZ_DIR}/import_run.cpp
        ${ZANT_FUZZ_DIR}/in_process_tool.cpp
        ${ZANT_FUZZ_DIR}/scratch.cpp
        ${ZANT_FUZZ_DIR}/session_keys.cpp
        ${merger_sources}
        ${lister_sources}
    )
    target_include_directories(${name} PUBLIC ${ZANT_ROOT})
    target_link_libraries(${name} PUBLIC zant_builder zant_importer zant_resident)
    if(TARGET zant_script)
        target_link_libraries(${name} PUBLIC zant_script)
    else()
        target_sources(${name} PRIVATE
            ${ZANT_ROOT}/apps/script/script.cpp
            ${ZANT_ROOT}/apps/key_name_table.cpp
            ${ZANT_ROOT}/apps/script/key_name.cpp
            ${ZANT_ROOT}/apps/script/session.cpp)
        target_link_libraries(${name} PUBLIC zant_sim)
    endif()
    if(TARGET zant_lookup)
        target_link_libraries(${name} PUBLIC zant_lookup)
    else()
        target_sources(${name} PRIVATE
            ${ZANT_ROOT}/apps/lookup/dictionary_entries.cpp
            ${ZANT_ROOT}/apps/lookup/entry_text.cpp)
    endif()
    if(TARGET zant_terminal)
        target_link_libraries(${name} PUBLIC zant_terminal)
    else()
        find_package(PkgConfig REQUIRED)
        pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
        foreach(part cell_convert child_screen combining_marks key_decoder line_encoder
                output_filter pc_colors pc_window program_keys program_modes screen_charset
                screen_grid screen_mirror screen_renderer sgr_rewriter)
            target_sources(${name} PRIVATE ${ZANT_ROOT}/apps/terminal/${part}.cpp)
        endforeach()
        target_link_libraries(${name} PUBLIC PkgConfig::VTERM)
    endif()
endfunction()
