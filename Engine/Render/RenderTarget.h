// An offscreen framebuffer (colour + depth) to draw a frame into and read it back, for
// screenshots and tests:
//
//   RenderTarget target;
//   target.Create(540, 960);
//   target.Bind();  renderer.Render(world, 540, 960);
//   std::vector<uint8_t> rgba = target.ReadPixels();  // top row first
//   WritePng("out/shot.png", 540, 960, rgba);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Needs a current GL context. False when the framebuffer is incomplete.
  bool Create(int width, int height);
  void Bind() const;
  static void BindDefault();
  // RGBA8 pixels, top row first (image order).
  std::vector<uint8_t> ReadPixels() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Free();
  uint32_t fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

// Writes RGBA8 pixels (top row first) as a PNG, creating missing directories. False on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
