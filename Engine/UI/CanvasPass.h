// The screen pass that draws the current World's canvases after the 3D scene.
#pragma once

#include "Engine/Render/ScreenPass.h"

class CanvasPass : public ScreenPass {
 public:
  static CanvasPass& Instance();
  int order() const override { return 0; }
  void DrawScreen(int width, int height) override;
  int lastDrawCalls() const { return drawCalls_; }

 private:
  int drawCalls_ = 0;
};
