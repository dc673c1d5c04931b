// The root of a screen UI tree: its children with RectTransforms lay out inside the whole screen.
// The canvas scales with the shorter screen side, so a layout authored for the reference
// resolution (portrait 1080 x 1920 by default) keeps its proportions on any phone. In Expand
// mode it scales so that the whole reference resolution fits (the smaller of width / reference
// width and height / reference height): on a squat tablet the canvas keeps the reference
// height, so a layout that fits the reference fits there too.
// Canvases draw in ascending sortingOrder, each tree depth-first (children over parents).
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/UI/Rect.h"

enum class CanvasScaleMode { ShorterSide, Expand };

class Canvas : public Component {
 public:
  // Both tell the UI system its cached trees may be out of date.
  Canvas();
  ~Canvas() override;

  Vec2 referenceResolution{1080, 1920};
  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ShorterSide;
  // Run time: false keeps the canvas from being drawn while its elements still lay out and
  // take touches (a HUD hidden for a frame must not lose a finger that is already down).
  bool drawn = true;

  // Pixels per canvas unit for a screen of w x h pixels.
  float ScaleFactor(int w, int h) const;
  // The canvas rectangle in canvas units (origin bottom-left), for a screen of w x h pixels.
  Rect CanvasRectFor(int w, int h) const;
  // Both for the current screen size (Input::screenWidth/Height).
  float scaleFactor() const;
  Rect canvasRect() const;

  void OnEnable() override;
  void OnDisable() override;
};
