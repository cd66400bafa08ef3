# Runs PROGRAM --batch (under EMULATOR, when it is set) on INPUT and fails
# unless what it writes to OUTPUT is the same, byte for byte, as EXPECTED.
#   cmake -DEMULATOR=... -DPROGRAM=... -DINPUT=... -DOUTPUT=... -DEXPECTED=...
#         -P compare_batch.cmake
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
execute_process(COMMAND ${emulator} ${PROGRAM} --batch
  INPUT_FILE ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --batch ended with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED}
  RESULT_VARIABLE different)
if(different)
  execute_process(COMMAND diff ${EXPECTED} ${OUTPUT} OUTPUT_VARIABLE differences)
  string(SUBSTRING "${differences}" 0 2000 differences)
  message(FATAL_ERROR "${OUTPUT} differs from ${EXPECTED}:\n${differences}")
endif()
file(SIZE ${OUTPUT} size)
message(STATUS "${OUTPUT}: ${size} bytes, the same as ${EXPECTED}")
