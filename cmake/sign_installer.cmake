# Signs a built installer in place, with Authenticode (SHA-256) through
# osslsigncode. The signed file is written beside the executable and moved
# over it; when signing fails the unsigned executable is removed, so that no
# unsigned installer is left where the signed one belongs.
# usage: cmake -DOSSLSIGNCODE=... -DEXE=... -DPKCS12=... -DPASSWORD_FILE=... -DPRODUCT=...
#              [-DTIMESTAMP_URL=...] [-DALSO_REMOVE=...] -P sign_installer.cmake
# ALSO_REMOVE: the installer that carries EXE (its uninstaller): an earlier
# build of it goes too when EXE cannot be signed.
# A failed signing leaves osslsigncode's words as it wrote them in
# EXE.sign.log, for tools/release.sh to name.
set(signed "${EXE}.signed")
set(log "${EXE}.sign.log")
file(REMOVE "${signed}" "${log}")
set(timestamp)
if(NOT "${TIMESTAMP_URL}" STREQUAL "")
    set(timestamp -ts "${TIMESTAMP_URL}")
endif()
execute_process(COMMAND "${OSSLSIGNCODE}" sign -pkcs12 "${PKCS12}" -readpass "${PASSWORD_FILE}" -h sha256
        -n "${PRODUCT}" ${timestamp} -in "${EXE}" -out "${signed}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    file(REMOVE "${EXE}" "${signed}" ${ALSO_REMOVE})
    file(WRITE "${log}" "${out}")
    message(FATAL_ERROR "Signing ${EXE} failed; the unsigned executable is removed.\nosslsigncode says (also in ${log}):\n${out}")
endif()
file(RENAME "${signed}" "${EXE}")
