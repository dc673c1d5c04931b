// RenderTarget: framebuffer objects, read-back and PNG output.
#include "Engine/Render/RenderTarget.h"

#include <SDL2/SDL.h>
#include "Engine/Render/Gl.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Engine/Core/Log.h"

// Static linkage keeps our copy private in case another module bundles the writer too.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

// Owns a framebuffer with colour and depth renderbuffers, reads its pixels back in image order and
// writes such pixels as a PNG. Create must succeed before Bind and ReadPixels are of use, and all
// three need a current GL context. The destructor deletes the GL names only while some context is
// current, because GL calls need one.
RenderTarget::~RenderTarget() {
  if (SDL_GL_GetCurrentContext()) Free();
}

void RenderTarget::Free() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
}

// Freeing first lets one target be created again at another size. On failure the names stay set
// until the next Create or the destructor frees them.
bool RenderTarget::Create(int width, int height) {
  Free();
  width_ = width;
  height_ = height;
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // The default framebuffer is bound on return, even on success, so call Bind before drawing into
  // the target.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) Log::Error("RenderTarget: %dx%d framebuffer is incomplete", width, height);
  return ok;
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void RenderTarget::BindDefault() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Leaves this target bound and the pack alignment at 1 for whatever GL work follows.
std::vector<uint8_t> RenderTarget::ReadPixels() const {
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> gl(row * static_cast<size_t>(height_));
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
  // GL's first row is the bottom one.
  std::vector<uint8_t> out(gl.size());
  // Copies rows in reverse: at height 960, output row 0 comes from GL row 959.
  for (int y = 0; y < height_; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * row], &gl[static_cast<size_t>(height_ - 1 - y) * row], row);
  return out;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  std::error_code ec;
  const std::filesystem::path p(path);
  // The error code keeps this call from throwing; if the directory is missing, opening the file
  // below fails and is reported.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  // Encoded in memory and written here, because the library's own file writer ignores write
  // errors: a full disk would leave a cut file behind and still report success.
  int size = 0;
  // The stride is width * 4 bytes, so `rgba` must hold at least width * height * 4 bytes.
  unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &size);
  if (!png) {
    Log::Error("WritePng: cannot encode %s", path.c_str());
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f != nullptr;
  if (ok) ok = std::fwrite(png, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size);
  // fclose stands before `&& ok` so the file is closed even after a short write. It also flushes
  // buffered data, so a full disk may show up only here.
  if (f) ok = std::fclose(f) == 0 && ok;
  std::free(png);
  if (!ok) Log::Error("WritePng: cannot write %s: %s", path.c_str(), std::strerror(errno));
  return ok;
}
