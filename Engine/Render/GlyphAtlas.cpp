// GlyphAtlas: FreeType rasterising and shelf packing.
#include "Engine/Render/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Engine/Core/Log.h"
#include "Engine/Platform/PrepareStats.h"

// Rasterises a fixed codepoint range of a font into a one-byte-per-pixel atlas and measures UTF-8
// text with the result. Load packs glyph bitmaps left to right in rows and stores each one's
// metrics and texture rectangle. MeasureWidth decodes text through NextCodepoint and looks each
// codepoint up with Find, so it needs a Load before it to give useful widths.
bool GlyphAtlas::Load(const std::string& fontPath, int pixelSize) {
  PrepareTimer timer(PrepareStats::glyphs);
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    Log::Error("GlyphAtlas: FreeType did not start");
    return false;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0) {
    Log::Error("GlyphAtlas: cannot open font %s", fontPath.c_str());
    FT_Done_FreeType(lib);
    return false;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  pixelSize_ = pixelSize;
  // FreeType gives these metrics in 1/64 pixel, so 1536 means 24 pixels.
  ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
  lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;

  // 224 glyphs in rows of 16 cells, each cell one line high plus padding.
  const int cell = static_cast<int>(lineHeight_) + 4;
  // Sides are the smallest powers of two that hold the grid: a line height of 28 gives a cell of
  // 32, so 512 wide for 16 columns and 512 high for 14 rows (448).
  width_ = 1;
  while (width_ < cell * 16) width_ *= 2;
  height_ = 1;
  while (height_ < cell * 14) height_ *= 2;
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);

  int penX = 1, penY = 1, rowHeight = 0;
  for (uint32_t cp = kFirst; cp <= kLast; ++cp) {
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    const int w = static_cast<int>(g->bitmap.width), h = static_cast<int>(g->bitmap.rows);
    // Wraps before the glyph would reach the last column: at width 512, penX 490 and w 21 make 512
    // and start a new row.
    if (penX + w + 1 >= width_) {
      penX = 1;
      penY += rowHeight + 2;
      rowHeight = 0;
    }
    if (penY + h + 1 >= height_) break;  // atlas full: the rest stays missing
    // Copied pixel by pixel because the bitmap's pitch can differ from both its width and the
    // atlas width.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        pixels_[static_cast<size_t>((penY + y) * width_ + penX + x)] =
            g->bitmap.buffer[y * g->bitmap.pitch + x];
    Glyph& out = glyphs_[cp - kFirst];
    out.present = true;
    out.width = static_cast<float>(w);
    out.height = static_cast<float>(h);
    out.bearingX = static_cast<float>(g->bitmap_left);
    out.bearingY = static_cast<float>(g->bitmap_top);
    out.advance = static_cast<float>(g->advance.x) / 64.0f;
    out.u0 = static_cast<float>(penX) / static_cast<float>(width_);
    out.v0 = static_cast<float>(penY) / static_cast<float>(height_);
    out.u1 = static_cast<float>(penX + w) / static_cast<float>(width_);
    out.v1 = static_cast<float>(penY + h) / static_cast<float>(height_);
    // Leaves two empty pixels between neighbours, so filtered sampling does not pick up the next
    // glyph.
    penX += w + 2;
    rowHeight = std::max(rowHeight, h);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(uint32_t codepoint) const {
  if (codepoint < kFirst || codepoint > kLast) return nullptr;
  const Glyph& g = glyphs_[codepoint - kFirst];
  return g.present ? &g : nullptr;
}

// Needs i < s.size(), as the lead byte is read unchecked. Every path advances i by at least one,
// so loops over bad input still end; malformed bytes yield U+FFFD.
uint32_t GlyphAtlas::NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = byte(i);
  int extra = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // With i = 4 and two extra bytes, index 6 must exist, so a size of 6 counts as truncated.
  if (i + static_cast<size_t>(extra) >= s.size()) {  // truncated sequence at the end
    i = s.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = byte(i + static_cast<size_t>(k));
    // Skips only the lead byte, so a valid character right after a broken sequence is still
    // decoded.
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

// Sums advances in pixels at the loaded size; codepoints without a glyph add nothing.
float GlyphAtlas::MeasureWidth(std::string_view utf8) const {
  float w = 0;
  for (size_t i = 0; i < utf8.size();) {
    const Glyph* g = Find(NextCodepoint(utf8, i));
    if (g) w += g->advance;
  }
  return w;
}
