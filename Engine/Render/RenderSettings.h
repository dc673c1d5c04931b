// Scene-wide look: ambient colour, linear fog and the blob shadows under models.
// One per scene; without one the renderer uses these defaults.
#pragma once

#include <cstdint>

#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"

class RenderSettings : public Component {
 public:
  Color ambientColor{0.52f, 0.56f, 0.66f, 1};
  bool fog = true;
  Color fogColor{0.72f, 0.84f, 0.93f, 1};
  float fogStart = 30.0f;
  float fogEnd = 90.0f;
  // Height of the walkable ground that blob shadows lie on.
  float groundHeight = 0.0f;
  float shadowStrength = 0.35f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  int32_t renderSlot_ = -1;
};
