// A UI text: DejaVu Sans (regular or bold) at a font size in canvas units, a colour, one of nine
// alignments in its rectangle, word wrapping at the rectangle's width, and an optional outline
// that keeps HUD numbers readable over the 3D scene. Lines break at '\n'. With bestFit (and no
// wrapping) a text wider than its rectangle is drawn smaller until it fits, so a long amount
// ("123.4 K") never runs over the icon beside it.
#pragma once

#include <string>

#include "Engine/UI/Graphic.h"

class Font;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;
  bool bestFit = false;
  float lineSpacing = 1.0f;
  Color outlineColor{0, 0, 0, 0};  // transparent: no outline
  float outlineWidth = 2.0f;       // canvas units

  const std::string& GetText() const { return text; }
  void SetText(const char* s) { text.assign(s); }
  void SetText(const std::string& s) { text.assign(s); }

  const Font& font() const;
  // Width of the widest line, in canvas units, without wrapping.
  float preferredWidth() const;

  void Draw(UIBatch& batch, const Rect& px, Vec2 pixelsPerUnit) const override;

  // Lays out and draws `str` in `px` (also used by the overlay's labels).
  static void DrawString(UIBatch& batch, const Font& font, const char* str, const Rect& px, float sizePx,
                         TextAnchor alignment, bool wrap, float lineSpacing, const Color& color,
                         const Color& outline, float outlinePx);
};
