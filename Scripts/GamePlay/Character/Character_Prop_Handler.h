// The keeper's side of harvesting: faces the prop, shows the tool of its kind and plays the
// cutting animation while the keeper stands in a prop's reach; each strike is one hit.
#pragma once

#include <vector>

#include "GamePlay/Character/Character_Weapon_Handler.h"

class Prop_Handler;

class Character_Prop_Handler : public Character_Weapon_Handler {
 public:
  // Start or continue cutting; safe to call every frame.
  virtual void Cut_Prop(Prop_Handler* prop_Handler);
  // Stop cutting: hide the tools, back to the normal animation set.
  virtual void Cancel_PropMechanic();
  // One hit on the prop being cut (nothing when there is none).
  void Cut_Events();
  void EnableDisableProps(bool value);

  std::vector<GameObject*> _PropWeapons;
  Prop_Handler* _Prop_Handler = nullptr;
};
