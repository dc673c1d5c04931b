// Player_Gun_Shoot_Button.
#include "GamePlay/Character/Player/Player_Gun_Shoot_Button.h"

#include "Engine/Input/Input.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Character/Player/Player_Gun_Weapon_Handler.h"

// Asks the gun each frame whether it has targets and shows the button to match. The key and the
// registered operation share Shoot, and Fire decides whether a shot may start.
WK_REGISTER(Player_Gun_Shoot_Button, Component) {
  t.Field("_Gun", &Player_Gun_Shoot_Button::_Gun);
  t.Field("_Button", &Player_Gun_Shoot_Button::_Button);
  t.Field("_KeyCode", &Player_Gun_Shoot_Button::_KeyCode);
  t.Operation("Shoot", &Player_Gun_Shoot_Button::Shoot);
}

void Player_Gun_Shoot_Button::Shoot() {
  if (_Gun) _Gun->Fire();
}

void Player_Gun_Shoot_Button::Update() {
  const bool show = _Gun && _Gun->HasTargets();
  if (_Button && _Button->activeSelf() != show) _Button->SetActive(show);
  // The key works only while there are targets; a code of 0 or less turns it off.
  if (show && _KeyCode > 0 && Input::GetKeyDown(_KeyCode)) Shoot();
}
