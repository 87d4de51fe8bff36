# Payload resources of type 3000. Without TARNWICK_PAYLOAD the build embeds
# the generated demo payload; a maker names its own files instead.
# Debian's own Python where there is one: it has Pillow (python3-pil), and
# starts at once where a Python manager's shim on the PATH takes half a
# second a call.
find_program(Python3_EXECUTABLE python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(Python3_EXECUTABLE python3 REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/maker_settings.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/version_info.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/deployment.cmake)

# tarnwick_payload_rc(RC_FILE PAIRS...): makes, at build time, a resource
# script that embeds each NAME=FILE pair as a resource named NAME: of type
# 3000 as it is, or packed (type 3001, with TARNWICK_COMPRESSION lzma) when
# packing makes it at least 5% smaller (tools/pack_resources.py). Beside
# them it embeds the table of the plug-in images' widths
# (IDR_PAYLOAD_WIDTHS), which tools/payload_widths.py finds in the files
# when they are built: a plug-in may be built by this build.
function(tarnwick_payload_rc rc_file)
    set(widths_file ${rc_file}.widths)
    set(files)
    set(names)
    set(pairs)
    foreach(pair IN LISTS ARGN)
        if(NOT pair MATCHES "^([A-Za-z_][A-Za-z0-9_.:-]*)=(.+)$")
            message(FATAL_ERROR "payload: '${pair}' is not NAME=FILE (NAME: letters, digits, _ . : -, not starting with a digit)")
        endif()
        string(TOUPPER "${CMAKE_MATCH_1}" res_name)
        get_filename_component(res_file "${CMAKE_MATCH_2}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
        if(res_file MATCHES "[\"\\\\]")
            message(FATAL_ERROR "payload: the path '${res_file}' holds a quote or backslash")
        endif()
        list(APPEND pairs "${res_name}=${res_file}")
        list(APPEND files "${res_file}")
        list(APPEND names ${res_name})
    endforeach()
    # For the installers built with it: their components must name its items.
    set_property(GLOBAL PROPERTY "tarnwick_payload_names:${rc_file}" ${names})
    set(packed ${rc_file}.packed)
    add_custom_command(OUTPUT ${rc_file} BYPRODUCTS ${widths_file}
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/payload_widths.py ${widths_file} ${pairs}
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pack_resources.py payload ${TARNWICK_COMPRESSION}
            ${rc_file} ${packed} --widths ${CMAKE_SOURCE_DIR}/resources/resource_ids.h ${widths_file} ${pairs}
        DEPENDS ${files} ${CMAKE_SOURCE_DIR}/tools/pack_resources.py ${CMAKE_SOURCE_DIR}/tools/payload_widths.py
        COMMENT "Packing the payload of ${rc_file}"
        VERBATIM)
    # The packed files and the widths the script names are made with it.
    set_source_files_properties(${rc_file} PROPERTIES OBJECT_DEPENDS "${files};${widths_file}" GENERATED TRUE)
endfunction()

# The demo payload is made only for a build that embeds it, or tests it.
set(payload_dir ${CMAKE_BINARY_DIR}/payload)
set(demo_files
    ${payload_dir}/glimmerock_demo.8bf
    ${payload_dir}/textures03.8tx
    ${payload_dir}/textures04.8tx)
add_custom_command(OUTPUT ${demo_files}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make_payload.py ${payload_dir}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_payload.py
    COMMENT "Generating the demo payload")
if(TARNWICK_PAYLOAD STREQUAL "" OR TARNWICK_TESTS)
    add_custom_target(tarnwick_demo_payload ALL DEPENDS ${demo_files})
endif()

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

# The installer's link: link-time optimisation across all its code, no time
# stamp in the header (two builds of one source give the same bytes), and its
# own entry point instead of the C runtime's start-up.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(entry _installerStart@0)
else()
    set(entry installerStart)
endif()
set(TARNWICK_INSTALLER_LINK ${TARNWICK_CXX_FLAGS} -Os -nostartfiles -Wl,-e,${entry}
    -s -Wl,--gc-sections -Wl,--no-insert-timestamp)

if(NOT TARNWICK_SIGN_PKCS12 STREQUAL "")
    foreach(file TARNWICK_SIGN_PKCS12 TARNWICK_SIGN_PASSWORD_FILE)
        if(NOT IS_ABSOLUTE "${${file}}" OR NOT EXISTS "${${file}}")
            message(FATAL_ERROR "${file}: '${${file}}' is not an existing file named by its full path")
        endif()
    endforeach()
    find_program(TARNWICK_OSSLSIGNCODE osslsigncode REQUIRED)
    # A key the password does not open is refused now, not after the build.
    # Older PKCS#12 files use ciphers that OpenSSL 3 keeps in its legacy set.
    find_program(TARNWICK_OPENSSL openssl REQUIRED)
    foreach(legacy "" -legacy)
        execute_process(COMMAND ${TARNWICK_OPENSSL} pkcs12 ${legacy} -in ${TARNWICK_SIGN_PKCS12}
                -passin file:${TARNWICK_SIGN_PASSWORD_FILE} -noout
            RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
        if(rc EQUAL 0)
            break()
        endif()
        if(legacy STREQUAL "")
            set(reason "${err}")
        endif()
    endforeach()
    if(NOT rc EQUAL 0)
        string(STRIP "${reason}" reason)
        message(FATAL_ERROR "TARNWICK_SIGN_PKCS12: '${TARNWICK_SIGN_PKCS12}' does not open with the password in TARNWICK_SIGN_PASSWORD_FILE ('${TARNWICK_SIGN_PASSWORD_FILE}'), or is no PKCS#12 file. openssl says:\n  ${reason}")
    endif()
    # An expired certificate, or one not made for signing code, is refused
    # now: its signature would only be found untrusted by the customers.
    execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_signing_key.py ${TARNWICK_OPENSSL}
            ${TARNWICK_SIGN_PKCS12} ${TARNWICK_SIGN_PASSWORD_FILE}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(STRIP "${out}" out)
    if(NOT rc EQUAL 0)
        if(out STREQUAL "")
            set(out "the check could not run: ${err}")
        endif()
        message(FATAL_ERROR "TARNWICK_SIGN_PKCS12: '${TARNWICK_SIGN_PKCS12}': ${out}")
    endif()
    string(REPLACE "\n" ";" lines "${out}")
    foreach(line IN LISTS lines)
        if(line MATCHES "^soon: (.*)$")
            message(WARNING "TARNWICK_SIGN_PKCS12: '${TARNWICK_SIGN_PKCS12}': ${CMAKE_MATCH_1}")
        else()
            message(STATUS "Signing with ${line}")
        endif()
    endforeach()
endif()

set(res ${CMAKE_SOURCE_DIR}/resources)
file(GLOB TARNWICK_RESOURCE_FILES CONFIGURE_DEPENDS ${res}/*.bmp ${res}/*.cur ${res}/*.ico ${res}/*.manifest ${res}/*.rc ${res}/*.h)

# tarnwick_add_installer(TARGET RC_FILE [COMPONENTS entry...] [ARTWORK dir]
#                        [ARTWORK_SCALES scale...] [LANGUAGES tag...] [LANGUAGES_DIR dir]
#                        [MAKER m] [TITLE t] ... [VERSION v] [COMPANY c] ...):
# the installer executable with the payload of that resource script (made by
# tarnwick_payload_rc in the same folder), the components, the artwork
# folder and its scales given, by default those of TARNWICK_COMPONENTS,
# TARNWICK_ARTWORK and TARNWICK_ARTWORK_SCALES.
# The maker's name, its texts, icon and version resource take the TARNWICK_*
# settings unless given (MAKER, TITLE, LINK_STATUS, PROMPT, FINISHED,
# WEBSITE_TEXT, INSTALL_PAGE, ICON, VERSION, COMPANY, PRODUCT, DESCRIPTION,
# COPYRIGHT, ORIGINAL_FILENAME); a setting left empty follows the maker.
# INSTALL_PAGE none: an installer without the link.
# OUTPUT_NAME names the file (by default the target's name).
# SYSTEM_CODE_PAGE leaves the UTF-8 code page out of the manifest: the
# installer as Windows before 10 1903 runs it. COMMAND_LINE makes it
# deployable whatever its payload holds. With TARNWICK_SIGN_PKCS12 the
# finished executable is signed.
function(tarnwick_add_installer target payload_rc)
    set(fields MAKER PROMPT FINISHED WEBSITE_TEXT INSTALL_PAGE ICON VERSION)
    cmake_parse_arguments(I "SYSTEM_CODE_PAGE;COMMAND_LINE" "ARTWORK;LANGUAGES_DIR;WORDED_BUTTONS;${fields};${TARNWICK_MAKER_FIELDS}"
        "COMPONENTS;ARTWORK_SCALES;LANGUAGES" ${ARGN})
    if(NOT DEFINED I_WORDED_BUTTONS)
        set(I_WORDED_BUTTONS "${TARNWICK_WORDED_BUTTONS}")
    endif()
    set(worded)
    if(I_WORDED_BUTTONS)
        set(worded WORDED)
    endif()
    if(NOT DEFINED I_ARTWORK_SCALES)
        set(I_ARTWORK_SCALES "${TARNWICK_ARTWORK_SCALES}")
    endif()
    if(NOT DEFINED I_COMPONENTS)
        set(I_COMPONENTS ${TARNWICK_COMPONENTS})
    endif()
    if(NOT DEFINED I_ARTWORK)
        set(I_ARTWORK "${TARNWICK_ARTWORK}")
    endif()
    foreach(setting LANGUAGES LANGUAGES_DIR)
        if(NOT DEFINED I_${setting})
            set(I_${setting} "${TARNWICK_${setting}}")
        endif()
    endforeach()
    # The setting's none (no link) as the maker gave it: the build's own
    # variable holds no page for it, which would ask for the site again.
    if(NOT DEFINED I_INSTALL_PAGE AND "$CACHE{TARNWICK_INSTALL_PAGE}" STREQUAL "none")
        set(I_INSTALL_PAGE none)
    endif()
    # An installer without the link takes no link text from the settings.
    if(I_INSTALL_PAGE STREQUAL "none" AND NOT DEFINED I_WEBSITE_TEXT)
        set(I_WEBSITE_TEXT "")
    endif()
    foreach(field IN LISTS fields)
        if(NOT DEFINED I_${field})
            set(I_${field} "${TARNWICK_${field}}")
        endif()
    endforeach()
    set(output_name "${I_OUTPUT_NAME}")
    if(NOT DEFINED I_OUTPUT_NAME)
        set(output_name ${target})
    elseif(I_OUTPUT_NAME STREQUAL "")
        tarnwick_maker_default(output_name OUTPUT_NAME "${I_MAKER}")
    endif()
    foreach(field IN LISTS TARNWICK_MAKER_FIELDS)
        if(NOT DEFINED I_${field} OR I_${field} STREQUAL "")
            set(I_${field} "$CACHE{TARNWICK_${field}}")
            if(I_${field} STREQUAL "")
                tarnwick_maker_default(I_${field} ${field} "${I_MAKER}" ${output_name})
            endif()
        endif()
    endforeach()
    tarnwick_maker_site(I_WEBSITE_TEXT I_INSTALL_PAGE "${I_MAKER}" "${I_WEBSITE_TEXT}" "${I_INSTALL_PAGE}")
    tarnwick_check_maker_texts("${I_MAKER}" "${I_TITLE}" "${I_LINK_STATUS}" "${I_PROMPT}" "${I_FINISHED}"
        "${I_WEBSITE_TEXT}" "${I_INSTALL_PAGE}" "${output_name}")
    if(I_ICON STREQUAL "")
        set(I_ICON ${CMAKE_SOURCE_DIR}/resources/main_icon.ico)
        if(NOT I_ARTWORK STREQUAL "")
            get_filename_component(artwork_icon "${I_ARTWORK}/main_icon.ico" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
            if(EXISTS "${artwork_icon}")
                set(I_ICON "${artwork_icon}")
            endif()
        endif()
        set(icon_setting "TARNWICK_ARTWORK's main_icon.ico")
    else()
        get_filename_component(I_ICON "${I_ICON}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
        set(icon_setting TARNWICK_ICON)
    endif()
    if(NOT I_ICON STREQUAL "${CMAKE_SOURCE_DIR}/resources/main_icon.ico")
        tarnwick_check_icon("${icon_setting}" "${I_ICON}")
    endif()
    set(screen_rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_screen.rc)
    tarnwick_screen_rc(${screen_rc} ${worded} ARTWORK "${I_ARTWORK}" ARTWORK_SCALES ${I_ARTWORK_SCALES}
        COMPONENTS ${I_COMPONENTS})
    get_property(payload_names GLOBAL PROPERTY "tarnwick_payload_names:${payload_rc}")
    tarnwick_check_component_names("${payload_names}" ${I_COMPONENTS})
    tarnwick_check_text_widths("${I_ARTWORK}" "${I_COMPONENTS}" "${I_LINK_STATUS}" "${I_PROMPT}" "${I_FINISHED}"
        "${I_WEBSITE_TEXT}")
    set(version_rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    tarnwick_version_rc(${version_rc} "${I_VERSION}" "${I_COMPANY}" "${I_PRODUCT}" "${I_DESCRIPTION}"
        "${I_COPYRIGHT}" "${I_ORIGINAL_FILENAME}")

    set(identity_rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_identity.rc)
    tarnwick_identity_rc(${identity_rc} ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest "${I_ICON}" "${I_MAKER}"
        "${I_TITLE}" "${I_VERSION}" "${I_SYSTEM_CODE_PAGE}" "${TARNWICK_SCREEN_PERCENTS}")
    set(languages_rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_languages.rc)
    tarnwick_languages_rc(${languages_rc} ${CMAKE_CURRENT_BINARY_DIR}/${target}-languages "${I_LANGUAGES}"
        "${I_LANGUAGES_DIR}" "${I_ARTWORK}" "${I_MAKER}" "${I_TITLE}" "${I_LINK_STATUS}" "${I_PROMPT}" "${I_FINISHED}"
        "${I_INSTALL_PAGE}" ${I_COMPONENTS})
    if(I_WORDED_BUTTONS AND TARNWICK_CARRIED_LANGUAGE_COUNT GREATER 1)
        message(FATAL_ERROR "TARNWICK_WORDED_BUTTONS: worded buttons speak one language, but the installer carries ${TARNWICK_CARRIED_LANGUAGE_COUNT} (TARNWICK_LANGUAGES): carry one, or give wordless buttons")
    endif()
    tarnwick_maker_identity(${target}_maker OBJECT "${I_MAKER}" "${I_TITLE}" "${I_LINK_STATUS}" "${I_PROMPT}"
        "${I_FINISHED}" "${I_WEBSITE_TEXT}" "${I_INSTALL_PAGE}")

    # Where the installer is linked (a release keeps it apart, in built/).
    set(installer_dir ${CMAKE_CURRENT_BINARY_DIR})
    if(CMAKE_RUNTIME_OUTPUT_DIRECTORY)
        set(installer_dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    endif()
    tarnwick_deployment(${target} ${payload_rc} "${I_MAKER}" "${I_COMPANY}" "${I_PRODUCT}" "${I_VERSION}"
        "${I_INSTALL_PAGE}" "${I_DESCRIPTION}" ${identity_rc} ${version_rc} ${languages_rc}
        ${target}_maker "${I_COMMAND_LINE}" ${installer_dir}/${output_name}.exe)

    add_executable(${target} WIN32
        ${CMAKE_SOURCE_DIR}/resources/installer.rc
        ${TARNWICK_DEPLOYMENT_RC}
        ${screen_rc}
        ${version_rc}
        ${languages_rc}
        ${payload_rc})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output_name})
    # The installer's code optimised as a whole (tarnwick_installer_core),
    # the system's libraries it calls, and msvcrt for the calls to memset
    # and memcpy that the optimisation adds.
    target_link_libraries(${target} PRIVATE ${TARNWICK_INSTALLER_CORE} ${target}_maker msvcrt user32 gdi32
        advapi32 shell32 ole32 uuid)
    add_dependencies(${target} tarnwick_installer_core)
    target_link_options(${target} PRIVATE ${TARNWICK_STATIC_LINK} ${TARNWICK_INSTALLER_LINK})
    set_source_files_properties(${CMAKE_SOURCE_DIR}/resources/installer.rc PROPERTIES OBJECT_DEPENDS "${TARNWICK_RESOURCE_FILES}")

    if(NOT TARNWICK_SIGN_PKCS12 STREQUAL "")
        # A failed signing leaves neither a half-written nor an unsigned
        # installer behind (cmake/sign_installer.cmake).
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -DOSSLSIGNCODE=${TARNWICK_OSSLSIGNCODE} -DEXE=$<TARGET_FILE:${target}>
                -DPKCS12=${TARNWICK_SIGN_PKCS12} -DPASSWORD_FILE=${TARNWICK_SIGN_PASSWORD_FILE}
                -DPRODUCT=${I_PRODUCT} -DTIMESTAMP_URL=${TARNWICK_SIGN_TIMESTAMP_URL}
                -P ${CMAKE_SOURCE_DIR}/cmake/sign_installer.cmake
            COMMENT "Signing ${target}"
            VERBATIM)
    endif()
endfunction()
