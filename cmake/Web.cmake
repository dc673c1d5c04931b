# Toolchain file of the WebAssembly build (Debian's emscripten): scripts/build-web passes it,
# with WK_WEB_DEPS naming the install folders of the libraries built from Debian's sources.
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/Web.cmake -DWK_WEB_DEPS="dir;dir;..."
find_program(WK_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND ${WK_EM_CONFIG} EMSCRIPTEN_ROOT OUTPUT_VARIABLE WK_EMSCRIPTEN_ROOT
                OUTPUT_STRIP_TRAILING_WHITESPACE)
include("${WK_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
# The libraries' folders are searched as well as emscripten's own sysroot.
list(APPEND CMAKE_FIND_ROOT_PATH ${WK_WEB_DEPS})
