// The loading scene's bar: it fills over `_Speed` seconds and then the gameplay scene opens.
// The bar is a fixed delay; it does not track real loading progress.
#pragma once

#include <vector>

#include "GamePlay/Timer_Update.h"

class Image;
class Sprite;

class Loading_Scene : public Timer_Update {
 public:
  void Awake() override;
  void OnDisable() override;
  // The count-down, and a piece of the gameplay scene's first frame made ready each frame.
  void Update() override;
  void Timer_Complete() override { TimerFunc(); }
  // Opens the gameplay scene.
  void TimerFunc();

  Image* _FillBar = nullptr;
  float _Speed = 1.0f;
  // Pictures the gameplay scene draws at once: painted and uploaded while the bar fills (in a
  // window; headless runs draw nothing), so its first frame finds them ready. Assets are shared
  // between scenes, so the gameplay scene gets these very sprites.
  std::vector<Sprite*> _Prepare;

 private:
  bool _RendererAsked = false;
  size_t _Prepared = 0;
};
