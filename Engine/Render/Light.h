// The scene's directional light (the sun). It shines along its object's forward (+Z) axis;
// colour, intensity and the object's rotation may change at any time (the weather does).
#pragma once

#include <cstdint>

#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"

class Light : public Component {
 public:
  Color color{1, 0.96f, 0.88f, 1};
  float intensity = 1.0f;

  Vec3 direction() const { return transform()->forward(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  int32_t renderSlot_ = -1;
};
