// The HUD's round shoot button: shown while the gun's aiming zone holds an animal; a press
// (or the shoot key on a keyboard) asks the gun for a shot.
#pragma once

#include "Engine/Core/Component.h"

class Player_Gun_Weapon_Handler;

class Player_Gun_Shoot_Button : public Component {
 public:
  void Update() override;
  // The button's action.
  void Shoot();

  Player_Gun_Weapon_Handler* _Gun = nullptr;
  GameObject* _Button = nullptr;
  int _KeyCode = 44;  // the space bar (SDL scancode)
};
