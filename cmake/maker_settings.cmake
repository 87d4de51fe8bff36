# A maker's components and artwork, and the configure-time checks of its
# settings. Payload names are checked by the installer's own normalisation:
# tools/settings_check.cpp, built here from the product's sources with the
# 64-bit MinGW compiler and run under wine64.

include(${CMAKE_CURRENT_LIST_DIR}/script_text.cmake)

set(TARNWICK_DEFAULT_COMPONENTS "Glimmerock demo|Glimmerock|Select to install Glimmerock filter")
set(TARNWICK_COMPONENTS "${TARNWICK_DEFAULT_COMPONENTS}" CACHE STRING
    "The components, one check box each: CAPTION|NAME|STATUS entries separated by ';' (NAME: the pattern that keeps a deselected component's payload items out)")
set(TARNWICK_ARTWORK "" CACHE PATH
    "A folder with the maker's own background.bmp, exit.bmp, install.bmp, finish.bmp, logo.bmp, selector.bmp and hand.cur (empty: resources/)")
set(TARNWICK_CHECK_WINEPREFIX "${CMAKE_BINARY_DIR}/settings-check/wineprefix" CACHE PATH
    "The Wine prefix in which the settings check runs")
mark_as_advanced(TARNWICK_CHECK_WINEPREFIX)

set(TARNWICK_SCREEN_PICTURES background.bmp exit.bmp install.bmp finish.bmp logo.bmp selector.bmp hand.cur)

# tarnwick_settings_check(OUTPUT_VAR NAME...): runs the check program on the
# payload resource names; OUTPUT_VAR gets its lines, the first being
# "components N". Built once per build tree, rebuilt when a source changes;
# run once per configure for one list of names.
function(tarnwick_settings_check out_var)
    string(JOIN "|" key ${ARGN})
    get_property(known GLOBAL PROPERTY "tarnwick_settings_check:${key}" SET)
    if(known)
        get_property(lines GLOBAL PROPERTY "tarnwick_settings_check:${key}")
        set(${out_var} "${lines}" PARENT_SCOPE)
        return()
    endif()
    set(dir ${CMAKE_BINARY_DIR}/settings-check)
    set(exe ${dir}/settings_check.exe)
    set(sources tools/settings_check.cpp payload/resource_name.cpp payload/preset_block.cpp base/text_field.cpp
        app/screen_layout.cpp)
    set(headers app/screen_layout.h base/text_field.h payload/exclusion_list.h payload/preset_block.h
        payload/resource_name.h)
    set(stale FALSE)
    foreach(src IN LISTS sources headers)
        if(NOT EXISTS ${exe} OR ${CMAKE_SOURCE_DIR}/${src} IS_NEWER_THAN ${exe})
            set(stale TRUE)
        endif()
    endforeach()
    if(stale)
        find_program(TARNWICK_CHECK_CXX x86_64-w64-mingw32-g++-posix REQUIRED)
        file(MAKE_DIRECTORY ${dir})
        execute_process(COMMAND ${TARNWICK_CHECK_CXX} -std=c++17 -Os -s -static -DWIN32_LEAN_AND_MEAN
                -I${CMAKE_SOURCE_DIR} ${sources} -o ${exe} -luser32 -ladvapi32
            WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
            RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE err)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "settings check: could not build ${exe}:\n${err}")
        endif()
    endif()
    # Without a display and in a prefix of its own, whose server is stopped
    # afterwards: no Wine process of this run outlives it. wine-run.sh starts
    # Wine's background processes off our output pipe, which they would
    # otherwise hold for seconds after the check has ended.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY
            ${CMAKE_SOURCE_DIR}/cmake/wine-run.sh ${TARNWICK_CHECK_WINEPREFIX} ${exe} ${ARGN}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${TARNWICK_CHECK_WINEPREFIX}
        /usr/lib/wine/wineserver64 -k OUTPUT_QUIET ERROR_QUIET)
    if(NOT out MATCHES "^components [0-9]+")
        message(FATAL_ERROR "settings check: ${exe} did not run under wine64 (${rc}):\n${err}")
    endif()
    string(REPLACE "\n" ";" lines "${out}")
    list(FILTER lines EXCLUDE REGEX "^$")
    set_property(GLOBAL PROPERTY "tarnwick_settings_check:${key}" "${lines}")
    list(GET lines 0 room)
    set_property(GLOBAL PROPERTY tarnwick_component_room "${room}")
    set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

