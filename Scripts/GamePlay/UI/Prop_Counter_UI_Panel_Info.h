// A resource panel of the HUD (wood, stone, fibre): adds every harvest to the saved resource
// total of its prop kind, flies the resource's icon in from the prop, and shows the total.
#pragma once

#include "GamePlay/UI/Counter_UI_Panel_Info_Animation.h"

class Prop_Data_ScriptableObject;

class Prop_Counter_UI_Panel_Info : public Counter_UI_Panel_Info_Animation {
 public:
  void Initialization() override;
  // Saves `value` more of the resource and shows the new total at once; the icon lands later.
  // The callback is not used.
  void UpdateCounter(GameObject* animal, int value, std::function<void(double)> CompleteFunc) override;
  void UpdateCounter() override;
  bool IsEqual(const ScriptableObject* s) override;
  Sprite* GetIcon() override;

  Prop_Data_ScriptableObject* _PropData = nullptr;
};
