// The OpenGL ES 3.0 entry points the renderer calls: through libepoxy on the desktop, the
// browser's WebGL 2 (which is OpenGL ES 3.0) on the web.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
