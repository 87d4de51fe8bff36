# Payload resources of type 3000. Without TARNWICK_PAYLOAD the build embeds
# the generated demo payload; a maker names its own files instead.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(payload_dir ${CMAKE_BINARY_DIR}/payload)
if(TARNWICK_PAYLOAD STREQUAL "")
    set(demo_files
        ${payload_dir}/glimmerock_demo.8bf
        ${payload_dir}/textures03.8tx
        ${payload_dir}/textures04.8tx)
    add_custom_command(OUTPUT ${demo_files}
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make_payload.py ${payload_dir}
        DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_payload.py
        COMMENT "Generating the demo payload")
    set(payload_pairs
        "GLIMMEROCK__DEMO.8BF=${payload_dir}/glimmerock_demo.8bf"
        "TEXTURES03.8TX=${payload_dir}/textures03.8tx"
        "TEXTURES04.8TX=${payload_dir}/textures04.8tx")
else()
    set(demo_files)
    set(payload_pairs ${TARNWICK_PAYLOAD})
endif()

set(rc_text "// Generated from TARNWICK_PAYLOAD: the payload resources of type 3000.\n")
set(payload_files ${demo_files})
foreach(pair IN LISTS payload_pairs)
    if(NOT pair MATCHES "^([A-Za-z_][A-Za-z0-9_.:-]*)=(.+)$")
        message(FATAL_ERROR "TARNWICK_PAYLOAD: '${pair}' is not NAME=FILE (NAME: letters, digits, _ . : -, not starting with a digit)")
    endif()
    string(TOUPPER "${CMAKE_MATCH_1}" res_name)
    get_filename_component(res_file "${CMAKE_MATCH_2}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
    if(res_file MATCHES "[\"\\\\]")
        message(FATAL_ERROR "TARNWICK_PAYLOAD: the path '${res_file}' holds a quote or backslash")
    endif()
    if(NOT demo_files AND NOT EXISTS "${res_file}")
        message(FATAL_ERROR "TARNWICK_PAYLOAD: '${res_file}' does not exist")
    endif()
    # Unquoted names: windres would join a quoted name with the string before it.
    string(APPEND rc_text "${res_name} 3000 \"${res_file}\"\n")
    list(APPEND payload_files "${res_file}")
endforeach()

set(payload_rc ${CMAKE_BINARY_DIR}/payload.rc)
file(CONFIGURE OUTPUT ${payload_rc} CONTENT "${rc_text}")
set_source_files_properties(${payload_rc} PROPERTIES OBJECT_DEPENDS "${payload_files}" GENERATED TRUE)
set(TARNWICK_PAYLOAD_RC ${payload_rc})

set(res ${CMAKE_SOURCE_DIR}/resources)
file(GLOB TARNWICK_ARTWORK CONFIGURE_DEPENDS ${res}/*.bmp ${res}/*.cur ${res}/*.ico ${res}/*.manifest ${res}/*.rc ${res}/*.h)
