// UITexture: lazy upload, re-upload after the GL context changes.
#include "Engine/UI/UITexture.h"

#include <SDL2/SDL_video.h>
#include <algorithm>

#include "Engine/Render/Gl.h"

namespace {
// Keeps RGBA images on the CPU and creates their GL textures on demand. GLName() takes its bytes
// from pixels(), which first runs a pending painter, and stamps the new name with gGeneration.
// ForgetGLObjects() bumps that shared counter, so names with an older stamp count as stale and are
// made again when next asked for.
uint32_t gGeneration = 1;

std::vector<uint8_t> Solid(uint8_t v) {
  std::vector<uint8_t> px(4 * 4 * 4, v);
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return px;
}
}  // namespace

UITexture::UITexture(int width, int height, std::vector<uint8_t> rgba, bool mipmaps)
    : width_(width), height_(height), pixels_(std::move(rgba)), mipmaps_(mipmaps) {}

UITexture::UITexture(int width, int height, Painter paint, bool mipmaps)
    : width_(width), height_(height), paint_(std::move(paint)), mipmaps_(mipmaps) {}

const std::vector<uint8_t>& UITexture::pixels() const {
  if (paint_) {
    // A moved-from std::function is in an unspecified state, so paint_ is cleared explicitly;
    // painted() relies on it. The resize below then forces the exact size: a 4x4 image gets 64
    // bytes, missing ones zero, extra ones cut.
    Painter paint = std::move(paint_);
    paint_ = nullptr;
    pixels_ = paint();
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  }
  return pixels_;
}

UITexture::~UITexture() {
  // Textures outlive contexts in tests; only free names made in the live context.
  if (name_ && generation_ == gGeneration && SDL_GL_GetCurrentContext()) glDeleteTextures(1, &name_);
}

unsigned UITexture::GLName() const {
  if (name_ && generation_ == gGeneration) return name_;
  glGenTextures(1, &name_);
  generation_ = gGeneration;
  glBindTexture(GL_TEXTURE_2D, name_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (mipmaps_) UploadMipmaps();
  return name_;
}

// The smaller levels, each a 2 x 2 box filter of the one above, made here rather than by
// glGenerateMipmap: a software GL driver builds a blit pipeline for that on first use, tens of
// milliseconds in the middle of the first frame that shows an icon.
void UITexture::UploadMipmaps() const {
  std::vector<uint8_t> level = pixels(), next;
  int w = width_, h = height_;
  for (int lod = 1; w > 1 || h > 1; ++lod) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    next.assign(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4, 0);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x)
        for (int c = 0; c < 4; ++c) {
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
              const int sx = std::min(w - 1, x * 2 + dx), sy = std::min(h - 1, y * 2 + dy);
              sum +=
                  level[(static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)) * 4 + c];
            }
          next[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) * 4 + c] =
              static_cast<uint8_t>((sum + 2) / 4);
        }
    glTexImage2D(GL_TEXTURE_2D, lod, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
    level.swap(next);
    w = nw;
    h = nh;
  }
}

const UITexture& UITexture::White() {
  static const UITexture t(4, 4, Solid(255), false);
  return t;
}

const UITexture& UITexture::Grey() {
  static const UITexture t(4, 4, Solid(128), false);
  return t;
}

void UITexture::ForgetGLObjects() {
  ++gGeneration;
}
uint32_t UITexture::glGeneration() {
  return gGeneration;
}
