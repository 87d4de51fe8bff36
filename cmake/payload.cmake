# Payload resources of type 3000. Without TARNWICK_PAYLOAD the build embeds
# the generated demo payload; a maker names its own files instead.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
include(${CMAKE_CURRENT_LIST_DIR}/maker_settings.cmake)

# tarnwick_payload_rc(RC_FILE PAIRS...): writes a resource script that embeds
# each NAME=FILE pair as a resource of type 3000 named NAME, and makes
# anything compiling it depend on the files.
function(tarnwick_payload_rc rc_file)
    set(rc_text "// Generated: the payload resources of type 3000.\n")
    set(files)
    set(names)
    foreach(pair IN LISTS ARGN)
        if(NOT pair MATCHES "^([A-Za-z_][A-Za-z0-9_.:-]*)=(.+)$")
            message(FATAL_ERROR "payload: '${pair}' is not NAME=FILE (NAME: letters, digits, _ . : -, not starting with a digit)")
        endif()
        string(TOUPPER "${CMAKE_MATCH_1}" res_name)
        get_filename_component(res_file "${CMAKE_MATCH_2}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
        if(res_file MATCHES "[\"\\\\]")
            message(FATAL_ERROR "payload: the path '${res_file}' holds a quote or backslash")
        endif()
        # Unquoted names: windres would join a quoted name with the string before it.
        string(APPEND rc_text "${res_name} 3000 \"${res_file}\"\n")
        list(APPEND files "${res_file}")
        list(APPEND names ${res_name})
    endforeach()
    # For the installers built with it: their components must name its items.
    set_property(GLOBAL PROPERTY "tarnwick_payload_names:${rc_file}" ${names})
    file(CONFIGURE OUTPUT ${rc_file} CONTENT "${rc_text}")
    set_source_files_properties(${rc_file} PROPERTIES OBJECT_DEPENDS "${files}" GENERATED TRUE)
endfunction()

set(payload_dir ${CMAKE_BINARY_DIR}/payload)
set(demo_files
    ${payload_dir}/glimmerock_demo.8bf
    ${payload_dir}/textures03.8tx
    ${payload_dir}/textures04.8tx)
add_custom_command(OUTPUT ${demo_files}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make_payload.py ${payload_dir}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_payload.py
    COMMENT "Generating the demo payload")
add_custom_target(tarnwick_demo_payload DEPENDS ${demo_files})

if(TARNWICK_PAYLOAD STREQUAL "")
    set(payload_pairs
        "GLIMMEROCK__DEMO.8BF=${payload_dir}/glimmerock_demo.8bf"
        "TEXTURES03.8TX=${payload_dir}/textures03.8tx"
        "TEXTURES04.8TX=${payload_dir}/textures04.8tx")
else()
    set(payload_pairs ${TARNWICK_PAYLOAD})
endif()
set(TARNWICK_PAYLOAD_RC ${CMAKE_BINARY_DIR}/payload.rc)
tarnwick_payload_rc(${TARNWICK_PAYLOAD_RC} ${payload_pairs})
if(NOT TARNWICK_PAYLOAD STREQUAL "")
    tarnwick_check_payload(${payload_pairs})
endif()

set(res ${CMAKE_SOURCE_DIR}/resources)
file(GLOB TARNWICK_RESOURCE_FILES CONFIGURE_DEPENDS ${res}/*.bmp ${res}/*.cur ${res}/*.ico ${res}/*.manifest ${res}/*.rc ${res}/*.h)

# tarnwick_add_installer(TARGET RC_FILE [COMPONENTS entry...] [ARTWORK dir]):
# the installer executable with the payload of that resource script (made by
# tarnwick_payload_rc in the same folder), the components and the artwork
# folder given, by default those of TARNWICK_COMPONENTS and TARNWICK_ARTWORK.
function(tarnwick_add_installer target payload_rc)
    cmake_parse_arguments(I "" "ARTWORK" "COMPONENTS" ${ARGN})
    if(NOT DEFINED I_COMPONENTS)
        set(I_COMPONENTS ${TARNWICK_COMPONENTS})
    endif()
    if(NOT DEFINED I_ARTWORK)
        set(I_ARTWORK "${TARNWICK_ARTWORK}")
    endif()
    set(screen_rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_screen.rc)
    tarnwick_screen_rc(${screen_rc} ARTWORK "${I_ARTWORK}" COMPONENTS ${I_COMPONENTS})
    get_property(payload_names GLOBAL PROPERTY "tarnwick_payload_names:${payload_rc}")
    tarnwick_check_component_names("${payload_names}" ${I_COMPONENTS})
    add_executable(${target} WIN32
        ${CMAKE_SOURCE_DIR}/app/program_entry.cpp
        ${CMAKE_SOURCE_DIR}/base/allocation.cpp
        ${CMAKE_SOURCE_DIR}/resources/installer.rc
        ${screen_rc}
        ${payload_rc})
    target_compile_options(${target} PRIVATE ${TARNWICK_CXX_FLAGS})
    target_link_libraries(${target} PRIVATE tarnwick_core)
    target_link_options(${target} PRIVATE ${TARNWICK_STATIC_LINK} -s -Wl,--gc-sections)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/resources/installer.rc PROPERTIES OBJECT_DEPENDS "${TARNWICK_RESOURCE_FILES}")
    add_dependencies(${target} tarnwick_demo_payload)
endfunction()
