// Glyphs of one font size rasterised by FreeType into a single-channel atlas (Latin-1).
// World-space texts draw from it; screen texts may reuse it:
//
//   GlyphAtlas atlas;
//   atlas.Load(GlyphAtlas::DefaultFontPath(), 48);
//   for (uint32_t cp : ...) if (const auto* g = atlas.Find(cp)) { ... g->u0 ... g->advance ... }
//
// Metrics are in atlas pixels; y grows upwards from the baseline.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class GlyphAtlas {
 public:
  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture rectangle, v0 at the glyph's top row
    float width = 0, height = 0;           // bitmap size
    float bearingX = 0, bearingY = 0;      // pen to the bitmap's left edge / top edge
    float advance = 0;
    bool present = false;
  };

  static const char* DefaultFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

  // Rasterises code points 32..255. Returns false (and logs) when the font cannot be read.
  bool Load(const std::string& fontPath, int pixelSize);
  bool loaded() const { return !pixels_.empty(); }

  // The glyph of a code point, or nullptr when the atlas lacks it.
  const Glyph* Find(uint32_t codepoint) const;
  // Width in atlas pixels of one line of UTF-8 text.
  float MeasureWidth(std::string_view utf8) const;
  // Decodes one code point at `i` and advances it (invalid bytes yield U+FFFD).
  static uint32_t NextCodepoint(std::string_view utf8, size_t& i);

  int pixelSize() const { return pixelSize_; }
  float ascender() const { return ascender_; }
  float lineHeight() const { return lineHeight_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Row-major coverage, top row first.
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  static constexpr uint32_t kFirst = 32, kLast = 255;
  std::array<Glyph, kLast - kFirst + 1> glyphs_{};
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0, pixelSize_ = 0;
  float ascender_ = 0, lineHeight_ = 0;
};
