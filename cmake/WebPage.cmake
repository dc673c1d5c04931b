# The web game: wildkeeper.{js,wasm,data} beside the page of web/ in build-web/web/, and the
# browser tests (ctest -L web in build-web). Included by CMakeLists.txt in the web build only.
set(WK_PAGE_DIR "${CMAKE_BINARY_DIR}/web")
set_target_properties(wildkeeper PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${WK_PAGE_DIR}")
set(WK_FONT_DIR /usr/share/fonts/truetype/dejavu)
# SDL's emscripten audio needs these two from the JS library; a file, since a '$' does not
# survive the link command's quoting.
file(WRITE "${CMAKE_BINARY_DIR}/web-library-funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(wildkeeper PRIVATE
  # The browser's animation frames drive the loop (no ASYNCIFY); memory grows as the scene needs.
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=2097152
  # The save lives in IndexedDB; the page mounts it before the game starts (web/pre.js).
  -lidbfs.js -lnodefs.js -sFORCE_FILESYSTEM=1 -sNODERAWFS=0 "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "-sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ccall,UTF8ToString"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json"
  -sMINIFY_HTML=0
  # The content and the two fonts, at the paths the game reads them from.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/Content@/Content"
  "SHELL:--exclude-file *.navmesh.bin"
  "SHELL:--preload-file ${WK_FONT_DIR}/DejaVuSans.ttf@${WK_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${WK_FONT_DIR}/DejaVuSans-Bold.ttf@${WK_FONT_DIR}/DejaVuSans-Bold.ttf")
# emcc's JS optimiser runs on node at link time and needs Debian's node modules (acorn).
set_target_properties(wildkeeper PROPERTIES CXX_LINKER_LAUNCHER
                      "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs")
set_property(TARGET wildkeeper APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")

# The page itself: copied as it is.
file(GLOB WK_PAGE_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*.html" "${CMAKE_SOURCE_DIR}/web/*.css"
     "${CMAKE_SOURCE_DIR}/web/page.js")
set(WK_PAGE_COPIES)
foreach(f ${WK_PAGE_FILES})
  get_filename_component(n ${f} NAME)
  add_custom_command(OUTPUT "${WK_PAGE_DIR}/${n}" COMMAND ${CMAKE_COMMAND} -E copy "${f}" "${WK_PAGE_DIR}/${n}"
                     DEPENDS "${f}")
  list(APPEND WK_PAGE_COPIES "${WK_PAGE_DIR}/${n}")
endforeach()
add_custom_target(web_page ALL DEPENDS ${WK_PAGE_COPIES})
add_dependencies(wildkeeper web_page)

# The float text check, run under node; the desktop build's copy prints the reference.
add_executable(float_text_check tests/Web/float_text_check.cpp Engine/Core/FloatText.cpp)
target_include_directories(float_text_check PRIVATE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/tests")
set_target_properties(float_text_check PROPERTIES SUFFIX ".js" CXX_LINKER_LAUNCHER
                      "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs")
target_link_options(float_text_check PRIVATE -sENVIRONMENT=node)

# Browser tests: ctest --test-dir build-web -L web. The node modules come from npm's lock file
# the first time; the float text is compared with the desktop build's (WK_DESKTOP_BUILD).
set(WK_DESKTOP_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH "The desktop build the web build is compared with")
find_program(WK_NODE node REQUIRED)
find_program(WK_NPM npm REQUIRED)
set(WK_WEB_TESTS "${CMAKE_SOURCE_DIR}/tests/Web")
add_test(NAME web_node_modules COMMAND ${CMAKE_COMMAND} -DNPM=${WK_NPM} -DDIR=${WK_WEB_TESTS}
                                       -P "${CMAKE_SOURCE_DIR}/cmake/WebNodeModules.cmake")
set_tests_properties(web_node_modules PROPERTIES LABELS web FIXTURES_SETUP web_modules TIMEOUT 300)
foreach(t "reaches the gameplay scene" "touch drag moves the keeper" "bot plays a minute"
          "progress survives" "without WebGL 2")
  string(REPLACE " " "_" name "${t}")
  add_test(NAME "web_${name}" COMMAND ${WK_NODE} --test --test-name-pattern=${t} ${WK_WEB_TESTS}/web.test.mjs)
  set_tests_properties("web_${name}" PROPERTIES LABELS web FIXTURES_REQUIRED web_modules TIMEOUT 600
                       ENVIRONMENT "WK_WEB_DIR=${WK_PAGE_DIR};WK_WEB_OUT=${CMAKE_BINARY_DIR}/screenshots")
endforeach()
add_test(NAME web_float_text_same_as_desktop
         COMMAND ${CMAKE_COMMAND} -DNODE=${WK_NODE} -DWEB=$<TARGET_FILE:float_text_check>
                 -DDESKTOP=${WK_DESKTOP_BUILD}/float_text_check -DOUT=${CMAKE_BINARY_DIR}
                 -P "${CMAKE_SOURCE_DIR}/cmake/WebSameText.cmake")
set_tests_properties(web_float_text_same_as_desktop PROPERTIES LABELS web)
