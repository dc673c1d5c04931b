// Text layout: word-wrapped lines into a fixed line table, aligned, snapped to whole pixels.
#include "Engine/UI/Text.h"

#include <cmath>

#include "Engine/Reflect/Registry.h"
#include "Engine/UI/Font.h"
#include "Engine/UI/UIBatch.h"

namespace {

// Turns a UTF-8 string into glyph quads. Draw converts font size and outline width from canvas
// units to pixels, shrinking the text for bestFit, and hands over to DrawString. That has
// BreakLines fill a table of Line entries, places the block by alignment and queues quads in the
// UIBatch. The entries point into the caller's string without copying it, so the string must stay
// unchanged until drawing is done.
struct Line {
  const char* begin;
  const char* end;
  float width;
};
// Size of the table DrawString keeps on the stack; text after the 64th line is not drawn.
constexpr int kMaxLines = 64;

// Splits `str` into lines no wider than `maxWidth` (when wrapping), breaking at spaces.
int BreakLines(const Font& font, const char* str, float scale, float maxWidth, bool wrap, Line* lines) {
  int n = 0;
  const char* p = str;
  while (n < kMaxLines) {
    const char* lineStart = p;
    const char* lastSpace = nullptr;
    float widthAtSpace = 0, w = 0;
    const char* q = p;
    bool broke = false;
    while (*q && *q != '\n') {
      const char* at = q;
      const uint32_t cp = Font::NextCodepoint(q);
      const float adv = font.Find(cp).advance * scale;
      // A space never forces a break, so it may hang past the edge. The at > lineStart test puts
      // at least one character on each line; without it, a glyph wider than maxWidth would yield
      // empty lines until the table is full.
      if (wrap && cp != ' ' && w + adv > maxWidth && at > lineStart) {
        // Break at the last space of the line, or inside a word too long for one line.
        if (lastSpace) {
          // The width stops before the space, so centred and right-aligned lines ignore it. With
          // advances of 10 and a limit of 50, "hello world" breaks at 'w' into "hello", width 50,
          // and "world".
          lines[n++] = {lineStart, lastSpace, widthAtSpace};
          p = lastSpace + 1;
        } else {
          lines[n++] = {lineStart, at, w};
          p = at;
        }
        broke = true;
        break;
      }
      if (cp == ' ') {
        lastSpace = at;
        widthAtSpace = w;
      }
      w += adv;
    }
    if (broke) continue;
    // Reached at '\n' or the end of the string. Empty lines count too: "a\n\nb" gives three
    // entries.
    lines[n++] = {lineStart, q, w};
    if (!*q) break;
    p = q + 1;
  }
  return n;
}

}  // namespace

const Font& Text::font() const {
  return bold ? Font::Bold() : Font::Regular();
}

float Text::preferredWidth() const {
  float best = 0;
  const char* p = text.c_str();
  while (true) {
    // Measures at the nominal font size, ignoring wrap and bestFit, so Draw can use the result to
    // work out the shrink.
    best = std::max(best, font().LineWidth(p, static_cast<float>(fontSize)));
    while (*p && *p != '\n') ++p;
    if (!*p) break;
    ++p;
  }
  return best;
}

