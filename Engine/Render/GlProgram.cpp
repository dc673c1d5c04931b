// LinkGlProgram.
#include "Engine/Render/GlProgram.h"

#include "Engine/Core/Log.h"

namespace {

// Compiles two shader stages and links them into a program. A failure is logged under the owner's
// name and returned as 0, after deleting the objects made so far.
GLuint CompileStage(GLenum kind, const char* src, const char* owner) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error("%s: shader does not compile: %s", owner, log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint LinkGlProgram(const char* vertexSource, const char* fragmentSource, const char* owner) {
  const GLuint v = CompileStage(GL_VERTEX_SHADER, vertexSource, owner);
  const GLuint f = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, owner);
  // Checked only after both stages have been compiled, so one run reports the errors of both.
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // The shaders are still attached, so this only marks them; GL frees them once the program is
  // deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error("%s: shader program does not link: %s", owner, log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}
