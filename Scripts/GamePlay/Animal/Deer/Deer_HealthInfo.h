// The deer's reaction to a hit: a surviving deer bolts, flashes and cannot be touched for half
// a second; a beaten one stops where it is and cries out.
#pragma once

#include "GamePlay/Animal/Animal_HealthInfo.h"

class ModelRenderer;
class Material;

class Deer_HealthInfo : public Animal_HealthInfo {
 public:
  bool Damage(int damage, GameObject* obj) override;

  ModelRenderer* _Skin = nullptr;
  Material* _DeerMaterial = nullptr;  // none: the model's own colours
  Material* _HitDeerMaterial = nullptr;

 private:
  void FlashOn();
  void FlashOff();
};
