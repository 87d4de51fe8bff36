# Reads a maker's settings file and writes it as an initial cache for CMake
# (cmake -C). The settings file is a CMake script of set() commands, one per
# setting, kept under version control beside the maker's files:
#
#   set(TARNWICK_MAKER "Ferncastle")
#   set(TARNWICK_PAYLOAD "FERNBLUR_X86.8BF=plugins/fernblur32.8bf" "FERNBLUR_X64.8BF=plugins/fernblur64.8bf")
#
# A relative path in it (a payload file, the artwork folder, the icon, the
# languages' folder, the signing key and its password file) is taken from
# the settings file's folder. A TARNWICK_ name that is no setting is
# refused: a misspelt setting would otherwise quietly keep its default.
#
# usage: cmake -DSETTINGS=FILE -DOUTPUT=FILE -P read_settings.cmake
cmake_minimum_required(VERSION 3.18)

set(known_settings PAYLOAD COMPONENTS COMPRESSION ARTWORK ARTWORK_SCALES MAKER TITLE LINK_STATUS PROMPT FINISHED
    WEBSITE_TEXT INSTALL_PAGE INSTALL_BUTTON_NAME EXIT_BUTTON_NAME FINISH_BUTTON_NAME ICON OUTPUT_NAME VERSION
    COMPANY PRODUCT DESCRIPTION COPYRIGHT ORIGINAL_FILENAME LANGUAGES LANGUAGES_DIR SIGN_PKCS12 SIGN_PASSWORD_FILE
    SIGN_TIMESTAMP_URL COMMAND_LINE PRODUCT_ID DOWNLOAD_URL LICENSE)
set(path_settings ARTWORK ICON LANGUAGES_DIR SIGN_PKCS12 SIGN_PASSWORD_FILE)

if(NOT EXISTS "${SETTINGS}" OR IS_DIRECTORY "${SETTINGS}")
    message(FATAL_ERROR "settings file '${SETTINGS}': no such file")
endif()
get_filename_component(settings_dir "${SETTINGS}" DIRECTORY)

# The file's own variables only: it is read in a scope of its own.
function(tarnwick_read_settings file out_names)
    include("${file}")
    get_cmake_property(names VARIABLES)
    list(FILTER names INCLUDE REGEX "^TARNWICK_")
    foreach(name IN LISTS names)
        set(${name} "${${name}}" PARENT_SCOPE)
    endforeach()
    set(${out_names} "${names}" PARENT_SCOPE)
endfunction()
set(before_names)
get_cmake_property(before_names VARIABLES)
list(FILTER before_names INCLUDE REGEX "^TARNWICK_")
tarnwick_read_settings("${SETTINGS}" names)
list(REMOVE_ITEM names ${before_names})

set(cache "# Made from ${SETTINGS} by cmake/read_settings.cmake.\n")
foreach(name IN LISTS names)
    string(REGEX REPLACE "^TARNWICK_" "" setting "${name}")
    if(NOT setting IN_LIST known_settings)
        string(REPLACE ";" ", " known "${known_settings}")
        message(FATAL_ERROR "settings file '${SETTINGS}': ${name} is no setting (the settings: TARNWICK_ and one of ${known})")
    endif()
    set(value "${${name}}")
    if(setting IN_LIST path_settings AND NOT value STREQUAL "")
        get_filename_component(value "${value}" ABSOLUTE BASE_DIR "${settings_dir}")
    elseif(setting STREQUAL "PAYLOAD")
        set(pairs)
        foreach(pair IN LISTS value)
            if(pair MATCHES "^([^=]*)=(.+)$")
                get_filename_component(file "${CMAKE_MATCH_2}" ABSOLUTE BASE_DIR "${settings_dir}")
                set(pair "${CMAKE_MATCH_1}=${file}")
            endif()
            list(APPEND pairs "${pair}")
        endforeach()
        set(value "${pairs}")
    endif()
    if(value MATCHES "]==]")
        message(FATAL_ERROR "settings file '${SETTINGS}': ${name} holds ']==]', which this reader cannot pass on")
    endif()
    string(APPEND cache "set(${name} [==[${value}]==] CACHE STRING \"\")\n")
endforeach()
file(WRITE "${OUTPUT}" "${cache}")
