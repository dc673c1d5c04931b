// Draws the navigation mesh and every agent's path as debug lines in window mode
// (`--navdebug`, or F3 to toggle while playing).
#pragma once

#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Core/World.h"

class NavDebugOverlay : public EngineSystem {
 public:
  // After the agents have moved (navigation runs at 200).
  int order() const override { return 250; }
  void AfterUpdate(float dt) override;

  bool enabled = false;

 private:
  Vec3 corners_[32];
};