# tarnwick_check_payload(PAIR...): refuses, naming the pair, a payload the
# installer could not install: a missing or empty file, a name whose file
# name is empty or not one Windows allows, two names that give one file name.
function(tarnwick_check_payload)
    set(names)
    foreach(pair IN LISTS ARGN)
        string(REGEX MATCH "^([^=]*)=(.*)$" _ "${pair}")
        string(TOUPPER "${CMAKE_MATCH_1}" name)
        get_filename_component(file "${CMAKE_MATCH_2}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
        if(NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
            message(FATAL_ERROR "TARNWICK_PAYLOAD: '${pair}': '${file}' does not exist or is a folder")
        endif()
        file(SIZE "${file}" size)
        if(size EQUAL 0)
            message(FATAL_ERROR "TARNWICK_PAYLOAD: '${pair}': the file is empty; the installer cannot install an empty resource")
        endif()
        set(pair_of_${name} "${pair}")
        list(APPEND names ${name})
    endforeach()
    tarnwick_settings_check(lines ${names})
    foreach(line IN LISTS lines)
        if(line MATCHES "^bad ([^|]*)\\|([^|]*)\\|(.*)$")
            message(FATAL_ERROR "TARNWICK_PAYLOAD: '${pair_of_${CMAKE_MATCH_1}}': its name gives '${CMAKE_MATCH_2}', ${CMAKE_MATCH_3}")
        elseif(line MATCHES "^same ([^|]*)\\|([^|]*)\\|([^|]*)\\|(.*)$")
            message(FATAL_ERROR "TARNWICK_PAYLOAD: '${pair_of_${CMAKE_MATCH_1}}' and '${pair_of_${CMAKE_MATCH_2}}' give one file name to Windows ('${CMAKE_MATCH_3}', '${CMAKE_MATCH_4}'); the later would replace the earlier")
        endif()
    endforeach()
endfunction()

# tarnwick_component_rcdata(OUTPUT_VAR ENTRY...): checks CAPTION|NAME|STATUS
# entries and gives the RCDATA text of their table (NUL-ended texts, three
# per component, an empty one after the last).
function(tarnwick_component_rcdata out_var)
    list(LENGTH ARGN count)
    if(count EQUAL 0)
        message(FATAL_ERROR "TARNWICK_COMPONENTS: at least one component")
    endif()
    set(data "")
    foreach(entry IN LISTS ARGN)
        if(NOT entry MATCHES "^([^|]*)\\|([^|]*)\\|([^|]*)$")
            message(FATAL_ERROR "TARNWICK_COMPONENTS: '${entry}' is not CAPTION|NAME|STATUS")
        endif()
        set(caption "${CMAKE_MATCH_1}")
        set(name "${CMAKE_MATCH_2}")
        set(status "${CMAKE_MATCH_3}")
        tarnwick_is_script_text(script_text "${entry}")
        if(NOT script_text)
            message(FATAL_ERROR "TARNWICK_COMPONENTS: '${entry}': printable ASCII only, no quote or backslash")
        endif()
        string(LENGTH "${caption}" caption_length)
        string(LENGTH "${name}" name_length)
        string(LENGTH "${status}" status_length)
        if(caption_length EQUAL 0 OR caption_length GREATER 39)
            message(FATAL_ERROR "TARNWICK_COMPONENTS: the caption '${caption}' has ${caption_length} characters; 1 to 39 fit")
        endif()
        if(name_length EQUAL 0)
            message(FATAL_ERROR "TARNWICK_COMPONENTS: '${entry}' has an empty component name")
        endif()
        if(name_length GREATER 39)
            message(FATAL_ERROR "TARNWICK_COMPONENTS: the component name '${name}' has ${name_length} characters; at most 39 fit")
        endif()
        if(status_length GREATER 79)
            message(FATAL_ERROR "TARNWICK_COMPONENTS: the status text '${status}' has ${status_length} characters; at most 79 fit")
        endif()
        string(APPEND data "${caption}\\0${name}\\0${status}\\0")
    endforeach()
    # One check box fits always; more take rows that the layout must hold.
    if(count GREATER 1)
        # The same for any names: the first check of this configure tells.
        get_property(first GLOBAL PROPERTY tarnwick_component_room)
        if(NOT first)
            tarnwick_settings_check(lines)
            list(GET lines 0 first)
        endif()
        string(REGEX REPLACE "^components " "" room "${first}")
        if(count GREATER room)
            message(FATAL_ERROR "TARNWICK_COMPONENTS: ${count} components; at most ${room} check boxes fit above the prompt on the smallest background (500 x 292)")
        endif()
    endif()
    set(${out_var} "${data}\\0" PARENT_SCOPE)
endfunction()

# tarnwick_check_component_names(PAYLOAD_NAMES ENTRY...): refuses a
# component whose NAME is in no installed name of the payload: deselecting
# it would keep nothing out. Compared as the installer compares, byte for
# byte. Not run for the demo payload with its own component.
function(tarnwick_check_component_names payload_names)
    set(demo_names GLIMMEROCK__DEMO.8BF TEXTURES03.8TX TEXTURES04.8TX)
    if(payload_names STREQUAL "${demo_names}" AND "${ARGN}" STREQUAL "${TARNWICK_DEFAULT_COMPONENTS}")
        return()
    endif()
    tarnwick_settings_check(lines ${payload_names})
    set(installed)
    foreach(line IN LISTS lines)
        if(line MATCHES "^name [^|]*\\|(.*)$")
            list(APPEND installed "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    foreach(entry IN LISTS ARGN)
        string(REGEX MATCH "^[^|]*\\|([^|]*)\\|" _ "${entry}")
        set(name "${CMAKE_MATCH_1}")
        set(found FALSE)
        foreach(file IN LISTS installed)
            string(FIND "${file}" "${name}" at)
            if(NOT at EQUAL -1)
                set(found TRUE)
            endif()
        endforeach()
        if(NOT found)
            string(REPLACE ";" ", " listed "${installed}")
            message(FATAL_ERROR "TARNWICK_COMPONENTS: the component name '${name}' is in none of the installed names (${listed}); deselecting it would keep nothing out (names are compared with case)")
        endif()
    endforeach()
endfunction()

# tarnwick_check_artwork(DIR): each picture present, of the format and size
# that the screen needs.
function(tarnwick_check_artwork dir)
    if(NOT IS_DIRECTORY "${dir}")
        message(FATAL_ERROR "TARNWICK_ARTWORK: '${dir}' is not a folder")
    endif()
    execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_artwork.py "${dir}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        string(REPLACE "\n" "\n  " out "${out}")
        message(FATAL_ERROR "TARNWICK_ARTWORK: '${dir}':\n  ${out}")
    endif()
endfunction()

# tarnwick_screen_rc(RC_FILE ARTWORK dir COMPONENTS entry...): writes the
# resource script of the screen's pictures (from dir, or resources/ when dir
# is empty) and its component table, and makes its object depend on them.
function(tarnwick_screen_rc rc_file)
    cmake_parse_arguments(S "" "ARTWORK" "COMPONENTS" ${ARGN})
    if(S_ARTWORK)
        get_filename_component(dir "${S_ARTWORK}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
        if(dir MATCHES "[\"\\\\]")
            message(FATAL_ERROR "TARNWICK_ARTWORK: the path '${dir}' holds a quote or backslash")
        endif()
        tarnwick_check_artwork("${dir}")
    else()
        set(dir ${CMAKE_SOURCE_DIR}/resources)
    endif()
    tarnwick_component_rcdata(table ${S_COMPONENTS})
    set(files)
    foreach(picture IN LISTS TARNWICK_SCREEN_PICTURES)
        list(APPEND files ${dir}/${picture})
    endforeach()
    list(GET files 0 background)
    list(GET files 1 exit)
    list(GET files 2 install)
    list(GET files 3 finish)
    list(GET files 4 logo)
    list(GET files 5 selector)
    list(GET files 6 cursor)
    # Packed, each picture is a resource of its own type under the same id.
    set(type BITMAP)
    if(TARNWICK_COMPRESSION STREQUAL "lzma")
        set(type PICTURE_PACKED_TYPE)
        foreach(picture background exit install finish logo selector)
            set(packed ${rc_file}.packed/${picture}.lzma)
            add_custom_command(OUTPUT ${packed}
                COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pack_resources.py picture ${${picture}} ${packed}
                DEPENDS ${${picture}} ${CMAKE_SOURCE_DIR}/tools/pack_resources.py
                VERBATIM)
            set(${picture} ${packed})
            list(APPEND files ${packed})
        endforeach()
    endif()
    file(CONFIGURE OUTPUT ${rc_file} @ONLY CONTENT [[
// Generated: the pictures of the skinned screen and its components.
#include "@CMAKE_SOURCE_DIR@/resources/resource_ids.h"

IDB_BACKGROUND @type@ "@background@"
IDB_EXIT_BUTTON @type@ "@exit@"
IDB_INSTALL_BUTTON @type@ "@install@"
IDB_FINISH_BUTTON @type@ "@finish@"
IDB_LOGO @type@ "@logo@"
IDB_SELECTOR_STRIP @type@ "@selector@"
IDCUR_HAND CURSOR "@cursor@"

IDR_COMPONENTS RCDATA
BEGIN
    "@table@"
END
]])
    set_source_files_properties(${rc_file} PROPERTIES OBJECT_DEPENDS "${files}" GENERATED TRUE)
endfunction()
