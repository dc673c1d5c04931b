// A flat picture in the 3D scene that faces the camera (cage icons, price-tag currency icons,
// upgrade buttons). `size` is its world size; the sprite is the same asset UI images use.
#pragma once

#include <cstdint>

#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"

class Sprite;

class SpriteRenderer : public Component {
 public:
  Sprite* sprite = nullptr;  // nothing is drawn without one
  Color color{1, 1, 1, 1};
  Vec2 size{1, 1};
  bool flipX = false;

  void SetSprite(Sprite* s) { sprite = s; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  int32_t renderSlot_ = -1;
};
