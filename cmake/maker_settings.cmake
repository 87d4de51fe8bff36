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
# The installer draws at the window's DPI from the nearest set at or above
# it. By default it carries every set the artwork folder holds but 1.25x and
# 1.5x where the folder holds 2x: those are made smaller from the 2x set at
# run time, which keeps them sharp and the installer small.
set(TARNWICK_ARTWORK_SCALES "lean" CACHE STRING
    "The artwork's scales the installer carries, separated by ';' (1;1.25;1.5;2;2.5), 1 among them; all: every scale the artwork folder holds; lean: the same less 1.25 and 1.5 where it holds 2, which are then made from 2")
# The buttons of a maker's artwork are wordless (the installer draws each
# word in the user's language) unless the maker's carry their words.
option(TARNWICK_WORDED_BUTTONS
    "TARNWICK_ARTWORK's exit.bmp, install.bmp and finish.bmp carry their words (tools/make_artwork.py --worded-buttons): drawn without words, for an installer of one language (TARNWICK_LANGUAGES)" OFF)
set(TARNWICK_CHECK_DIR "${CMAKE_BINARY_DIR}/settings-check" CACHE PATH
    "Where the settings check is built, keeps its answers and has its Wine prefix")
set(TARNWICK_CHECK_WINEPREFIX "${TARNWICK_CHECK_DIR}/wineprefix" CACHE PATH
    "The Wine prefix in which the settings check runs")
mark_as_advanced(TARNWICK_CHECK_DIR TARNWICK_CHECK_WINEPREFIX)

set(TARNWICK_SCREEN_PICTURES background.bmp exit.bmp install.bmp finish.bmp logo.bmp selector.bmp hand.cur)

# tarnwick_settings_check(OUTPUT_VAR NAME[=SIZE]...): runs the check program
# on the payload resource names (with their files' sizes, for the preset
# blocks' checks); OUTPUT_VAR gets its lines, the first being "components N".
# Built once per build tree, rebuilt when a source changes; run once per
# configure for one list of names: a later call with the names alone takes
# the lines of the call with sizes, whose "name" lines are the same.
function(tarnwick_settings_check out_var)
    string(JOIN "|" key ${ARGN})
    get_property(known GLOBAL PROPERTY "tarnwick_settings_check:${key}" SET)
    if(known)
        get_property(lines GLOBAL PROPERTY "tarnwick_settings_check:${key}")
        set(${out_var} "${lines}" PARENT_SCOPE)
        return()
    endif()
    tarnwick_run_settings_check(out ${ARGN})
    if(NOT out MATCHES "^components [0-9]+")
        message(FATAL_ERROR "settings check: settings_check.exe did not run under wine64:\n${out}")
    endif()
    string(REPLACE "\n" ";" lines "${out}")
    list(FILTER lines EXCLUDE REGEX "^$")
    set_property(GLOBAL PROPERTY "tarnwick_settings_check:${key}" "${lines}")
    string(REGEX REPLACE "=[0-9]+" "" names_key "${key}")
    set_property(GLOBAL PROPERTY "tarnwick_settings_check:${names_key}" "${lines}")
    list(GET lines 0 room)
    set_property(GLOBAL PROPERTY tarnwick_component_room "${room}")
    set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

# tarnwick_run_settings_check(OUTPUT_VAR [READS FILE] ARG...): the check
# program's output for these arguments (its error output follows when it
# printed nothing). READS names a file the check reads, whose contents then
# count as an argument's.
function(tarnwick_run_settings_check out_var)
    set(read "")
    if(ARGV1 STREQUAL "READS")
        file(SHA256 "${ARGV2}" read)
        list(REMOVE_AT ARGN 0 1)
    endif()
    set(dir ${TARNWICK_CHECK_DIR})
    set(exe ${dir}/settings_check.exe)
    set(sources tools/settings_check.cpp payload/resource_name.cpp payload/preset_block.cpp base/text_field.cpp
        app/screen_layout.cpp skin/skin_scale.cpp base/maker_identity.cpp skin/script_font.cpp base/wide_text.cpp
        discovery/host_footprint.cpp)
    set(headers app/screen_layout.h skin/skin_scale.h base/text_field.h payload/exclusion_list.h payload/preset_block.h
        payload/resource_name.h base/maker_identity.h skin/script_font.h base/wide_text.h discovery/host_footprint.h
        discovery/settings_list.h base/image_width.h)
    set(stale FALSE)
    foreach(src IN LISTS sources headers)
        if(NOT EXISTS ${exe} OR ${CMAKE_SOURCE_DIR}/${src} IS_NEWER_THAN ${exe})
            set(stale TRUE)
        endif()
    endforeach()
    if(stale)
        find_program(TARNWICK_CHECK_CXX x86_64-w64-mingw32-g++-posix REQUIRED)
        file(MAKE_DIRECTORY ${dir})
        # The maker's texts are the check's arguments, not these.
        set(identity)
        foreach(text NAME FOLDER_STEM TITLE LINK_STATUS PROMPT FINISHED_1 FINISHED_2 FINISHED_3 WEBSITE_TEXT INSTALL_PAGE
                     INSTALL_BUTTON_NAME EXIT_BUTTON_NAME FINISH_BUTTON_NAME)
            list(APPEND identity "-DMAKER_${text}=\"\"")
        endforeach()
        execute_process(COMMAND ${TARNWICK_CHECK_CXX} -std=c++17 -Os -s -static -DWIN32_LEAN_AND_MEAN ${identity}
                -I${CMAKE_SOURCE_DIR} ${sources} -o ${exe} -luser32 -lgdi32 -ladvapi32 -lshell32
            WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
            RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE err)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "settings check: could not build ${exe}:\n${err}")
        endif()
    endif()
    # The same check program gives the same answer to the same arguments: a
    # later configure with the same settings reads it from the last run.
    file(TIMESTAMP ${exe} built "%s")
    string(JOIN "\n" question "${built}" ${ARGN} ${read})
    string(MD5 key "${question}")
    set(answer ${dir}/answers/${key}.txt)
    if(EXISTS ${answer})
        file(READ ${answer} out)
        set(${out_var} "${out}" PARENT_SCOPE)
        return()
    endif()
    # Without a display and in a prefix of its own. Its server stays for a
    # minute after the check (wine-run.sh starts it so), which makes the
    # next configure's check quick, and then ends by itself.
    # Its output goes through files: a Wine service the check wakes would
    # hold a pipe open, and CMake wait for it, a second and more.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY
            ${CMAKE_SOURCE_DIR}/cmake/wine-run.sh --again-if-silent ${TARNWICK_CHECK_WINEPREFIX} ${exe} ${ARGN}
        RESULT_VARIABLE rc OUTPUT_FILE ${dir}/check.out ERROR_FILE ${dir}/check.err)
    file(READ ${dir}/check.out out)
    file(READ ${dir}/check.err err)
    if(out STREQUAL "")
        set(out "(${rc}) ${err}")
    elseif(out MATCHES "^(components|measured) [0-9]+")
        file(WRITE ${answer} "${out}")
    endif()
    set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# tarnwick_bitmap_size(WIDTH_VAR HEIGHT_VAR FILE): a BMP's size, from its header.
function(tarnwick_bitmap_size width_var height_var file)
    file(READ "${file}" header OFFSET 18 LIMIT 8 HEX)
    foreach(part width height)
        string(SUBSTRING "${header}" 0 8 hex)
        string(SUBSTRING "${header}" 8 8 header)
        string(REGEX REPLACE "^(..)(..)(..)(..)$" "\\4\\3\\2\\1" hex "${hex}")
        math(EXPR value "0x${hex}")
        if(value GREATER 2147483647)  # a top-down bitmap's negative height
            math(EXPR value "4294967296 - ${value}")
        endif()
        set(${part} ${value})
    endforeach()
    set(${width_var} ${width} PARENT_SCOPE)
    set(${height_var} ${height} PARENT_SCOPE)
endfunction()

