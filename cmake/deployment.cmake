# What an installer needs to be deployed and removed again: the command
# line, the Apps & features entry and the uninstaller it writes. An
# installer whose payload holds a plug-in image carries them (the build
# finds out when it packs the payload), and so does every installer of a
# build with TARNWICK_COMMAND_LINE; the demo installer carries none.

option(TARNWICK_COMMAND_LINE "Every installer takes the command line and writes its uninstaller, whatever its payload" OFF)
set(TARNWICK_PRODUCT_ID "" CACHE STRING
    "The product's id: the Apps & features entry's key and the winget package (empty: <maker>.<product>, their letters and digits)")
set(TARNWICK_DOWNLOAD_URL "" CACHE STRING
    "The https:// address the released installer is downloaded from, for its winget manifest (empty: no manifest)")
set(TARNWICK_LICENSE "Proprietary" CACHE STRING "The licence the winget manifest names")

# tarnwick_write_if_changed(FILE TEXT): the text as it is (no @VAR@ or
# ${VAR} replaced), written only when it changed, so nothing is rebuilt for it.
function(tarnwick_write_if_changed file text)
    if(EXISTS "${file}")
        file(READ "${file}" old)
        if(old STREQUAL text)
            return()
        endif()
    endif()
    file(WRITE "${file}" "${text}")
endfunction()

# tarnwick_product_id(OUT MAKER PRODUCT): the default id, "Maker.Product"
# with what a package id cannot hold left out, each part at most 32
# characters.
function(tarnwick_product_id out maker product)
    # Python cuts whole characters, as Windows counts them (UTF-16 units).
    execute_process(COMMAND ${Python3_EXECUTABLE} -c [[
import re, sys
def part(text):
    text = re.sub(r"[ -/:-@\[-`{-~]", "", text)
    cut = ""
    for c in text:
        if len((cut + c).encode("utf-16-le")) > 64:
            break
        cut += c
    return cut or "Plugins"
print(part(sys.argv[1]) + "." + part(sys.argv[2]), end="")
]] "${maker}" "${product}" OUTPUT_VARIABLE id RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "tarnwick_product_id: Python could not make the product id of '${maker}' and '${product}'")
    endif()
    set(${out} "${id}" PARENT_SCOPE)
endfunction()

# tarnwick_check_product_id(ID): two to eight parts joined by dots, each 1
# to 32 characters and none of what a registry key or a winget package id
# cannot hold.
function(tarnwick_check_product_id id)
    set(rule "two to eight parts separated by dots, each 1 to 32 characters, no spaces, and none of \\ / : * ? \" < > |")
    if(id MATCHES "[][\\\\/:*?\"<>| \t;]" OR id MATCHES "^\\.|\\.$|\\.\\.")
        message(FATAL_ERROR "TARNWICK_PRODUCT_ID: '${id}' must be ${rule}, for example Quillmoss.LanternGlow")
    endif()
    string(REPLACE "." ";" parts "${id}")
    list(LENGTH parts count)
    if(count LESS 2 OR count GREATER 8)
        message(FATAL_ERROR "TARNWICK_PRODUCT_ID: '${id}' has ${count} part(s); it must be ${rule}, for example Quillmoss.LanternGlow")
    endif()
    foreach(part IN LISTS parts)
        tarnwick_screen_text(problem units "${part}" 32)
        if(problem)
            message(FATAL_ERROR "TARNWICK_PRODUCT_ID: the part '${part}' of '${id}' ${problem}; it must be ${rule}, for example Quillmoss.LanternGlow")
        endif()
    endforeach()
endfunction()

# tarnwick_check_product_folder(PRODUCT): the product's name names the
# uninstaller's folder under Program Files\<maker>.
function(tarnwick_check_product_folder product)
    string(TOUPPER "${product}" upper)
    if(product MATCHES "[<>:/|?*]" OR product MATCHES "^[ .]|[ .]$" OR
       upper MATCHES "^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])($|\\.)")
        message(FATAL_ERROR "TARNWICK_PRODUCT: '${product}' names the uninstaller's folder (Program Files\\<maker>\\<product>), which cannot hold < > : / | ? *, begin or end with a space or dot, or be a device's name")
    endif()
endfunction()

