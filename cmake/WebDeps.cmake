# The libraries of the web build, under the names the desktop build finds them by: the folders
# of WK_WEB_DEPS (built by scripts/build-web from Debian's sources) and the header-only
# libraries of the machine (GLM, nlohmann json, stb), seen through a folder of their own so
# that no other host header can slip into a WebAssembly compile.
if(NOT WK_WEB_DEPS)
  message(FATAL_ERROR "WK_WEB_DEPS is empty: build the web game with scripts/build-web")
endif()

function(wk_web_find var name)
  find_library(${var} ${name} PATHS ${WK_WEB_DEPS} PATH_SUFFIXES lib NO_DEFAULT_PATH REQUIRED)
endfunction()
function(wk_web_include var header)
  find_path(${var} ${header} PATHS ${WK_WEB_DEPS} PATH_SUFFIXES include NO_DEFAULT_PATH REQUIRED)
endfunction()

set(WK_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${WK_HOST_HEADERS}")
foreach(h glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${h}")
    message(FATAL_ERROR "/usr/include/${h} is missing: scripts/build-web installs it")
  endif()
  file(CREATE_LINK "/usr/include/${h}" "${WK_HOST_HEADERS}/${h}" SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${WK_HOST_HEADERS}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${WK_HOST_HEADERS}")
set(WK_STB_INCLUDE "${WK_HOST_HEADERS}/stb")

wk_web_include(WK_SDL_INCLUDE SDL2/SDL.h)
wk_web_find(WK_SDL_LIB SDL2)
add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE "${WK_SDL_INCLUDE}" "${WK_SDL_INCLUDE}/SDL2")
target_link_libraries(SDL2::SDL2 INTERFACE "${WK_SDL_LIB}")

wk_web_include(WK_MIXER_INCLUDE SDL2/SDL_mixer.h)
wk_web_find(WK_MIXER_LIB SDL2_mixer)
add_library(PkgConfig::MIXER INTERFACE IMPORTED)
target_include_directories(PkgConfig::MIXER SYSTEM INTERFACE "${WK_MIXER_INCLUDE}/SDL2")
target_link_libraries(PkgConfig::MIXER INTERFACE "${WK_MIXER_LIB}" SDL2::SDL2)

wk_web_include(WK_FREETYPE_INCLUDE freetype2/ft2build.h)
wk_web_find(WK_FREETYPE_LIB freetype)
add_library(Freetype::Freetype INTERFACE IMPORTED)
target_include_directories(Freetype::Freetype SYSTEM INTERFACE "${WK_FREETYPE_INCLUDE}/freetype2")
target_link_libraries(Freetype::Freetype INTERFACE "${WK_FREETYPE_LIB}")

wk_web_include(WK_SQLITE_INCLUDE sqlite3.h)
wk_web_find(WK_SQLITE_LIB sqlite3)
add_library(PkgConfig::SQLITE INTERFACE IMPORTED)
target_include_directories(PkgConfig::SQLITE SYSTEM INTERFACE "${WK_SQLITE_INCLUDE}")
target_link_libraries(PkgConfig::SQLITE INTERFACE "${WK_SQLITE_LIB}")

wk_web_include(WK_BULLET_ROOT bullet/btBulletCollisionCommon.h)
set(WK_BULLET_INCLUDE "${WK_BULLET_ROOT}/bullet")
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
foreach(l BulletDynamics BulletCollision LinearMath)
  wk_web_find(WK_BULLET_${l} ${l})
  target_link_libraries(PkgConfig::BULLET INTERFACE "${WK_BULLET_${l}}")
endforeach()

wk_web_include(WK_RECAST_ROOT recastnavigation/Recast.h)
set(WK_RECAST_INCLUDE "${WK_RECAST_ROOT}/recastnavigation")
wk_web_find(RECAST_LIB Recast)
wk_web_find(DETOUR_LIB Detour)
wk_web_find(DETOUR_CROWD_LIB DetourCrowd)

# No threads on a page without cross-origin isolation: the store and the analytics writer
# take their single-threaded forms.
add_library(Threads::Threads INTERFACE IMPORTED)
target_compile_definitions(Threads::Threads INTERFACE WK_SINGLE_THREADED=1)
# The page's GL is WebGL 2 (OpenGL ES 3.0); libepoxy is not needed.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_link_options(PkgConfig::EPOXY INTERFACE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# Exceptions carry content, record and store errors to where they are caught. emscripten's
# exceptions are JavaScript ones: a file compiled to catch them routes every call through
# JavaScript, so only the files that catch are (WK_WEB_CATCHING in CMakeLists.txt); a throw
# still passes through the others on its way.
add_link_options(-fexceptions)
