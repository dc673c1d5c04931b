// Starts the social-network SDK and reports app activation to it; while the SDK shows its own
// screens over the game, the game is paused (time scale 0).
#pragma once

#include "Engine/Core/Component.h"

class Social_Manager : public Component {
 public:
  void Awake() override;

  static void InitCallback();
  static void OnHideUnity(bool isGameShown);
};
