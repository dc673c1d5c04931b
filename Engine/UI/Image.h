// A UI image: a sprite (or a plain colour when it has none) drawn in its rectangle, stretched
// (Simple), nine-sliced by the sprite's border (Sliced) or partly shown by its fill amount
// (Filled: horizontal, vertical or radial, from a chosen origin; a bordered sprite filled along
// a line is nine-sliced over the filled part, so a rounded bar keeps its rounded ends).
//
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left, turning clockwise unless fillClockwise is false.
#pragma once

#include "Engine/UI/Graphic.h"

class Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  Sprite* sprite = nullptr;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float GetFillAmount() const { return fillAmount; }
  void SetFillAmount(float v) { fillAmount = Math::Clamp01(v); }
  void SetSprite(Sprite* s) { sprite = s; }
  // Sizes the rectangle to the sprite's native size (nothing without a sprite).
  void SetNativeSize();

  void Draw(UIBatch& batch, const Rect& px, Vec2 pixelsPerUnit) const override;

 private:
  void DrawSliced(UIBatch& batch, const Rect& px, Vec2 pixelsPerUnit) const;
  void DrawFilled(UIBatch& batch, const Rect& px, const Rect& uv, Vec2 ppu) const;
};
