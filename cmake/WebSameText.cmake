# The web build's float text check prints exactly what the desktop build's prints.
if(NOT EXISTS "${DESKTOP}")
  message(FATAL_ERROR "${DESKTOP} is missing: build the desktop tree first (cmake --build build)")
endif()
execute_process(COMMAND ${DESKTOP} OUTPUT_FILE "${OUT}/float-text-desktop.txt" RESULT_VARIABLE d)
execute_process(COMMAND ${NODE} --no-experimental-fetch ${WEB} OUTPUT_FILE "${OUT}/float-text-web.txt"
                RESULT_VARIABLE w)
if(NOT d EQUAL 0 OR NOT w EQUAL 0)
  message(FATAL_ERROR "float_text_check failed: desktop ${d}, web ${w}")
endif()
file(SHA256 "${OUT}/float-text-desktop.txt" a)
file(SHA256 "${OUT}/float-text-web.txt" b)
file(STRINGS "${OUT}/float-text-desktop.txt" lines)
list(LENGTH lines n)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "the web build writes other float text than the desktop build: "
                      "diff ${OUT}/float-text-desktop.txt ${OUT}/float-text-web.txt")
endif()
message(STATUS "the same float text on both builds: ${n} lines")
