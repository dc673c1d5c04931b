// A font baked once into a glyph atlas through FreeType (DejaVu Sans regular and bold): Latin-1
// and a few symbols at one bake size; texts scale the glyphs to their font size.
// Metrics work without a GL context, so layout is the same in headless runs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/UI/Rect.h"
#include "Engine/UI/UITexture.h"

struct Glyph {
  Rect uv;             // in the atlas
  float width = 0, height = 0;   // bitmap size at the bake size, pixels
  float left = 0, top = 0;       // bearing: pen to bitmap left, baseline to bitmap top
  float advance = 0;
};

class Font {
 public:
  static constexpr int kBakeSize = 80;

  static const Font& Regular();
  static const Font& Bold();

  // The glyph of a code point, or of '?' when the font lacks it.
  const Glyph& Find(uint32_t codepoint) const;
  float ascender() const { return ascender_; }    // at the bake size
  float descender() const { return descender_; }  // negative
  float lineHeight() const { return lineHeight_; }
  const UITexture& atlas() const { return *atlas_; }
  // Width of a single line of UTF-8 text at `fontSize` (stops at a newline).
  float LineWidth(const char* text, float fontSize) const;

  // Decodes one UTF-8 code point and advances `p` (bad bytes read as '?').
  static uint32_t NextCodepoint(const char*& p);

 private:
  explicit Font(const char* path);

  std::vector<Glyph> latin_;  // code points 0..255
  std::vector<std::pair<uint32_t, Glyph>> extra_;
  std::unique_ptr<UITexture> atlas_;
  float ascender_ = 0, descender_ = 0, lineHeight_ = 0;
};