# tarnwick_deployment(TARGET PAYLOAD_RC MAKER COMPANY PRODUCT VERSION PAGE
# DESCRIPTION IDENTITY_RC VERSION_RC LANGUAGES_RC MAKER_OBJECTS FORCED
# INSTALLER_EXE): the
# uninstaller of the installer TARGET (TARGET_uninstall, signed as the
# installer is), and the resource script that carries it with the
# product's facts when the installer is deployable (TARGET_deployment.rc,
# made when the payload is packed). Sets TARNWICK_DEPLOYMENT_RC in the
# caller: the script of the installer's identity and of that. Writes TARGET_deployment.txt, the facts a release's manifest
# takes.
function(tarnwick_deployment target payload_rc maker company product version page description identity_rc
         version_rc languages_rc maker_objects forced installer_exe)
    tarnwick_check_product_folder("${product}")
    set(id "$CACHE{TARNWICK_PRODUCT_ID}")
    if(id STREQUAL "")
        tarnwick_product_id(id "${maker}" "${product}")
    endif()
    tarnwick_check_product_id("${id}")
    set(dir ${CMAKE_CURRENT_BINARY_DIR})
    # UTF-8 lines, key=value: read by the installer and the uninstaller.
    set(facts "id=${id}\nmaker=${maker}\nproduct=${product}\npublisher=${company}\nversion=${version}\nsite=${page}\n")
    tarnwick_write_if_changed(${dir}/${target}_facts.txt "${facts}")
    tarnwick_write_if_changed(${dir}/${target}_deployment.txt
        "${facts}description=${description}\nlicense=${TARNWICK_LICENSE}\ndownload=${TARNWICK_DOWNLOAD_URL}\n")

    set(uninstaller ${target}_uninstall)
    file(CONFIGURE OUTPUT ${dir}/${uninstaller}_role.rc @ONLY CONTENT [[
// Generated: the uninstaller's facts, and its role.
#include "@CMAKE_SOURCE_DIR@/resources/resource_ids.h"
IDR_DEPLOYMENT RCDATA "@dir@/@target@_facts.txt"
IDR_UNINSTALLER_ROLE RCDATA { 1 }
]])
    set_source_files_properties(${dir}/${uninstaller}_role.rc PROPERTIES OBJECT_DEPENDS ${dir}/${target}_facts.txt)
    # Its own copies of the installer's scripts (made when CMake configures):
    # a script belongs to one target.
    set(scripts)
    foreach(rc IN ITEMS ${identity_rc} ${version_rc} ${languages_rc})
        get_filename_component(name ${rc} NAME)
        configure_file(${rc} ${dir}/${uninstaller}-${name} COPYONLY)
        get_source_file_property(depends ${rc} OBJECT_DEPENDS)
        if(depends)
            set_source_files_properties(${dir}/${uninstaller}-${name} PROPERTIES OBJECT_DEPENDS "${depends}")
        endif()
        list(APPEND scripts ${dir}/${uninstaller}-${name})
    endforeach()
    add_executable(${uninstaller} WIN32 ${scripts} ${dir}/${uninstaller}_role.rc)
    # Beside the installer's folder, not in it: a release folder holds the
    # installer to ship alone.
    set(uninstaller_exe ${dir}/uninstallers/${target}-uninstall.exe)
    set_target_properties(${uninstaller} PROPERTIES OUTPUT_NAME ${target}-uninstall
        RUNTIME_OUTPUT_DIRECTORY ${dir}/uninstallers)
    target_link_libraries(${uninstaller} PRIVATE ${TARNWICK_INSTALLER_CORE} ${maker_objects} msvcrt user32 gdi32
        advapi32 shell32 ole32 uuid)
    add_dependencies(${uninstaller} tarnwick_installer_core)
    target_link_options(${uninstaller} PRIVATE ${TARNWICK_STATIC_LINK} ${TARNWICK_INSTALLER_LINK})
    if(NOT TARNWICK_SIGN_PKCS12 STREQUAL "")
        add_custom_command(TARGET ${uninstaller} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -DOSSLSIGNCODE=${TARNWICK_OSSLSIGNCODE} -DEXE=$<TARGET_FILE:${uninstaller}>
                -DPKCS12=${TARNWICK_SIGN_PKCS12} -DPASSWORD_FILE=${TARNWICK_SIGN_PASSWORD_FILE}
                -DPRODUCT=${product} -DTIMESTAMP_URL=${TARNWICK_SIGN_TIMESTAMP_URL}
                -DALSO_REMOVE=${installer_exe}
                -P ${CMAKE_SOURCE_DIR}/cmake/sign_installer.cmake
            COMMENT "Signing ${uninstaller}"
            VERBATIM)
    endif()

    # Whether the installer is deployable is known once the payload's
    # widths are: then its resource script carries the facts and the
    # uninstaller, else nothing.
    if(TARNWICK_COMMAND_LINE OR forced)
        set(forced 1)
    else()
        set(forced 0)
    endif()
    set(rc ${dir}/${target}_deployment.rc)
    add_custom_command(OUTPUT ${rc} BYPRODUCTS ${dir}/${target}_deployable.txt
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/deployment_rc.py ${rc} ${dir}/${target}_deployable.txt
            ${payload_rc}.widths ${forced} ${dir}/${target}_facts.txt $<TARGET_FILE:${uninstaller}>
        DEPENDS ${payload_rc} ${uninstaller} ${CMAKE_SOURCE_DIR}/tools/deployment_rc.py ${dir}/${target}_facts.txt
        COMMENT "Deciding what ${target} deploys"
        VERBATIM)
    # The installer's identity with it: windres takes no script without a
    # resource, which the script of an installer that is not deployable is.
    set(wrapper ${dir}/${target}_identity_deployment.rc)
    tarnwick_write_if_changed(${wrapper} "#include \"${identity_rc}\"\n#include \"${rc}\"\n")
    get_source_file_property(depends ${identity_rc} OBJECT_DEPENDS)
    set_source_files_properties(${wrapper} PROPERTIES
        OBJECT_DEPENDS "${depends};${identity_rc};${rc};${uninstaller_exe};${dir}/${target}_facts.txt")
    set_source_files_properties(${rc} PROPERTIES GENERATED TRUE)
    set(TARNWICK_DEPLOYMENT_RC ${wrapper} PARENT_SCOPE)
endfunction()
