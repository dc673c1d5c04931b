// A pass drawn in screen space after the 3D scene (the UI canvas, the immediate-mode overlay).
// Passes register with the renderer and draw in ascending order().
#pragma once

class ScreenPass {
 public:
  virtual ~ScreenPass() = default;
  virtual int order() const { return 0; }
  // Screen size in pixels; the GL context is current and depth testing is off.
  virtual void DrawScreen(int width, int height) = 0;
};
