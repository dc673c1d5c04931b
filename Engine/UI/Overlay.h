// The immediate-mode overlay drawn over everything else (the frame-rate display). Drawers add
// themselves while enabled; each drawn frame their OnGUI calls DrawTexture and Label with
// rectangles in screen pixels measured from the TOP-left corner, unscaled by any canvas.
//
// Depth orders drawers: lower depth draws on top. SetDepth sets the current depth; each drawer
// keeps the depth that is current when its OnGUI returns (new drawers start with it too), and the
// next frame draws them in that order.
//
//   class Fps : public Component, public GuiDrawer {
//     void OnEnable() override { Overlay::Add(this); }
//     void OnDisable() override { Overlay::Remove(this); }
//     void OnGUI() override { Overlay::DrawTexture(Rect(5, 5, 300, 50)); ... }
//   };
#pragma once

#include "Engine/Core/Color.h"
#include "Engine/UI/GuiDrawer.h"
#include "Engine/UI/Rect.h"
#include "Engine/UI/UITexture.h"

class ScreenPass;

class Overlay {
 public:
  static void Add(GuiDrawer* d);
  static void Remove(GuiDrawer* d);
  static void SetDepth(int depth);
  static int depth();

  // Only inside OnGUI; ignored elsewhere. The default texture is the engine's grey texture.
  static void DrawTexture(const Rect& topLeftPx, const UITexture* texture = &UITexture::Grey());
  // Text from the rect's upper-left corner, wrapped at its width.
  static void Label(const Rect& topLeftPx, const char* text, int fontSize, const Color& color);

  // The pass the renderer runs after the canvases.
  static ScreenPass& Pass();
};