# tarnwick_scaled_background(SCALE_VAR WIDTH_VAR HEIGHT_VAR BACKGROUND PERCENT):
# the scale's name as the artwork spells it (1x, 1.25x, 2x) and the size of
# the background picture of that scale.
function(tarnwick_scaled_background scale_var width_var height_var background percent)
    math(EXPR whole "${percent} / 100")
    math(EXPR hundredths "${percent} % 100")
    string(REGEX REPLACE "0$" "" hundredths "${hundredths}")
    set(scale "${whole}x")
    if(NOT hundredths STREQUAL "")
        set(scale "${whole}.${hundredths}x")
    endif()
    set(scaled "${background}")
    if(NOT percent EQUAL 100)
        string(REGEX REPLACE "\\.bmp$" "@${scale}.bmp" scaled "${background}")
    endif()
    tarnwick_bitmap_size(width height "${scaled}")
    set(${scale_var} "${scale}" PARENT_SCOPE)
    set(${width_var} ${width} PARENT_SCOPE)
    set(${height_var} ${height} PARENT_SCOPE)
endfunction()

# tarnwick_measure_texts(BACKGROUND_FILE SETTING|KIND|TEXT...): measures each
# text with GDI in the font the screen draws it in, under Wine, and refuses a
# text wider than its room on that background, naming both widths.
# tarnwick_measure_scaled_texts(BACKGROUND PERCENTS SETTING|KIND|TEXT...):
# the same texts at each other scale the installer carries, in the screen's
# font at that scale on that scale's background (BACKGROUND's NAME@1.5x.bmp
# beside it); a text that does not fit is refused naming its setting and
# the scale.
function(tarnwick_measure_scaled_texts background percents)
    set(items)
    set(settings)
    foreach(entry IN LISTS ARGN)
        string(REGEX MATCH "^([^|]*)\\|(.*)$" _ "${entry}")
        list(APPEND settings "${CMAKE_MATCH_1}")
        list(APPEND items "${CMAKE_MATCH_2}")
    endforeach()
    foreach(percent IN LISTS percents)
        if(percent EQUAL 100)
            continue()
        endif()
        tarnwick_scaled_background(scale width height "${background}" ${percent})
        string(JOIN "|" key ${percent} ${width} ${height} ${items})
        get_property(known GLOBAL PROPERTY "tarnwick_measured:${key}" SET)
        if(known)
            continue()
        endif()
        tarnwick_run_settings_check(out --measure-at ${percent} ${width} ${height} ${items})
        if(NOT out MATCHES "^measured [0-9]+")
            message(FATAL_ERROR "settings check: the text measurement at ${scale} did not run under wine64:\n${out}")
        endif()
        string(REPLACE "\n" ";" lines "${out}")
        list(FILTER lines INCLUDE REGEX "^text ")
        set(i 0)
        foreach(line IN LISTS lines)
            list(GET settings ${i} setting)
            math(EXPR i "${i} + 1")
            string(REGEX MATCH "^text ([^|]*)\\|([0-9-]+)\\|([0-9-]+)\\|(.*)$" _ "${line}")
            if(CMAKE_MATCH_2 GREATER CMAKE_MATCH_3)
                set(what "${CMAKE_MATCH_1}")
                if(what STREQUAL "status")
                    set(what "status text")
                elseif(what STREQUAL "finished")
                    set(what "finished line")
                elseif(what STREQUAL "link")
                    set(what "link's text")
                endif()
                message(FATAL_ERROR "${setting}: the ${what} '${CMAKE_MATCH_4}' fits at 1x but is ${CMAKE_MATCH_2} pixels wide in the screen's font at ${scale}, where the room is ${CMAKE_MATCH_3} pixels on the ${width} x ${height} background, and the screen would cut it: shorten it, or carry fewer scales (TARNWICK_ARTWORK_SCALES)")
            endif()
        endforeach()
        set_property(GLOBAL PROPERTY "tarnwick_measured:${key}" TRUE)
    endforeach()
endfunction()

function(tarnwick_measure_texts background)
    tarnwick_bitmap_size(width height "${background}")
    set(items)
    set(settings)
    foreach(entry IN LISTS ARGN)
        string(REGEX MATCH "^([^|]*)\\|(.*)$" _ "${entry}")
        list(APPEND settings "${CMAKE_MATCH_1}")
        list(APPEND items "${CMAKE_MATCH_2}")
    endforeach()
    string(JOIN "|" key ${width} ${height} ${items})
    get_property(known GLOBAL PROPERTY "tarnwick_measured:${key}" SET)
    if(known)
        return()
    endif()
    tarnwick_run_settings_check(out --measure ${width} ${height} ${items})
    if(NOT out MATCHES "^measured [0-9]+")
        message(FATAL_ERROR "settings check: the text measurement did not run under wine64:\n${out}")
    endif()
    string(REPLACE "\n" ";" lines "${out}")
    list(FILTER lines INCLUDE REGEX "^text ")
    set(i 0)
    foreach(line IN LISTS lines)
        list(GET settings ${i} setting)
        math(EXPR i "${i} + 1")
        string(REGEX MATCH "^text ([^|]*)\\|([0-9-]+)\\|([0-9-]+)\\|(.*)$" _ "${line}")
        set(kind "${CMAKE_MATCH_1}")
        set(pixels "${CMAKE_MATCH_2}")
        set(room "${CMAKE_MATCH_3}")
        set(text "${CMAKE_MATCH_4}")
        if(pixels GREATER room)
            if(kind STREQUAL "caption")
                set(what "the caption")
            elseif(kind STREQUAL "status")
                set(what "the status text")
            elseif(kind STREQUAL "finished")
                set(what "the finished line")
            elseif(kind STREQUAL "link")
                set(what "the link's text")
            else()
                set(what "the prompt")
            endif()
            message(FATAL_ERROR "${setting}: ${what} '${text}' is ${pixels} pixels wide in the screen's font; the room there is ${room} pixels on the ${width} x ${height} background, and the screen would cut it")
        endif()
    endforeach()
    set_property(GLOBAL PROPERTY "tarnwick_measured:${key}" TRUE)
endfunction()

# tarnwick_check_payload(PAIR...): refuses, naming the pair, a payload the
# installer could not install, or would install not as meant: a missing or
# empty file, a name whose file name is empty or not one Windows allows or
# has no extension, two names that give one file name, a preset block
# shorter than its kind's records or of another kind's size, a name meant as
# a preset block that would install as a file. Warns of what installs, but
# likely not as meant: bytes after a preset block's last record, a program
# image under a name no editor loads as a plug-in, plug-ins all of one width.
function(tarnwick_check_payload)
    set(names)
    set(sized)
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
        set(file_of_${name} "${file}")
        list(APPEND names ${name})
        list(APPEND sized "${name}=${size}")
    endforeach()
    tarnwick_settings_check(lines ${sized})
    foreach(line IN LISTS lines)
        if(line MATCHES "^warn ([^|]*)\\|(.*)$")
            message(WARNING "TARNWICK_PAYLOAD: '${pair_of_${CMAKE_MATCH_1}}': ${CMAKE_MATCH_2}")
        elseif(line MATCHES "^(short|refuse) ([^|]*)\\|(.*)$")
            message(FATAL_ERROR "TARNWICK_PAYLOAD: '${pair_of_${CMAKE_MATCH_2}}': ${CMAKE_MATCH_3}")
        elseif(line MATCHES "^bad ([^|]*)\\|([^|]*)\\|(.*)$")
            message(FATAL_ERROR "TARNWICK_PAYLOAD: '${pair_of_${CMAKE_MATCH_1}}': its name gives '${CMAKE_MATCH_2}', ${CMAKE_MATCH_3}")
        elseif(line MATCHES "^same ([^|]*)\\|([^|]*)\\|([^|]*)\\|(.*)$")
            message(FATAL_ERROR "TARNWICK_PAYLOAD: '${pair_of_${CMAKE_MATCH_1}}' and '${pair_of_${CMAKE_MATCH_2}}' give one file name to Windows ('${CMAKE_MATCH_3}', '${CMAKE_MATCH_4}'); the later would replace the earlier")
        endif()
    endforeach()
    # A helper DLL may be shipped on purpose: a warning, not a refusal.
    set(files)
    foreach(name IN LISTS names)
        list(APPEND files "${name}=${file_of_${name}}")
    endforeach()
    execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/payload_widths.py --program-images
            ${files}
        RESULT_VARIABLE rc OUTPUT_VARIABLE images ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "TARNWICK_PAYLOAD: tools/payload_widths.py could not read the files:\n${err}")
    endif()
    string(REPLACE "\n" ";" images "${images}")
    foreach(line IN LISTS lines)
        if(line MATCHES "^name ([^|]*)\\|(.*)$" AND CMAKE_MATCH_1 IN_LIST images)
            set(name "${CMAKE_MATCH_1}")
            set(installed "${CMAKE_MATCH_2}")
            string(TOLOWER "${installed}" lower)
            if(NOT lower MATCHES "\\.8bf$")
                message(WARNING "TARNWICK_PAYLOAD: '${pair_of_${name}}': the file is a program image, and its name gives '${installed}': image editors load plug-ins only from .8bf files, so none will load it")
            endif()
        endif()
    endforeach()
    tarnwick_check_plugin_widths("${lines}" ${files})
