# The winget manifests a release writes (tools/winget_manifest.py): valid
# against winget's own 1.28.0 schemas, carrying the facts and the installers'
# SHA-256; unfit values refused in one line. Needs python3-yaml and
# python3-jsonschema (tools/install-deps.sh).
# winget's own schemas (MIT licence, LICENSE beside them).
set(TARNWICK_WINGET_SCHEMAS ${CMAKE_CURRENT_LIST_DIR}/winget-1.28.0)
# And the facts file the build writes for a deployable installer of its own.
set(built_facts)
if(TARGET SaltmereSetup)
    set(built_facts ${CMAKE_CURRENT_BINARY_DIR}/SaltmereSetup_deployment.txt)
endif()
add_test(NAME WingetManifest.ValidAgainstSchemas
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/winget_manifest_test.sh ${CMAKE_SOURCE_DIR}
        ${CMAKE_CURRENT_BINARY_DIR}/winget-manifest ${TARNWICK_WINGET_SCHEMAS} ${Python3_EXECUTABLE} ${built_facts})
