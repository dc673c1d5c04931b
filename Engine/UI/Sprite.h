// A picture for UI images: a texture region, its native size and, for nine-sliced panels, the
// border that must not stretch. Authored under Content/Assets/Sprites/*.sprite.json and painted
// by IconPainter from a list of shapes (see IconPainter.h for the format), checked at load and
// painted the first time the sprite is drawn:
//   {"size": [128, 128], "border": [0, 0, 0, 0], "outline": 6, "outlineColor": "#3a2a1a",
//    "shapes": [{"circle": [64, 64, 50], "color": "#ffd23f"}, ...]}
#pragma once

#include <memory>

#include "Engine/Core/Math.h"
#include "Engine/Reflect/Asset.h"
#include "Engine/UI/Rect.h"
#include "Engine/UI/UITexture.h"

class Sprite : public Asset {
 public:
  Sprite(std::unique_ptr<UITexture> texture, Vec2 nativeSize, Vec4 border);

  const UITexture* texture() const { return texture_.get(); }
  Rect uv() const { return Rect(0, 0, 1, 1); }
  // Size in canvas units that SetNativeSize gives an image.
  Vec2 nativeSize() const { return nativeSize_; }
  // Nine-slice border (left, bottom, right, top) in canvas units.
  Vec4 border() const { return border_; }
  // Border as fractions of the texture (left, bottom, right, top).
  Vec4 borderUv() const;

 private:
  std::unique_ptr<UITexture> texture_;
  Vec2 nativeSize_;
  Vec4 border_;
};
