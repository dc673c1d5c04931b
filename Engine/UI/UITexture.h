// An RGBA8 image used by the UI (sprites, the glyph atlas, the plain white and grey textures).
// Pixels live on the CPU and go to the GPU on first use, so assets load without a GL context
// (headless runs and tests) and survive a context being recreated. A texture may also be made
// from a painter that runs only when the pixels are first wanted (drawn, uploaded or read), so
// a run that never draws never paints.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class UITexture {
 public:
  // `rgba` holds width * height * 4 bytes of premultiplied colour, first row at the bottom.
  // Premultiplied so that filtering never bleeds the colour of transparent pixels into edges.
  UITexture(int width, int height, std::vector<uint8_t> rgba, bool mipmaps = true);
  // Pixels made by `paint` (width * height * 4 bytes, as above) on first need.
  using Painter = std::function<std::vector<uint8_t>()>;
  UITexture(int width, int height, Painter paint, bool mipmaps = true);
  ~UITexture();
  UITexture(const UITexture&) = delete;
  UITexture& operator=(const UITexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // The pixels, painted first when the texture was made from a painter.
  const std::vector<uint8_t>& pixels() const;
  // Whether the pixels exist yet (a painted texture that nothing has wanted has none).
  bool painted() const { return !paint_; }
  // The GL texture name in the current context, uploading the pixels first when needed.
  unsigned GLName() const;

  static const UITexture& White();
  static const UITexture& Grey();  // 50% grey, the overlay's default fill

  // Every texture re-uploads on its next use (the GL context was destroyed and made anew).
  static void ForgetGLObjects();
  static uint32_t glGeneration();

 private:
  void UploadMipmaps() const;  // levels 1.. of the bound texture

  int width_, height_;
  mutable std::vector<uint8_t> pixels_;
  mutable Painter paint_;  // empty once the pixels exist
  bool mipmaps_;
  mutable unsigned name_ = 0;
  mutable uint32_t generation_ = 0;
};
