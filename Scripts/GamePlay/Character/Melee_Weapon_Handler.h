// What the bat and the net share: the weapon object in the keeper's hand, the swing through
// the keeper's animator, and the closing sequence (the weapon shrinks away, the backpack
// pulses and glows for an eighth of a second as if the animal went in).
#pragma once

#include <vector>

#include "GamePlay/Character/Character_Weapon_Handler.h"

class MeshRenderer;
class Material;

class Melee_Weapon_Handler : public Character_Weapon_Handler {
 public:
  void OnDisable() override;
  void CloseWeapon() override;
  void Timer_Complete() override;

  GameObject* _ObjectToOff = nullptr;
  MeshRenderer* _BackPack = nullptr;
  Material* _BackPackMaterial = nullptr;
  Material* _BackPackGlowMaterial = nullptr;
  int _Count = 0;
  int _StateValue = 0;

 protected:
  virtual GameObject* Weapon() const = 0;
  virtual void AfterClose() {}
  void HideObjectToOff();
  void SwingAnimation();
};
