# tarnwick_is_script_text(OUT TEXT): whether TEXT may stand in a resource
# script's string as it is: printable ASCII (other bytes would depend on code
# pages) without a quote or backslash (which would end or escape it).
function(tarnwick_is_script_text out text)
    if(text MATCHES "^[ -~]*$" AND NOT text MATCHES "[\"\\\\]")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# tarnwick_screen_text(OUT_PROBLEM OUT_UNITS TEXT MOST [SEPARATOR...]): a text
# the installer shows (title, screen, reader, version resource), held as
# UTF-8 in C strings and resource scripts and shown as UTF-16, in any
# script. OUT_PROBLEM is empty, or says in a few words why the text cannot
# be shown: not UTF-8, a control character (C0, DEL, C1), a quote or
# backslash (which would end or escape its string), one of the setting's
# own separators, empty, or more than MOST characters. OUT_UNITS: its
# length in UTF-16 units, which Windows and the installer's fields count.
function(tarnwick_screen_text out_problem out_units text most)
    string(HEX "${text}" hex)
    # Each alternative takes whole bytes (two hex digits): printable ASCII;
    # two bytes, not C1 controls; three, not overlong nor surrogates; four,
    # up to U+10FFFF.
    set(ascii "2[0-9a-f]|[3-6][0-9a-f]|7[0-9a-e]")
    set(two "c2[ab][0-9a-f]|(c[3-9a-f]|d[0-9a-f])[89ab][0-9a-f]")
    set(three "e0[ab][0-9a-f][89ab][0-9a-f]|(e[1-9a-c]|e[ef])[89ab][0-9a-f][89ab][0-9a-f]|ed[89][0-9a-f][89ab][0-9a-f]")
    set(four "f0(9[0-9a-f]|[ab][0-9a-f])[89ab][0-9a-f][89ab][0-9a-f]|f[1-3][89ab][0-9a-f][89ab][0-9a-f][89ab][0-9a-f]|f48[0-9a-f][89ab][0-9a-f][89ab][0-9a-f]")
    set(any_character "([0-7][0-9a-f]|c[2-9a-f][89ab][0-9a-f]|d[0-9a-f][89ab][0-9a-f]|${three}|${four})")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\1;" bytes "${hex}")
    string(REGEX REPLACE ";$" "" bytes "${bytes}")
    set(leads ${bytes})
    list(FILTER leads EXCLUDE REGEX "^[89ab]")
    set(pairs ${bytes})
    list(FILTER pairs INCLUDE REGEX "^f")
    list(LENGTH leads units)
    list(LENGTH pairs extra)
    math(EXPR units "${units} + ${extra}")
    set(problem "")
    if(NOT hex MATCHES "^${any_character}*$")
        set(problem "is not UTF-8 text")
    elseif(NOT hex MATCHES "^(${ascii}|${two}|${three}|${four})*$")
        set(problem "holds a control character")
    elseif(text MATCHES "[\"\\\\]")
        set(problem "holds a quote or backslash")
    endif()
    foreach(separator IN LISTS ARGN)
        if(problem STREQUAL "" AND text MATCHES "[${separator}]")
            set(problem "holds '${separator}', which separates the setting's parts")
        endif()
    endforeach()
    if(problem STREQUAL "" AND units EQUAL 0)
        set(problem "is empty")
    elseif(problem STREQUAL "" AND units GREATER most)
        set(problem "has ${units} characters, more than the ${most} that fit")
    endif()
    set(${out_problem} "${problem}" PARENT_SCOPE)
    set(${out_units} ${units} PARENT_SCOPE)
endfunction()

# tarnwick_refuse_list_breaks(SETTING TEXT [LANGUAGE_KEYS]): stops the
# configure when a single text would not come through CMake's lists whole.
# The build passes each text on in lists (definitions, arguments): a ';'
# separates a list's items, and a '[' without its ']' makes an item run on
# over the separators after it, joining the next items to it. A language
# file holds any character: where the text has a language key, the line
# says so.
function(tarnwick_refuse_list_breaks setting text)
    set(instead "")
    if(ARGN)
        set(instead ": a language file (TARNWICK_LANGUAGES_DIR) can give it, as ${ARGN}")
    endif()
    if(text MATCHES ";")
        message(FATAL_ERROR "${setting}: '${text}' holds ';', which CMake takes for the separator of a list's items, so the build would cut the text there${instead}")
    endif()
    # The brackets alone, matched pairs taken out: a '[' left over is open.
    string(REGEX REPLACE "[^][]" "" open "${text}")
    while(open MATCHES "\\[\\]")
        string(REPLACE "[]" "" open "${open}")
    endwhile()
    if(open MATCHES "\\[")
        message(FATAL_ERROR "${setting}: '${text}' holds a '[' without its ']', which makes an item of a CMake list run on over the items after it, so the build would join other texts to it${instead}")
    endif()
endfunction()
