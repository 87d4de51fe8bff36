# tools/make_preset_block.py: the blocks it makes, and what it refuses in
# one line without writing anything.
# usage: cmake -DSOURCE_DIR=... -DWORK_DIR=... -DPYTHON=... -P make_preset_block_test.cmake
cmake_policy(SET CMP0007 NEW)  # a table's empty pattern is an entry too
set(tool ${SOURCE_DIR}/tools/make_preset_block.py)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# hex_records(OUT BLOCK COUNT SIZE): COUNT records of SIZE bytes as hex
# arguments joined by @@, record n filled with the byte 0x0f + n; BLOCK gets
# them as one block's hex.
function(hex_records out block count size)
    set(records)
    foreach(n RANGE 1 ${count})
        math(EXPR byte "${n} + 15" OUTPUT_FORMAT HEXADECIMAL)
        string(SUBSTRING "${byte}" 2 2 byte)
        string(REPEAT "${byte}" ${size} record)
        list(APPEND records ${record})
    endforeach()
    string(JOIN "@@" joined ${records})
    string(JOIN "" whole ${records})
    set(${out} "${joined}" PARENT_SCOPE)
    set(${block} "${whole}" PARENT_SCOPE)
endfunction()
hex_records(sketches sketches_block 12 64)
hex_records(eleven _ 11 64)
hex_records(bouquets bouquets_block 16 128)
hex_records(fifteen _ 15 128)
# The twelfth Sketches record as a file; a record one byte short.
string(SUBSTRING "${sketches_block}" 1408 128 last)
execute_process(COMMAND ${PYTHON} -c "import sys; open(sys.argv[1], 'wb').write(bytes.fromhex(sys.argv[2]))"
    ${WORK_DIR}/record.rec ${last})
execute_process(COMMAND ${PYTHON} -c "import sys; open(sys.argv[1], 'wb').write(bytes(63))" ${WORK_DIR}/short.rec)

# Each case: a name, the arguments after the output (@@ for a semicolon),
# and the block's bytes as hex or, for a refusal, a pattern of its one line.
set(cases
    "twelve Sketches records as hex" "Sketches@@${sketches}" "${sketches_block}"
    "kind in any case, a record from a file" "sKeTcHeS@@${eleven}@@${WORK_DIR}/record.rec" "${sketches_block}"
    "sixteen Bouquets records" "Bouquets@@${bouquets}" "${bouquets_block}"
    "one record too few" "Sketches@@${eleven}" "refused: a Sketches preset block holds 12 records. 11 given"
    "one record too many" "Bouquets@@${bouquets}@@00" "refused: a Bouquets preset block holds 16 records. 17 given"
    "a record one byte short" "Sketches@@${eleven}@@${WORK_DIR}/short.rec"
        "refused: record 12 \\(Portrait12\\) has 63 bytes. a Sketches record has 64"
    "a Bouquets record of a Sketches size" "Bouquets@@${fifteen}@@${last}"
        "refused: record 16 \\(Bouquet16\\) has 64 bytes. a Bouquets record has 128"
    "no such kind" "Roses@@${sketches}" "refused: 'Roses' is no preset kind. the kinds are Sketches, Bouquets, Patterns"
)

list(LENGTH cases length)
math(EXPR last_row "${length} - 1")
foreach(i RANGE 0 ${last_row} 3)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    list(GET cases ${i} name)
    list(GET cases ${j} arguments)
    list(GET cases ${k} expected)
    string(REPLACE "@@" ";" arguments "${arguments}")
    list(POP_FRONT arguments kind)
    set(block ${WORK_DIR}/block.bin)
    file(REMOVE ${block})
    execute_process(COMMAND ${PYTHON} ${tool} ${kind} ${block} ${arguments}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(expected MATCHES "^refused: (.*)$")
        set(pattern "^make_preset_block.py: ${CMAKE_MATCH_1}\n$")
        if(rc EQUAL 0 OR EXISTS ${block} OR NOT err MATCHES "${pattern}")
            message(SEND_ERROR "${name}: not refused in the one line '${pattern}' (${rc}):\n${err}")
        endif()
    elseif(NOT rc EQUAL 0 OR NOT EXISTS ${block})
        message(SEND_ERROR "${name}: no block (${rc}):\n${err}")
    else()
        file(READ ${block} made HEX)
        if(NOT made STREQUAL expected)
            message(SEND_ERROR "${name}: the block is\n${made}\nnot\n${expected}")
        endif()
    endif()
endforeach()

# The help lists the kinds as the installer's table gives them.
execute_process(COMMAND ${PYTHON} ${tool} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
foreach(line "Sketches +12 records of 64 bytes \\(768 bytes\\), values Portrait01"
        "Bouquets +16 records of 128 bytes \\(2048 bytes\\), values Bouquet01"
        "Patterns +12 records of 128 bytes \\(1536 bytes\\), values Patterns01")
    if(NOT rc EQUAL 0 OR NOT help MATCHES "${line}")
        message(SEND_ERROR "--help without '${line}':\n${help}")
    endif()
endforeach()