void Text::DrawString(UIBatch& batch, const Font& font, const char* str, const Rect& px, float sizePx,
                      TextAnchor alignment, bool wrap, float lineSpacing, const Color& color,
                      const Color& outline, float outlinePx) {
  if (!str || !*str || sizePx <= 0.5f) return;
  const float scale = sizePx / Font::kBakeSize;
  Line lines[kMaxLines];
  const int n = BreakLines(font, str, scale, px.width, wrap, lines);
  const float lineH = font.lineHeight() * scale * lineSpacing;
  const float asc = font.ascender() * scale, desc = font.descender() * scale;
  // Line steps separate the baselines, and one ascender-to-descender span covers the rest. Three
  // lines with step 20, ascender 15 and descender -5 make 2 * 20 + 20 = 60.
  const float blockH = static_cast<float>(n - 1) * lineH + (asc - desc);
  const int a = static_cast<int>(alignment);
  // Relies on TextAnchor's order, three columns per row: MiddleRight is 5, giving row 1 and column
  // 2.
  const int row = a / 3, col = a % 3;
  float top = px.y + px.height;
  // y points up, so top is the block's upper edge. A block of 60 in a rect from 0 to 100 gets top
  // 80 and spans 20 to 80.
  if (row == 1) top = px.y + (px.height + blockH) * 0.5f;
  if (row == 2) top = px.y + blockH;
  const UITexture* atlas = &font.atlas();
  const bool outlined = outline.a > 0 && outlinePx > 0;
  // Pass 0 stamps the outlines of the whole text before pass 1 draws any face, so one letter's
  // outline cannot cover its neighbour. Without an outline only pass 1 runs.
  for (int pass = outlined ? 0 : 1; pass < 2; ++pass) {
    float baseline = top - asc;
    for (int i = 0; i < n; ++i, baseline -= lineH) {
      float x = px.x;
      if (col == 1) x = px.x + (px.width - lines[i].width) * 0.5f;
      if (col == 2) x = px.x + px.width - lines[i].width;
      // Only the line's start and baseline are rounded; advances inside the line stay fractional,
      // so rounding errors do not add up.
      x = std::round(x);
      const float y = std::round(baseline);
      for (const char* p = lines[i].begin; p < lines[i].end;) {
        const Glyph& g = font.Find(Font::NextCodepoint(p));
        if (g.width > 0) {
          const Rect q(x + g.left * scale, y + (g.top - g.height) * scale, g.width * scale, g.height * scale);
          if (pass == 0) {
            // Outline: the glyph stamped in eight directions behind the face.
            for (int k = 0; k < 8; ++k) {
              const float ang = static_cast<float>(k) * Math::Pi * 0.25f;
              Rect o = q;
              o.x += std::cos(ang) * outlinePx;
              o.y += std::sin(ang) * outlinePx;
              batch.Quad(o, g.uv, outline, atlas);
            }
          } else {
            batch.Quad(q, g.uv, color, atlas);
          }
        }
        // Added for glyphs without a picture too, which is how blanks take up room.
        x += g.advance * scale;
      }
    }
  }
}

void Text::Draw(UIBatch& batch, const Rect& px, Vec2 ppu) const {
  float sizePx = static_cast<float>(fontSize) * ppu.y;
  if (bestFit && !wrap) {
    const float widthPx = preferredWidth() * ppu.y;
    // Shrinks in proportion and never enlarges: text 300 pixels wide in a 200 pixel rect is drawn
    // at two thirds of its size.
    if (widthPx > px.width && px.width > 0) sizePx *= px.width / widthPx;
  }
  DrawString(batch, font(), text.c_str(), px, sizePx, alignment, wrap, lineSpacing, color, outlineColor,
             outlineWidth * ppu.y);
}

// The names are independent of the enum's order, but DrawString's row and column arithmetic is
// not.
WK_ENUM(TextAnchor, {{"UpperLeft", TextAnchor::UpperLeft},
                     {"UpperCenter", TextAnchor::UpperCenter},
                     {"UpperRight", TextAnchor::UpperRight},
                     {"MiddleLeft", TextAnchor::MiddleLeft},
                     {"MiddleCenter", TextAnchor::MiddleCenter},
                     {"MiddleRight", TextAnchor::MiddleRight},
                     {"LowerLeft", TextAnchor::LowerLeft},
                     {"LowerCenter", TextAnchor::LowerCenter},
                     {"LowerRight", TextAnchor::LowerRight}});

WK_REGISTER(Text, Graphic) {
  t.Field("text", &Text::text);
  t.Field("fontSize", &Text::fontSize);
  t.Field("alignment", &Text::alignment);
  t.Field("bold", &Text::bold);
  t.Field("wrap", &Text::wrap);
  t.Field("bestFit", &Text::bestFit);
  t.Field("lineSpacing", &Text::lineSpacing);
  t.Field("outlineColor", &Text::outlineColor);
  t.Field("outlineWidth", &Text::outlineWidth);
}
