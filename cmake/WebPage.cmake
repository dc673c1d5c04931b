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
