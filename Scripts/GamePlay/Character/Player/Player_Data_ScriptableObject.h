// The keeper's tuning asset: walking speed and turning ranges over the speed upgrade, and the
// damage of one melee hit (rewritten by the damage upgrade).
#pragma once

#include "Engine/Core/Math.h"
#include "Engine/Reflect/Asset.h"

class Player_Data_ScriptableObject : public ScriptableObject {
 public:
  Vec2 MinMaxSpeed{5, 8};
  Vec2 MinMaxRotationX{0, 360};
  Vec2 MinMaxRotationY{0, 360};
  int Damage = 1;
};
