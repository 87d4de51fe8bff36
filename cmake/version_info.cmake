# The version resource: its settings checked and its resource script
# written. Plain functions, so that tests/app/version_settings_test.cmake can
# run them with cmake -P.
include(${CMAKE_CURRENT_LIST_DIR}/script_text.cmake)
get_filename_component(TARNWICK_VERSION_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/../resources/version_info.rc.in ABSOLUTE)

# tarnwick_version_numbers(OUT VERSION): the version's four numbers, separated
# by commas as the version resource wants them; a wrong version stops.
function(tarnwick_version_numbers out version)
    if(NOT version MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
        message(FATAL_ERROR "TARNWICK_VERSION: '${version}' is not one to four numbers separated by dots (1.0.0)")
    endif()
    string(REPLACE "." ";" numbers "${version}")
    set(clean)
    foreach(n IN LISTS numbers)
        string(LENGTH "${n}" digits)
        if(digits GREATER 5 OR n GREATER 65535)
            message(FATAL_ERROR "TARNWICK_VERSION: '${version}': each number is at most 65535")
        endif()
        # Without leading zeros, which would make a number octal in the
        # resource script.
        math(EXPR n "${n} + 0")
        list(APPEND clean ${n})
    endforeach()
    list(LENGTH clean count)
    while(count LESS 4)
        list(APPEND clean 0)
        math(EXPR count "${count} + 1")
    endwhile()
    string(REPLACE ";" "," clean "${clean}")
    set(${out} "${clean}" PARENT_SCOPE)
endfunction()

# tarnwick_version_rc(RC_FILE VERSION COMPANY PRODUCT DESCRIPTION COPYRIGHT
# ORIGINAL_FILENAME): writes the version resource script, after refusing what
# would not make a valid one.
function(tarnwick_version_rc rc_file version company product description copyright filename)
    tarnwick_version_numbers(version_commas "${version}")
    set(version_text "${version}")
    foreach(field COMPANY PRODUCT DESCRIPTION COPYRIGHT ORIGINAL_FILENAME)
        string(TOLOWER "${field}" var)
        if(var STREQUAL "original_filename")
            set(var filename)
        endif()
        set(text "${${var}}")
        tarnwick_refuse_list_breaks(TARNWICK_${field} "${text}")
        tarnwick_screen_text(problem length "${text}" 200)
        if(problem)
            message(FATAL_ERROR "TARNWICK_${field}: '${text}' ${problem}: 1 to 200 characters in any script (UTF-8), without control characters, quote or backslash")
        endif()
        set(version_${var} "${text}")
    endforeach()
    configure_file(${TARNWICK_VERSION_TEMPLATE} ${rc_file} @ONLY)
endfunction()