endfunction()

# tarnwick_check_plugin_widths(CHECK_LINES NAME=FILE...): warns when every
# plug-in (a program image installed as .8bf) is of one width, naming the
# editors of the other width it will not reach: the hosts of that width in
# the host table the installer carries (the settings check's "host" lines),
# those the registry view of that width records, and the editions of that
# width of the hosts of either width, which get the plug-in all the same.
# Only a warning: a maker may serve one width on purpose.
function(tarnwick_check_plugin_widths lines)
    set(table ${TARNWICK_CHECK_DIR}/payload.widths)
    execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/payload_widths.py ${table} ${ARGN}
        RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "TARNWICK_PAYLOAD: tools/payload_widths.py could not read the files:\n${err}")
    endif()
    # The table's texts: a name, then its width.
    file(STRINGS ${table} entries)
    foreach(pair IN LISTS ARGN)
        string(REGEX MATCH "^([^=]*)=" _ "${pair}")
        set(pair_of_${CMAKE_MATCH_1} "${pair}")
    endforeach()
    foreach(line IN LISTS lines)
        if(line MATCHES "^name ([^|]*)\\|(.*)$")
            set(installed_of_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
        elseif(line MATCHES "^host ([0-9]+)\\|(.*)$")
            list(APPEND hosts_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
        endif()
    endforeach()
    set(widths)
    set(plugins)
    set(first "")
    list(LENGTH entries count)
    set(i 1)
    while(i LESS count)
        math(EXPR n "${i} - 1")
        list(GET entries ${n} name)
        list(GET entries ${i} width)
        math(EXPR i "${i} + 2")
        string(TOLOWER "${installed_of_${name}}" lower)
        if(lower MATCHES "\\.8bf$" AND width MATCHES "^(32|64)$")
            list(APPEND widths ${width})
            list(APPEND plugins "'${pair_of_${name}}'")
            if(first STREQUAL "")
                set(first ${name})
            endif()
        endif()
    endwhile()
    list(REMOVE_DUPLICATES widths)
    list(LENGTH widths kinds)
    if(NOT kinds EQUAL 1)
        return()
    endif()
    if(widths STREQUAL "64")
        set(other 32)
        set(from "X64")
        set(to "X86")
    else()
        set(other 64)
        set(from "X86")
        set(to "X64")
    endif()
    # "A, B and C"
    foreach(list_name plugins hosts_${other} hosts_0)
        set(text "${${list_name}}")
        list(LENGTH text length)
        if(length GREATER 1)
            list(POP_BACK text last)
            string(JOIN ", " text ${text})
            set(text "${text} and ${last}")
        endif()
        set(joined_${list_name} "${text}")
    endforeach()
    set(offered "no folder that ${other}-bit editors record in the ${other}-bit registry view")
    if(NOT joined_hosts_${other} STREQUAL "")
        set(offered "no folder of the ${other}-bit hosts ${joined_hosts_${other}}, nor any that ${other}-bit editors record in the ${other}-bit registry view")
    endif()
    set(either "")
    if(NOT joined_hosts_0 STREQUAL "")
        set(either ", and ${joined_hosts_0}, hosts of either width, get the plug-ins even in a ${other}-bit edition, which cannot load them")
    endif()
    # A second name for the other build: the width in the name turned, or added.
    if(first MATCHES "${from}")
        string(REPLACE "${from}" "${to}" second "${first}")
    elseif(first MATCHES "\\.")
        string(REGEX REPLACE "\\.([^.]*)$" "_${to}.\\1" second "${first}")
    else()
        set(second "${first}_${to}")
    endif()
    message(WARNING "TARNWICK_PAYLOAD: every plug-in is ${widths}-bit (${joined_plugins}), a width ${other}-bit image editors cannot load: the installer offers ${offered}${either}. To reach ${other}-bit editors, add a ${other}-bit build of each plug-in under a second name, such as ${second}")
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
        # An item that holds a ';' ran on from a '[' without its ']'.
        if(entry MATCHES ";")
            message(FATAL_ERROR "TARNWICK_COMPONENTS: '${entry}' runs components together: a '[' without its ']' in a caption or status text makes an item of a CMake list run on over the items after it")
        endif()
        if(NOT entry MATCHES "^([^|]*)\\|([^|]*)\\|([^|]*)$")
            message(FATAL_ERROR "TARNWICK_COMPONENTS: '${entry}' is not CAPTION|NAME|STATUS")
        endif()
        set(caption "${CMAKE_MATCH_1}")
        set(name "${CMAKE_MATCH_2}")
        set(status "${CMAKE_MATCH_3}")
        # The caption and status are shown, in any script; the name is
        # matched against the payload's names, which are ASCII.
        tarnwick_is_script_text(script_text "${name}")
        if(NOT script_text)
            message(FATAL_ERROR "TARNWICK_COMPONENTS: '${entry}': the component name '${name}' must be printable ASCII, without quote or backslash, as the payload's names are")
        endif()
        tarnwick_screen_text(problem caption_length "${caption}" 39)
        if(problem MATCHES "^has ")
            message(FATAL_ERROR "TARNWICK_COMPONENTS: the caption '${caption}' has ${caption_length} characters; 1 to 39 fit")
        elseif(problem)
            message(FATAL_ERROR "TARNWICK_COMPONENTS: the caption '${caption}' ${problem}: 1 to 39 characters in any script (UTF-8), without control characters, quote or backslash")
        endif()
        string(LENGTH "${name}" name_length)
        if(name_length EQUAL 0)
            message(FATAL_ERROR "TARNWICK_COMPONENTS: '${entry}' has an empty component name")
        endif()
        if(name_length GREATER 39)
            message(FATAL_ERROR "TARNWICK_COMPONENTS: the component name '${name}' has ${name_length} characters; at most 39 fit")
        endif()
        tarnwick_screen_text(problem status_length "${status}" 79)
        if(problem MATCHES "^has ")
            message(FATAL_ERROR "TARNWICK_COMPONENTS: the status text '${status}' has ${status_length} characters; at most 79 fit")
        elseif(problem AND NOT problem STREQUAL "is empty")
            message(FATAL_ERROR "TARNWICK_COMPONENTS: the status text '${status}' ${problem}: at most 79 characters in any script (UTF-8), without control characters, quote or backslash")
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

# tarnwick_example_components(OUT INSTALLED_NAME...): components made from
# installed names, one a name (as many as the smallest screen holds), each
# named by its file name without the extension: "Lanternglow.8bf" gives
# "Lanternglow|Lanternglow|Select to install Lanternglow".
function(tarnwick_example_components out)
    get_property(room GLOBAL PROPERTY tarnwick_component_room)
    string(REGEX REPLACE "^components " "" room "${room}")
    if(NOT room MATCHES "^[0-9]+$")
        set(room 5)
    endif()
    set(entries)
    foreach(installed IN LISTS ARGN)
        list(LENGTH entries count)
        if(NOT count LESS room)
            break()
        endif()
        string(REGEX REPLACE "\\.[^.]*$" "" stem "${installed}")
        string(SUBSTRING "${stem}" 0 39 stem)
        list(APPEND entries "${stem}|${stem}|Select to install ${stem}")
    endforeach()
    string(JOIN ";" example ${entries})
    set(${out} "${example}" PARENT_SCOPE)
endfunction()

# tarnwick_check_component_names(PAYLOAD_NAMES ENTRY...): refuses a
# component whose NAME is in no installed name of the payload: deselecting
# it would keep nothing out; and two components whose NAMEs are in one
# installed name. Compared as the installer compares, byte for byte. Not run
# for the demo payload with its own component.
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
        if(NOT found AND "${ARGN}" STREQUAL "${TARNWICK_DEFAULT_COMPONENTS}")
            tarnwick_example_components(example ${installed})
            message(FATAL_ERROR "TARNWICK_PAYLOAD is the maker's own payload, and it needs its own components: TARNWICK_COMPONENTS is not set, and its default (the demo's '${TARNWICK_DEFAULT_COMPONENTS}') names nothing in it. Set one CAPTION|NAME|STATUS entry for each check box the screen is to show, NAME being a part of the installed names of its items; for example, one check box for each item:\n  \"-DTARNWICK_COMPONENTS=${example}\"")
        endif()
        if(NOT found)
            string(REPLACE ";" ", " listed "${installed}")
            message(FATAL_ERROR "TARNWICK_COMPONENTS: the component name '${name}' is in none of the installed names (${listed}); deselecting it would keep nothing out (names are compared with case)")
        endif()
    endforeach()
    # An item that two components' names take is kept out when either is
    # deselected, though the other is selected: the customer who wants the
    # other gets an install without it, and is told it completed.
    set(shared)
    foreach(file IN LISTS installed)
        set(takers)
        foreach(entry IN LISTS ARGN)
            string(REGEX MATCH "^([^|]*)\\|([^|]*)\\|" _ "${entry}")
            string(FIND "${file}" "${CMAKE_MATCH_2}" at)
            if(NOT at EQUAL -1)
                list(APPEND takers "'${CMAKE_MATCH_1}' (NAME '${CMAKE_MATCH_2}')")
            endif()
        endforeach()
        list(LENGTH takers count)
        if(count GREATER 1)
            list(POP_BACK takers last)
            string(JOIN ", " takers ${takers})
            list(APPEND shared "'${file}' is taken by the components ${takers} and ${last}")
        endif()
    endforeach()
    if(shared)
        string(JOIN ", and " shared ${shared})
        message(FATAL_ERROR "TARNWICK_COMPONENTS: ${shared}: an item is kept out when any component whose NAME its installed name holds is deselected, even while another is selected. Choose each NAME so that it is in its own items' installed names and in no other component's")
    endif()
endfunction()

# tarnwick_check_artwork(OUT_VAR DIR SCALES...): each picture of each scale
# chosen present, of the format and size that the screen needs at its scale;
# OUT_VAR gets the chosen scales in percent (100 first). SCALES empty: every
# scale the folder holds.
function(tarnwick_check_artwork out_var dir)
    if(NOT IS_DIRECTORY "${dir}")
        message(FATAL_ERROR "TARNWICK_ARTWORK: '${dir}' is not a folder")
    endif()
    set(scales "${ARGN}")
    if(scales STREQUAL "all")
        set(scales "")
    endif()
    string(REPLACE ";" "," scales "${scales}")
    execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_artwork.py "${dir}" "${scales}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(STRIP "${out}" out)
    if(rc EQUAL 3)
        message(FATAL_ERROR "${out} (artwork folder '${dir}')")
    elseif(NOT rc EQUAL 0)
        string(REPLACE "\n" "\n  " out "${out}")
        message(FATAL_ERROR "TARNWICK_ARTWORK: '${dir}':\n  ${out}")
    endif()
    set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# The pictures' ids, from resources/resource_ids.h: a scaled picture's id is
# made from its 1x id there (SCALED_PICTURE_ID).
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../resources/resource_ids.h id_lines
    REGEX "^#define (IDB_[A-Z_]+|IDCUR_HAND) [0-9]+$")
foreach(line IN LISTS id_lines)
    string(REGEX MATCH "^#define ([A-Z_]+) ([0-9]+)$" _ "${line}")
    set(TARNWICK_PICTURE_ID_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()

# The picture `file` packed into `packed` by the build, once per build
# folder however many installers carry it; out_var: the packed file.
function(tarnwick_packed_picture out_var file packed)
    get_property(known GLOBAL PROPERTY "tarnwick_packed:${packed}" SET)
    if(NOT known)
        set_property(GLOBAL PROPERTY "tarnwick_packed:${packed}" TRUE)
        get_filename_component(name "${file}" NAME)
        add_custom_command(OUTPUT ${packed}
            COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pack_resources.py picture ${file} ${packed}
            DEPENDS ${file} ${CMAKE_SOURCE_DIR}/tools/pack_resources.py
            COMMENT "Packing ${name}"
            VERBATIM)
    endif()
    set(${out_var} ${packed} PARENT_SCOPE)
endfunction()

# tarnwick_screen_rc(RC_FILE ARTWORK dir COMPONENTS entry...): writes the
# resource script of the screen's pictures (from dir, or resources/ when dir
# is empty) and its component table, and makes its object depend on them.
# ARTWORK_SCALES chooses the scales it carries (by default those of
# TARNWICK_ARTWORK_SCALES): the 1x pictures under their ids, each other
# scale's under SCALED_PICTURE_ID of theirs.
function(tarnwick_screen_rc rc_file)
    cmake_parse_arguments(S "WORDED" "ARTWORK" "COMPONENTS;ARTWORK_SCALES" ${ARGN})
    if(NOT DEFINED S_ARTWORK_SCALES)
        set(S_ARTWORK_SCALES "${TARNWICK_ARTWORK_SCALES}")
    endif()
    if(S_ARTWORK)
        get_filename_component(dir "${S_ARTWORK}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
        if(dir MATCHES "[\"\\\\]")
            message(FATAL_ERROR "TARNWICK_ARTWORK: the path '${dir}' holds a quote or backslash")
        endif()
    else()
        set(dir ${CMAKE_SOURCE_DIR}/resources)
    endif()
    if(S_WORDED AND NOT S_ARTWORK)
        message(FATAL_ERROR "TARNWICK_WORDED_BUTTONS: the kit's buttons are wordless; give the worded ones in TARNWICK_ARTWORK (tools/make_artwork.py --worded-buttons)")
    endif()
    set(lean FALSE)
    if(S_ARTWORK_SCALES STREQUAL "lean")
        set(lean TRUE)
        set(S_ARTWORK_SCALES all)
    endif()
    tarnwick_check_artwork(percents "${dir}" ${S_ARTWORK_SCALES})
    # The caller's: the manifest and the text checks follow every scale the
    # screen is drawn at from the folder's sets, carried or made.
    set(TARNWICK_SCREEN_PERCENTS "${percents}" PARENT_SCOPE)
    if(lean AND 200 IN_LIST percents)
        list(REMOVE_ITEM percents 125 150)
    endif()
    tarnwick_component_rcdata(table ${S_COMPONENTS})
    set(files)
    set(pictures)
    set(ids IDB_BACKGROUND IDB_EXIT_BUTTON IDB_INSTALL_BUTTON IDB_FINISH_BUTTON IDB_LOGO IDB_SELECTOR_STRIP IDCUR_HAND)
    foreach(percent IN LISTS percents)
        set(suffix "")
        if(NOT percent EQUAL 100)
            math(EXPR whole "${percent} / 100")
            math(EXPR hundredths "${percent} % 100")
            string(REGEX REPLACE "0$" "" hundredths "${hundredths}")
            set(suffix "@${whole}x")
            if(NOT hundredths STREQUAL "")
                set(suffix "@${whole}.${hundredths}x")
            endif()
        endif()
        foreach(picture id IN ZIP_LISTS TARNWICK_SCREEN_PICTURES ids)
            string(REGEX REPLACE "\\.(bmp|cur)$" "${suffix}.\\1" name "${picture}")
            set(file ${dir}/${name})
            list(APPEND files ${file})
            set(res_id ${id})
            if(NOT percent EQUAL 100)
                math(EXPR res_id "${percent} * 100 + ${TARNWICK_PICTURE_ID_${id}}")
            endif()
            # Packed, each bitmap is a resource of its own type under the
            # same id. Each folder's pictures are packed once for all the
            # installers of a build folder.
            set(type BITMAP)
            if(picture STREQUAL "hand.cur")
                set(type CURSOR)
            elseif(TARNWICK_COMPRESSION STREQUAL "lzma")
                set(type PICTURE_PACKED_TYPE)
                string(MD5 key "${dir}")
                tarnwick_packed_picture(file ${file} ${CMAKE_CURRENT_BINARY_DIR}/packed-artwork/${key}/${name}.lzma)
                list(APPEND files ${file})
            endif()
            string(APPEND pictures "${res_id} ${type} \"${file}\"\n")
            # A maker's worded buttons are also the worded ones, at every scale.
            if(S_WORDED AND id MATCHES "^IDB_(EXIT|INSTALL|FINISH)_BUTTON$")
                set(worded_id ${TARNWICK_PICTURE_ID_IDB_${CMAKE_MATCH_1}_WORDED})
                if(NOT percent EQUAL 100)
                    math(EXPR worded_id "${percent} * 100 + ${worded_id}")
                endif()
                string(APPEND pictures "${worded_id} ${type} \"${file}\"\n")
            endif()
        endforeach()
    endforeach()
    # The kit's own English 1x buttons, worded in its pixel font: its
    # English screen at 1x is drawn from them, as it always was.
    set(worded_words "")
    if(S_WORDED)
        set(worded_words "*")
    elseif(NOT S_ARTWORK)
        # The kit's subtitle, on its 1x background and in English.
        file(STRINGS ${dir}/languages/en.txt subtitle REGEX "^screen\\.subtitle = ")
        string(REGEX REPLACE "^screen\\.subtitle = " "" subtitle "${subtitle}")
        string(APPEND pictures "IDR_BACKGROUND_SUBTITLE RCDATA\nBEGIN\n    \"${subtitle}\"\nEND\n")
        foreach(name exit install finish subtitle)
            string(TOUPPER ${name} upper)
            set(file ${dir}/${name}-en.bmp)
            set(id IDB_${upper}_WORDED)
            if(name STREQUAL "subtitle")
                set(file ${dir}/subtitle-panel.bmp)
                set(id IDB_SUBTITLE_PANEL)
            endif()
            list(APPEND files ${file})
            set(type BITMAP)
            if(TARNWICK_COMPRESSION STREQUAL "lzma")
                set(type PICTURE_PACKED_TYPE)
                get_filename_component(packed_name "${file}" NAME)
                tarnwick_packed_picture(file ${file} ${CMAKE_CURRENT_BINARY_DIR}/packed-artwork/kit-worded/${packed_name}.lzma)
                list(APPEND files ${file})
            endif()
            string(APPEND pictures "${id} ${type} \"${file}\"\n")
        endforeach()
        file(STRINGS ${dir}/languages/en.txt english REGEX "^button\\.(exit|install|finish) = ")
        foreach(name exit install finish)
            foreach(line IN LISTS english)
                if(line MATCHES "^button\\.${name} = (.*)$")
                    string(APPEND worded_words "${CMAKE_MATCH_1}\\n")
                endif()
            endforeach()
        endforeach()
    endif()
    if(NOT worded_words STREQUAL "")
        string(APPEND pictures "IDR_WORDED_BUTTONS RCDATA\nBEGIN\n    \"${worded_words}\"\nEND\n")
    endif()
    file(CONFIGURE OUTPUT ${rc_file} @ONLY CONTENT [[
// Generated: the pictures of the skinned screen at each scale, and its
// components.
#include "@CMAKE_SOURCE_DIR@/resources/resource_ids.h"

@pictures@
IDR_COMPONENTS RCDATA
BEGIN
    "@table@"
END
]])
    set_source_files_properties(${rc_file} PROPERTIES OBJECT_DEPENDS "${files}" GENERATED TRUE)
endfunction()

# The maker's name and the texts that carry it. Settings left empty follow
# the maker's name; with the defaults every text is the one this installer
# has always shown.
set(TARNWICK_MAKER "Tarnwick" CACHE STRING
    "The maker's name: its subfolder in each editor's plug-in folder, its own registry key, the root of its preset keys, and the default texts")
set(TARNWICK_TITLE "" CACHE STRING "The window's title, also every message box's caption (empty: '<maker> Plugins : Installation')")
set(TARNWICK_LINK_STATUS "" CACHE STRING "The status text shown over the link (empty: 'Visit <maker> Plugins Home Page')")
set(TARNWICK_PROMPT "Select folder where setup will install files:" CACHE STRING "The text above the folder chooser")
set(TARNWICK_FINISHED "   Installation completed. Please|restart your image editor to|activate the plug-ins installed."
    CACHE STRING "The finished look's three lines, separated by '|'")
# The languages: the kit's own (resources/languages), a maker's folder that
# adds languages and overrides keys of the kit's, and which are carried.
set(TARNWICK_LANGUAGES_DIR "" CACHE PATH
    "A folder of the maker's <tag>.txt language files ('key = text' lines, UTF-8), which add languages and override the kit's texts key by key (empty: the kit's alone)")
set(TARNWICK_LANGUAGES "" CACHE STRING
    "The languages the installer carries, tags separated by ';', the first being the one shown where the user's is not carried (empty: the kit's twelve, English first, and the maker's)")
set(TARNWICK_ICON "" CACHE FILEPATH "The installer's icon, a .ico with 32 x 32 and 16 x 16 images (empty: main_icon.ico of TARNWICK_ARTWORK, else resources/)")
set(TARNWICK_OUTPUT_NAME "" CACHE STRING "The installer's file name without .exe (empty: '<maker>Setup', its letters and digits of any script)")
set(TARNWICK_WEBSITE_TEXT "" CACHE STRING
    "The web-site address the installer shows as its link (at most 59 characters; empty: the default maker's, which only the default maker may leave)")
set(TARNWICK_INSTALL_PAGE "" CACHE STRING
    "The page the link opens: an http or https address, or none for no link (empty: the default maker's, which only the default maker may leave)")

set(TARNWICK_DEFAULT_MAKER Tarnwick)

# tarnwick_check_maker_name(MAKER): the name becomes a folder and a registry
# key, in any script: refused only where Windows would not take it as a
# folder's name, or would take it as another one.
function(tarnwick_check_maker_name maker)
    tarnwick_screen_text(problem units "${maker}" 39)
    if(NOT problem STREQUAL "")
        message(FATAL_ERROR "TARNWICK_MAKER: '${maker}' ${problem}: the maker's name is 1 to 39 characters in any script (UTF-8); it names a folder and a registry key")
    endif()
    tarnwick_refuse_list_breaks(TARNWICK_MAKER "${maker}")
    if(maker MATCHES "[<>:/|?*]")
        message(FATAL_ERROR "TARNWICK_MAKER: '${maker}' holds one of < > : / | ? *, which no folder's name may hold; it names the maker's folder")
    endif()
    if(maker MATCHES "^[ .]|[ .]$")
        message(FATAL_ERROR "TARNWICK_MAKER: '${maker}' begins or ends with a space or dot, which Windows drops from a folder's name, so the folder made would not be the one named")
    endif()
    string(TOUPPER "${maker}" upper)
    if(upper MATCHES "^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])($|\\.)")
        message(FATAL_ERROR "TARNWICK_MAKER: '${maker}' is the name of a device, which Windows opens instead of a folder of that name")
    endif()
    # A folder found under a folder of the maker's name is taken for the
    # maker's own subfolder and cut there.
    string(TOLOWER "${maker}" folded)
    if(folded MATCHES "^(adobe|corel|jasc|xara|plug-ins?|plugins?|program files|program files \\(x86\\)|common files|windows)$")
        message(FATAL_ERROR "TARNWICK_MAKER: '${maker}' names a folder on image editors' own paths; a plug-in folder found below a folder of the maker's name is cut to that folder, so the installer would offer '...\\${maker}\\' instead of the editor's plug-in folder: choose a name of the maker's own, for example '${maker} Filters'")
    endif()
endfunction()

# tarnwick_maker_site(TEXT_VAR PAGE_VAR MAKER TEXT PAGE): the link's text and
# page as an installer carries them; both empty for no link (PAGE none).
# Only the default maker may leave them out: another maker's installer would
# send its customers to the default maker's site.
function(tarnwick_maker_site text_var page_var maker text page)
    # What is given is checked first: a page that is no web address is
    # wrong whatever else is missing.
    if(NOT page STREQUAL "" AND NOT page STREQUAL "none" AND
       (NOT page MATCHES "^[Hh][Tt][Tt][Pp][Ss]?://[!-~]+$" OR page MATCHES "[\"\\\\;]"))
        message(FATAL_ERROR "TARNWICK_INSTALL_PAGE: '${page}' must be an http:// or https:// address, without spaces, quotes, backslashes or semicolons, or none for no link")
    endif()
    if(page STREQUAL "none")
        if(NOT text STREQUAL "")
            message(FATAL_ERROR "TARNWICK_WEBSITE_TEXT: '${text}' is given, but TARNWICK_INSTALL_PAGE is none (no link): give both, or leave the text out")
        endif()
    elseif(text STREQUAL "" AND page STREQUAL "")
        if(maker STREQUAL TARNWICK_DEFAULT_MAKER)
            set(text "www.tarnwickplugins.com")
            set(page "http://www.tarnwickplugins.com/installhelp.htm")
        else()
            string(TOLOWER "${maker}" host)
            string(REGEX REPLACE "[^a-z0-9-]" "" host "${host}")
            message(FATAL_ERROR "TARNWICK_MAKER is '${maker}': its installer's link needs the maker's own site, TARNWICK_WEBSITE_TEXT (the text shown) and TARNWICK_INSTALL_PAGE (the page opened), for example \"-DTARNWICK_WEBSITE_TEXT=www.${host}.com\" \"-DTARNWICK_INSTALL_PAGE=https://www.${host}.com/install.htm\", or -DTARNWICK_INSTALL_PAGE=none for no link")
        endif()
    elseif(page STREQUAL "")
        message(FATAL_ERROR "TARNWICK_WEBSITE_TEXT is '${text}', but TARNWICK_INSTALL_PAGE is not set: the link needs the page it opens as well, for example \"-DTARNWICK_INSTALL_PAGE=https://${text}/install.htm\", or -DTARNWICK_INSTALL_PAGE=none for no link")
    elseif(text STREQUAL "")
        message(FATAL_ERROR "TARNWICK_INSTALL_PAGE is '${page}', but TARNWICK_WEBSITE_TEXT is not set: the link needs the text it shows as well, for example -DTARNWICK_WEBSITE_TEXT=www.example.com")
    endif()
    if(page STREQUAL "none")
        set(text "")
        set(page "")
    endif()
    set(${text_var} "${text}" PARENT_SCOPE)
    set(${page_var} "${page}" PARENT_SCOPE)
endfunction()

# tarnwick_maker_default(OUT FIELD MAKER [OUTPUT_NAME]): what an empty
# setting of FIELD stands for with this maker.
function(tarnwick_maker_default out field maker)
    if(field STREQUAL "TITLE")
        set(value "${maker} Plugins : Installation")
    elseif(field STREQUAL "LINK_STATUS")
        set(value "Visit ${maker} Plugins Home Page")
    elseif(field STREQUAL "COMPANY" OR field STREQUAL "PRODUCT")
        set(value "${maker} Plugins")
    elseif(field STREQUAL "DESCRIPTION")
        set(value "${maker} Plugins installer")
    elseif(field STREQUAL "COPYRIGHT")
        set(value "Copyright (C) 2026 ${maker} Plugins")
    elseif(field STREQUAL "OUTPUT_NAME")
        # Letters and digits of any script: the other ASCII characters go.
        string(REGEX REPLACE "[ -/:-@[-`{-~]" "" value "${maker}Setup")
    elseif(field STREQUAL "ORIGINAL_FILENAME")
        if(ARGN)
            set(value "${ARGN}.exe")
        else()
            tarnwick_maker_default(output OUTPUT_NAME "${maker}")
            set(value "${output}.exe")
        endif()
    else()
        message(FATAL_ERROR "tarnwick_maker_default: no default for ${field}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# tarnwick_check_text_widths(ARTWORK COMPONENTS LINK_STATUS PROMPT FINISHED
# WEBSITE_TEXT): the texts the screen draws, measured as drawn. The default
# build's texts on the default background are known to fit: Wine is not run
# for them.
function(tarnwick_check_text_widths artwork components status prompt finished website)
    tarnwick_maker_default(default_status LINK_STATUS Tarnwick)
    if(artwork STREQUAL "" AND components STREQUAL "${TARNWICK_DEFAULT_COMPONENTS}"
       AND status STREQUAL default_status AND "${prompt}|${finished}|${website}" STREQUAL
           "Select folder where setup will install files:|   Installation completed. Please|restart your image editor to|activate the plug-ins installed.|www.tarnwickplugins.com")
        return()
    endif()
    set(background ${CMAKE_SOURCE_DIR}/resources/background.bmp)
    if(NOT artwork STREQUAL "")
        get_filename_component(background "${artwork}/background.bmp" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
    endif()
    set(items)
    foreach(entry IN LISTS components)
        string(REGEX MATCH "^([^|]*)\\|[^|]*\\|(.*)$" _ "${entry}")
        list(APPEND items "TARNWICK_COMPONENTS|caption|${CMAKE_MATCH_1}")
        if(NOT CMAKE_MATCH_2 STREQUAL "")
            list(APPEND items "TARNWICK_COMPONENTS|status|${CMAKE_MATCH_2}")
        endif()
    endforeach()
    list(APPEND items "TARNWICK_PROMPT|prompt|${prompt}")
    if(NOT website STREQUAL "")
        list(APPEND items "TARNWICK_LINK_STATUS|status|${status}" "TARNWICK_WEBSITE_TEXT|link|${website}")
    endif()
    string(REPLACE "|" ";" lines "${finished}")
    foreach(line IN LISTS lines)
        if(NOT line STREQUAL "")
            list(APPEND items "TARNWICK_FINISHED|finished|${line}")
        endif()
    endforeach()
    tarnwick_measure_texts("${background}" ${items})
    tarnwick_measure_scaled_texts("${background}" "${TARNWICK_SCREEN_PERCENTS}" ${items})
endfunction()

set(TARNWICK_MAKER_FIELDS TITLE LINK_STATUS COMPANY PRODUCT DESCRIPTION COPYRIGHT OUTPUT_NAME ORIGINAL_FILENAME)
tarnwick_check_maker_name("${TARNWICK_MAKER}")
tarnwick_maker_site(TARNWICK_WEBSITE_TEXT TARNWICK_INSTALL_PAGE "${TARNWICK_MAKER}" "$CACHE{TARNWICK_WEBSITE_TEXT}"
    "$CACHE{TARNWICK_INSTALL_PAGE}")
# The kit's pictures carry the default maker's name: another maker's
# customers would see it on the installer.
if(NOT TARNWICK_MAKER STREQUAL TARNWICK_DEFAULT_MAKER AND TARNWICK_ARTWORK STREQUAL "")
    message(WARNING "TARNWICK_MAKER is '${TARNWICK_MAKER}', but TARNWICK_ARTWORK is empty: the installer shows the kit's own pictures, which carry the name '${TARNWICK_DEFAULT_MAKER}'. Draw the maker's own with tools/make_artwork.py --maker \"${TARNWICK_MAKER}\" DIR, and give DIR as TARNWICK_ARTWORK")
endif()

# The settings as the build uses them: an empty one takes the maker's
# default (for the tests, which compare with them).
foreach(field IN LISTS TARNWICK_MAKER_FIELDS)
    if("$CACHE{TARNWICK_${field}}" STREQUAL "")
        tarnwick_maker_default(TARNWICK_${field} ${field} "${TARNWICK_MAKER}" ${TARNWICK_OUTPUT_NAME})
    endif()
endforeach()

# tarnwick_check_maker_texts(MAKER TITLE LINK_STATUS PROMPT FINISHED
# WEBSITE_TEXT INSTALL_PAGE OUTPUT_NAME): refuses what the installer could
# not carry. The name becomes a folder and a registry key; the texts stand in
# C strings and resource scripts.
function(tarnwick_check_maker_texts maker title status prompt finished website page output)
    tarnwick_check_maker_name("${maker}")
    # First: a text that would fall apart in the lists below.
    tarnwick_refuse_list_breaks(TARNWICK_TITLE "${title}")
    tarnwick_refuse_list_breaks(TARNWICK_LINK_STATUS "${status}" "key 'link.status'")
    tarnwick_refuse_list_breaks(TARNWICK_PROMPT "${prompt}" "key 'prompt'")
    tarnwick_refuse_list_breaks(TARNWICK_FINISHED "${finished}" "keys 'finished.1' to 'finished.3'")
    tarnwick_refuse_list_breaks(TARNWICK_WEBSITE_TEXT "${website}")
    set(texts "TITLE|${title}|79" "PROMPT|${prompt}|99")
    if(NOT page STREQUAL "")
        list(APPEND texts "LINK_STATUS|${status}|79" "WEBSITE_TEXT|${website}|59")
    endif()
    foreach(pair IN LISTS texts)
        string(REGEX MATCH "^([^|]*)\\|(.*)\\|([0-9]+)$" _ "${pair}")
        set(setting "${CMAKE_MATCH_1}")
        set(text "${CMAKE_MATCH_2}")
        set(most "${CMAKE_MATCH_3}")
        # The link's text is an address: ASCII.
        if(setting STREQUAL "WEBSITE_TEXT")
            string(LENGTH "${text}" length)
            tarnwick_is_script_text(script_text "${text}")
            if(length EQUAL 0 OR length GREATER most OR NOT script_text)
                message(FATAL_ERROR "TARNWICK_${setting}: '${text}' must be 1 to ${most} printable ASCII characters without quote or backslash")
            endif()
            continue()
        endif()
        tarnwick_screen_text(problem length "${text}" ${most})
        if(problem)
            message(FATAL_ERROR "TARNWICK_${setting}: '${text}' ${problem}: 1 to ${most} characters in any script (UTF-8), without control characters, quote or backslash")
        endif()
    endforeach()
    string(REPLACE "|" ";" lines "${finished}")
    list(LENGTH lines count)
    # The lines are checked one by one; '|' only separates them.
    string(REPLACE "|" "" joined "${finished}")
    tarnwick_screen_text(problem length "${joined}" 999)
    if(NOT count EQUAL 3)
        message(FATAL_ERROR "TARNWICK_FINISHED: '${finished}' must be three lines separated by '|', in any script (UTF-8), without control characters, quote or backslash")
    elseif(problem AND NOT problem STREQUAL "is empty")
        message(FATAL_ERROR "TARNWICK_FINISHED: '${finished}' ${problem}: three lines separated by '|', in any script (UTF-8), without control characters, quote or backslash")
    endif()
    foreach(line IN LISTS lines)
        tarnwick_screen_text(problem length "${line}" 79)
        if(length GREATER 79)
            message(FATAL_ERROR "TARNWICK_FINISHED: the line '${line}' has ${length} characters; at most 79 fit")
        endif()
    endforeach()
    # The page was checked with the site (tarnwick_maker_site).
    # Letters and digits of any script, as the default's are: of ASCII only
    # they and . _ - (no space, nor what a file name cannot hold).
    tarnwick_screen_text(problem length "${output}" 200)
    string(REGEX REPLACE "[A-Za-z0-9._-]" "" other "${output}")
    if(problem OR other MATCHES "[ -~]" OR output MATCHES "^[._-]|\\.$")
        message(FATAL_ERROR "TARNWICK_OUTPUT_NAME: '${output}' must be letters and digits of any script and . _ -, beginning with a letter or digit, without .exe")
    endif()
endfunction()

# tarnwick_check_icon(SETTING FILE): a valid .ico with 32 x 32 and 16 x 16
# images.
function(tarnwick_check_icon setting file)
    if(file MATCHES "[\"\\\\]")
        message(FATAL_ERROR "${setting}: the path '${file}' holds a quote or backslash")
    endif()
    execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_artwork.py --icon "${file}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        string(STRIP "${out}" out)
        message(FATAL_ERROR "${setting}: '${file}': ${out}")
    endif()
endfunction()

# tarnwick_maker_identity(TARGET MAKER TITLE LINK_STATUS PROMPT FINISHED
# WEBSITE_TEXT INSTALL_PAGE): an object library of base/maker_identity.cpp
# with these texts (TYPE: OBJECT for one installer, STATIC for the tests).
function(tarnwick_maker_identity target type maker title status prompt finished website page)
    tarnwick_maker_definitions(definitions "${maker}" "${title}" "${status}" "${prompt}" "${finished}" "${website}"
        "${page}")
    add_library(${target} ${type} ${CMAKE_SOURCE_DIR}/base/maker_identity.cpp)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
    # Texts only: nothing to optimise across.
    target_compile_options(${target} PRIVATE ${TARNWICK_CXX_FLAGS} -Os)
    target_compile_definitions(${target} PRIVATE WIN32_LEAN_AND_MEAN ${definitions})
endfunction()

# tarnwick_maker_definitions(OUT MAKER TITLE ...): the MAKER_* definitions
# base/maker_identity.cpp is compiled with (NAME="text" each).
function(tarnwick_maker_definitions out maker title status prompt finished website page)
    string(REPLACE "|" ";" lines "${finished}")
    list(GET lines 0 line1)
    list(GET lines 1 line2)
    list(GET lines 2 line3)
    # The default maker's installers cut a found folder at the stem of its
    # name; another maker's at its whole name.
    set(stem "")
    if(maker STREQUAL TARNWICK_DEFAULT_MAKER)
        string(SUBSTRING "${maker}" 0 4 stem)
        string(TOLOWER "${stem}" stem)
    endif()
    set(${out} MAKER_NAME="${maker}" MAKER_FOLDER_STEM="${stem}" MAKER_TITLE="${title}" MAKER_LINK_STATUS="${status}" MAKER_PROMPT="${prompt}"
        MAKER_FINISHED_1="${line1}" MAKER_FINISHED_2="${line2}" MAKER_FINISHED_3="${line3}"
        MAKER_WEBSITE_TEXT="${website}" MAKER_INSTALL_PAGE="${page}"
        MAKER_INSTALL_BUTTON_NAME="${TARNWICK_INSTALL_BUTTON_NAME}" MAKER_EXIT_BUTTON_NAME="${TARNWICK_EXIT_BUTTON_NAME}"
        MAKER_FINISH_BUTTON_NAME="${TARNWICK_FINISH_BUTTON_NAME}" PARENT_SCOPE)
endfunction()

# tarnwick_languages_rc(RC_FILE DIR LANGUAGES LANGUAGES_DIR ARTWORK MAKER
# TITLE LINK_STATUS PROMPT FINISHED INSTALL_PAGE COMPONENT...): the languages
# carried as resources, each merged from the kit's and the maker's files,
# with the maker's settings as the first language's texts where they differ
# from the kit's English, a title of the maker's own (other than the maker's
# default) as every language's that words none in the maker's files, and a
# language's own words for the components
# where it gives them (made and checked by tools/make_languages.py; one line
# names what it refuses). Without a page there is no link, and its status
# line is not measured.
# Sets TARNWICK_CARRIED_LANGUAGES in the caller: "TAG LANGID" entries.
function(tarnwick_languages_rc rc_file dir languages languages_dir artwork maker title status prompt finished page)
    set(kit ${CMAKE_SOURCE_DIR}/resources/languages)
    if(NOT languages_dir STREQUAL "")
        get_filename_component(languages_dir "${languages_dir}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
    endif()
    file(GLOB kit_files ${kit}/*.txt)
    set(watched ${kit_files} ${CMAKE_SOURCE_DIR}/tools/make_languages.py)
    if(IS_DIRECTORY "${languages_dir}")
        file(GLOB maker_files "${languages_dir}/*.txt")
        list(APPEND watched ${maker_files})
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${watched})
    string(REPLACE "|" ";" lines "${finished}")
    list(GET lines 0 line1)
    list(GET lines 1 line2)
    list(GET lines 2 line3)
    set(components)
    foreach(entry IN LISTS ARGN)
        list(APPEND components "--component=${entry}")
    endforeach()
    if(page STREQUAL "")
        list(APPEND components --no-link)
    endif()
    if(NOT artwork STREQUAL "")
        list(APPEND components --no-subtitle)
    endif()
    # The default title is the kit's template, translated in each language.
    tarnwick_maker_default(default_title TITLE "${maker}")
    if(NOT title STREQUAL default_title)
        list(APPEND components "--title=${title}")
    endif()
    execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make_languages.py --kit ${kit}
            "--maker=${languages_dir}" "--carry=${languages}" "--maker-name=${maker}" --out ${dir} --rc ${rc_file}
            --measure ${dir}/measure.txt
            "--setting=prompt=${prompt}" "--setting=finished.1=${line1}" "--setting=finished.2=${line2}"
            "--setting=finished.3=${line3}" "--setting=link.status=${status}"
            "--setting=button.install=${TARNWICK_INSTALL_BUTTON_NAME}"
            "--setting=button.exit=${TARNWICK_EXIT_BUTTON_NAME}"
            "--setting=button.finish=${TARNWICK_FINISH_BUTTON_NAME}" ${components}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${out}${err}")
    endif()
    file(GLOB made ${dir}/*.texts.lzma)
    set_source_files_properties(${rc_file} PROPERTIES OBJECT_DEPENDS "${made}")
    # Each carried language's prompt is a line of the measured texts.
    file(STRINGS ${dir}/measure.txt prompts REGEX "^[0-9A-F]+\tprompt\t")
    list(LENGTH prompts carried_count)
    set(TARNWICK_CARRIED_LANGUAGE_COUNT ${carried_count} PARENT_SCOPE)
    tarnwick_measure_language_texts("${artwork}" ${dir}/measure.txt)
endfunction()

# tarnwick_line_of(OUT TEXT INDEX): line INDEX (from 0) of TEXT, found
# without making TEXT a list.
function(tarnwick_line_of out text index)
    while(index GREATER 0)
        string(FIND "${text}" "\n" at)
        math(EXPR at "${at} + 1")
        string(SUBSTRING "${text}" ${at} -1 text)
        math(EXPR index "${index} - 1")
    endwhile()
    string(FIND "${text}" "\n" end)
    string(SUBSTRING "${text}" 0 ${end} text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# tarnwick_measure_language_texts(ARTWORK MEASURE_FILE): the screen's texts
# of every carried language (the lines tools/make_languages.py --measure
# writes), each measured in the face the installer chooses for its language,
# refused when wider than its room on the background: once, at the smallest
# scale where it does not fit. The texts stay in the file: one with a ';'
# would fall apart in a CMake list, and one with a '[' join the next.
function(tarnwick_measure_language_texts artwork measure)
    set(background ${CMAKE_SOURCE_DIR}/resources/background.bmp)
    if(NOT artwork STREQUAL "")
        get_filename_component(background "${artwork}/background.bmp" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
    endif()
    file(READ ${measure} entries)
    string(REPLACE "\n" "" joined "${entries}")
    string(LENGTH "${entries}" length)
    string(LENGTH "${joined}" count)
    math(EXPR count "${length} - ${count}")
    if(count EQUAL 0)
        return()
    endif()
    file(SHA256 ${measure} digest)
    set(percents "${TARNWICK_SCREEN_PERCENTS}")
    if(percents STREQUAL "")
        set(percents 100)
    endif()
    set(refused)
    foreach(percent IN LISTS percents)
        tarnwick_scaled_background(scale width height "${background}" ${percent})
        set(at "")
        if(NOT percent EQUAL 100)
            set(at " at ${scale}")
        endif()
        set(key "${percent}|${width}|${height}|${digest}")
        get_property(known GLOBAL PROPERTY "tarnwick_measured_languages:${key}" SET)
        if(known)
            continue()
        endif()
        tarnwick_run_settings_check(out READS ${measure} --measure-languages ${percent} ${width} ${height} ${measure})
        if(NOT out MATCHES "^measured ([0-9]+)")
            message(FATAL_ERROR "settings check: the languages' text measurement at ${scale} did not run under wine64:\n${out}")
        elseif(NOT CMAKE_MATCH_1 EQUAL count)
            message(FATAL_ERROR "settings check: measured ${CMAKE_MATCH_1} of the languages' ${count} screen texts in ${measure}")
        endif()
        string(REPLACE "\n" ";" results "${out}")
        list(FILTER results INCLUDE REGEX "^text ")
        set(i 0)
        foreach(result IN LISTS results)
            string(REGEX MATCH "^text ([^|]*)\\|([^|]*)\\|([0-9-]+)\\|([0-9-]+)" _ "${result}")
            set(pixels "${CMAKE_MATCH_3}")
            set(room "${CMAKE_MATCH_4}")
            if(pixels GREATER room AND NOT i IN_LIST refused)
                list(APPEND refused ${i})
                tarnwick_line_of(entry "${entries}" ${i})
                string(REGEX MATCH "^[^\t]*\t[^\t]*\t([^\t]*)\t([^\t]*)\t([^\t]*)\t(.*)$" _ "${entry}")
                # The kit's own text, made too wide by the maker's name or
                # pictures: the maker words it, or leaves the language out.
                set(instead "")
                string(FIND "${CMAKE_MATCH_4}" "${CMAKE_SOURCE_DIR}/resources/languages/" kit)
                if(kit EQUAL 0)
                    set(instead ": word it in a language file of the maker's (TARNWICK_LANGUAGES_DIR), or carry fewer languages (TARNWICK_LANGUAGES)")
                endif()
                message(SEND_ERROR "${CMAKE_MATCH_4}: key '${CMAKE_MATCH_3}' (language ${CMAKE_MATCH_2}): '${CMAKE_MATCH_1}' is ${pixels} pixels wide in that language's font${at}. the room there is ${room} pixels on the ${width} x ${height} background, and the screen would cut it${instead}")
            endif()
            math(EXPR i "${i} + 1")
        endforeach()
        set_property(GLOBAL PROPERTY "tarnwick_measured_languages:${key}" TRUE)
    endforeach()
endfunction()

# tarnwick_identity_rc(RC_FILE MANIFEST_FILE ICON MAKER TITLE VERSION
# SYSTEM_CODE_PAGE): the icon and the manifest of one installer. The
# manifest names the maker, its title and the installer's version (four
# numbers); SYSTEM_CODE_PAGE leaves out the UTF-8 code page. PERCENTS: the
# scales the installer carries; with 100 alone it declares no DPI awareness,
# and Windows enlarges its window rather than showing it small.
function(tarnwick_identity_rc rc_file manifest_file icon maker title version system_code_page percents)
    set(template ${CMAKE_SOURCE_DIR}/resources/installer.manifest.in)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${template})
    file(READ ${template} manifest)
    if(system_code_page)
        string(REGEX REPLACE "[ ]*<activeCodePage[^\n]*\n" "" stripped "${manifest}")
        if(stripped STREQUAL manifest)
            message(FATAL_ERROR "${template}: no activeCodePage line to leave out")
        endif()
        set(manifest "${stripped}")
    endif()
    if(percents STREQUAL "100")
        string(REGEX REPLACE "[ ]*<!-- Drawn at each monitor's[^>]*-->\n[ ]*<dpiAware [^\n]*\n[ ]*<dpiAwareness [^\n]*\n"
            "" stripped "${manifest}")
        if(stripped STREQUAL manifest)
            message(FATAL_ERROR "${template}: no DPI awareness lines to leave out")
        endif()
        set(manifest "${stripped}")
    endif()
    # The identity's name takes ASCII letters, digits and dots: the maker's
    # name without the rest, words joined by dots.
    string(REGEX REPLACE "[^A-Za-z0-9 ._-]" "" manifest_name "${maker}")
    string(REGEX REPLACE "^[ ._-]+|[ ._-]+$" "" manifest_name "${manifest_name}")
    string(REGEX REPLACE "[ ]+" "." manifest_name "${manifest_name}")
    if(manifest_name STREQUAL "")
        set(manifest_name "Plugins.Setup")
    else()
        set(manifest_name "${manifest_name}.Plugins.Setup")
    endif()
    tarnwick_version_numbers(numbers "${version}")
    string(REPLACE "," "." manifest_version "${numbers}")
    string(REPLACE "&" "&amp;" manifest_description "${title}")
    string(REPLACE "<" "&lt;" manifest_description "${manifest_description}")
    string(REPLACE ">" "&gt;" manifest_description "${manifest_description}")
    string(CONFIGURE "${manifest}" manifest @ONLY)
    file(CONFIGURE OUTPUT ${manifest_file} CONTENT "${manifest}" @ONLY)
    file(CONFIGURE OUTPUT ${rc_file} @ONLY CONTENT [[
// Generated: the installer's icon and manifest. The manifest asks for
// administrator rights outright: a virtualised write into Program Files or
// HKLM would "succeed" where no image editor ever looks.
MAINICON ICON "@icon@"
1 24 "@manifest_file@"
]])
    set_source_files_properties(${rc_file} PROPERTIES OBJECT_DEPENDS "${icon};${manifest_file}" GENERATED TRUE)
endfunction()
