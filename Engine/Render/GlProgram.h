// Builds a GLSL ES program from a vertex and a fragment shader, reporting compile and link
// errors with the name of whoever asked. Needs a current GL context.
#pragma once

#include "Engine/Render/Gl.h"

// The program, or 0 (after an error line naming `owner`) when a stage does not compile or the
// program does not link.
GLuint LinkGlProgram(const char* vertexSource, const char* fragmentSource, const char* owner);
