// The loading scene's bar: it fills over `_Speed` seconds and then the gameplay scene opens.
// The bar is a fixed delay; it does not track real loading progress.
#pragma once

#include "GamePlay/Timer_Update.h"

class Image;

class Loading_Scene : public Timer_Update {
 public:
  void Awake() override;
  void OnDisable() override;
  void Timer_Complete() override { TimerFunc(); }
  // Opens the gameplay scene.
  void TimerFunc();

  Image* _FillBar = nullptr;
  float _Speed = 1.0f;
};
