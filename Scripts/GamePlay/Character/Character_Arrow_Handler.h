// The guide arrow over the keeper: points at whatever the tutorial wants the player to reach,
// and hides once the keeper is there.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

class Character_Arrow_Handler : public Component {
 public:
  void Update() override;
  // A target shows the arrow; none hides it (and keeps the stored target).
  void Set_Target(GameObject* target);

  GameObject* _Arrow = nullptr;
  GameObject* _Target = nullptr;
  Vec3 _ZeroVector{0, 0, 0};
  Vec3 _OneVector{1, 1, 1};
};
