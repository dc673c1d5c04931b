// Font: FreeType rasterisation into a shelf-packed atlas, built on first use.
#include "Engine/UI/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Platform/PrepareStats.h"

namespace {

// Renders the glyphs of one face into a coverage buffer, turns that into an RGBA texture, and
// answers lookups from the tables filled on the way. All baking happens in the constructor, so the
// first call of Regular or Bold pays for it. Metrics stay in bake-size pixels; LineWidth scales
// them.
constexpr int kAtlasW = 2048, kAtlasH = 1024, kPad = 2;
// Symbols beyond Latin-1 that HUD texts use.
constexpr uint32_t kExtra[] = {0x2022, 0x2026, 0x2013, 0x2014, 0x20AC, 0x2191, 0x2193, 0x2605, 0x2713};

}  // namespace

Font::Font(const char* path) {
  PrepareTimer timer(PrepareStats::glyphs);
  latin_.resize(256);
  std::vector<uint8_t> alpha(static_cast<size_t>(kAtlasW) * kAtlasH, 0);
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, path, 0, &face) != 0) {
    Log::Error("font: cannot open %s; texts will not show", path);
  } else {
    FT_Set_Pixel_Sizes(face, 0, kBakeSize);
    // FreeType metrics are 26.6 fixed point, so dividing by 64 gives pixels.
    ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    descender_ = static_cast<float>(face->size->metrics.descender) / 64.0f;
    lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
    int penX = kPad, penY = kPad, shelf = 0;
    // On failure g is left untouched, and its zero advance makes Find fall back to '?'.
    auto bake = [&](uint32_t cp, Glyph& g) {
      if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) return false;
      const FT_GlyphSlot slot = face->glyph;
      const FT_Bitmap& bm = slot->bitmap;
      const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
      // Starts a new shelf when the row is full: at penX 2000 a 50-wide glyph needs 2052 > 2048,
      // so the pen returns to 2 and moves up past the tallest glyph of the shelf.
      if (penX + w + kPad > kAtlasW) {
        penX = kPad;
        penY += shelf + kPad;
        shelf = 0;
      }
      if (penY + h + kPad > kAtlasH) return false;
      // Atlas rows go bottom-up (GL convention); the bitmap's first row is its top.
      for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
          alpha[static_cast<size_t>(penY + (h - 1 - row)) * kAtlasW + penX + col] =
              bm.buffer[row * bm.pitch + col];
      g.uv = Rect(static_cast<float>(penX) / kAtlasW, static_cast<float>(penY) / kAtlasH,
                  static_cast<float>(w) / kAtlasW, static_cast<float>(h) / kAtlasH);
      g.width = static_cast<float>(w);
      g.height = static_cast<float>(h);
      g.left = static_cast<float>(slot->bitmap_left);
      g.top = static_cast<float>(slot->bitmap_top);
      g.advance = static_cast<float>(slot->advance.x) / 64.0f;
      penX += w + kPad;
      shelf = std::max(shelf, h);
      return true;
    };
    for (uint32_t cp = 32; cp < 256; ++cp)
      if (cp < 127 || cp >= 160) bake(cp, latin_[cp]);
    for (uint32_t cp : kExtra) {
      Glyph g;
      // The index is checked first because FT_Load_Char succeeds with the missing-glyph shape for
      // a code point the font lacks.
      if (FT_Get_Char_Index(face, cp) != 0 && bake(cp, g)) extra_.emplace_back(cp, g);
    }
    FT_Done_Face(face);
  }
  if (lib) FT_Done_FreeType(lib);
  std::vector<uint8_t> rgba(alpha.size() * 4);
  for (size_t i = 0; i < alpha.size(); ++i) {
    // Coverage in all four channels is white with premultiplied alpha.
    rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = alpha[i];
  }
  // Also reached when the font failed to open, so atlas() still has a texture, a blank one.
  atlas_ = std::make_unique<UITexture>(kAtlasW, kAtlasH, std::move(rgba), true);
}

const Font& Font::Regular() {
  static const Font f("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return f;
}

const Font& Font::Bold() {
  static const Font f("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  return f;
}

const Glyph& Font::Find(uint32_t cp) const {
  if (cp < 256) return latin_[cp].advance > 0 || cp == 32 ? latin_[cp] : latin_['?'];
  for (const auto& [c, g] : extra_)
    if (c == cp) return g;
  return latin_['?'];
}

// The caller must check for the terminator first, as LineWidth does, since the first byte is
// always consumed. Example: E2 82 AC gives 0x02, then 0x82, then 0x20AC.
uint32_t Font::NextCodepoint(const char*& p) {
  const auto b = static_cast<uint8_t>(*p++);
  if (b < 0x80) return b;
  int extra = 0;
  uint32_t cp = 0;
  if ((b & 0xE0) == 0xC0) {
    extra = 1;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    cp = b & 0x07;
  } else {
    return '?';
  }
  for (int i = 0; i < extra; ++i) {
    const auto c = static_cast<uint8_t>(*p);
    // The offending byte is not consumed, so decoding resumes at it and a sequence cut short by
    // the terminator cannot run past the end.
    if ((c & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (c & 0x3F);
    ++p;
  }
  return cp;
}

float Font::LineWidth(const char* text, float fontSize) const {
  const float scale = fontSize / kBakeSize;
  float w = 0;
  for (const char* p = text; *p && *p != '\n';) w += Find(NextCodepoint(p)).advance;
  return w * scale;
}
