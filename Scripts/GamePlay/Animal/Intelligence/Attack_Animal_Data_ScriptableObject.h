// Settings of a species that fights back: how long it telegraphs, how far its attack reaches,
// how long it waits before attacking again and how long a line attacker turns to aim.
#pragma once

#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"

class Attack_Animal_Data_ScriptableObject : public Animal_Data_ScriptableObject {
 public:
  float Attack_Duration = 1;
  float Attack_Collider_Size = 3.5f;
  float ReAttack_Duration = 1;
  float Look_At_Target_Duration = 1;
};
