// A number panel with a flying icon: each gain sends a copy of the panel's icon from the
// object's place on screen into the panel. The panel leaves the HUD row while its count is 0
// and comes back when it is not.
#pragma once

#include "GamePlay/UI/Counter_UI_Panel_Info.h"

class Pooling_Objects_Manager;

class Counter_UI_Panel_Info_Animation : public Counter_UI_Panel_Info {
 public:
  void UpdateCounter(GameObject* animal, int value, std::function<void(double)> CompleteFunc) override;
  // Redraws from the saved amount (panels that have one).
  virtual void UpdateCounter() {}
  void UpdateTransform(int Count) override;
  void Timer_Complete() override;

  Pooling_Objects_Manager* _Pooling_Objects_Manager = nullptr;
  std::function<void(double)> completeFunc;
  double _actionVallue = 0;

 protected:
  // Sends one icon from `animal`'s screen position into `_Image_Parent`.
  void FlyIcon(GameObject* animal);
};
