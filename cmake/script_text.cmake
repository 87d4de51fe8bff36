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
