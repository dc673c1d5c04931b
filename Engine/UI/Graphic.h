// Base of what a canvas draws (images and texts): a tint colour and a draw call that gets the
// element's rectangle in screen pixels and the pixels per canvas unit at that element.
#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"
#include "Engine/UI/Rect.h"

class UIBatch;

class Graphic : public Component {
 public:
  // Both tell the UI system its cached trees may be out of date.
  Graphic();
  ~Graphic() override;

  Color color{1, 1, 1, 1};
  // Run-time multiplier of `color` (press feedback of buttons); not authored.
  Color tint{1, 1, 1, 1};

  const Color& GetColor() const { return color; }
  void SetColor(const Color& c) { color = c; }

  // `px`: the element's rect in screen pixels; `pixelsPerUnit`: screen pixels per canvas unit
  // along x and y (canvas scale times the element's own scale).
  virtual void Draw(UIBatch& batch, const Rect& px, Vec2 pixelsPerUnit) const = 0;
};
