// Canvas: scale by the shorter screen side or to fit the reference resolution; registers with the UI system
// while enabled.
#include "Engine/UI/Canvas.h"

#include "Engine/Core/World.h"
#include "Engine/Input/Input.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/CanvasPass.h"
#include "Engine/UI/UISystem.h"

// Turns a pixel size into pixels per canvas unit and, by division, into a canvas rectangle; the
// overloads without arguments feed in the current screen size. Enabling a canvas adds it to the UI
// system and hands the renderer the shared drawing pass.
WK_ENUM(CanvasScaleMode,
        {{"ShorterSide", CanvasScaleMode::ShorterSide}, {"Expand", CanvasScaleMode::Expand}});

float Canvas::ScaleFactor(int w, int h) const {
  if (scaleMode == CanvasScaleMode::Expand) {
    // A zero or negative reference side falls back to scale 1 instead of being divided by.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // A 1536 x 2048 screen against 1080 x 1920 gives min(1.42, 1.07) = 1.07, so the canvas
    // measures 1440 x 1920 units.
    return std::min(static_cast<float>(w) / referenceResolution.x,
                    static_cast<float>(h) / referenceResolution.y);
  }
  const float ref = std::min(referenceResolution.x, referenceResolution.y);
  if (ref <= 0.0f) return 1.0f;
  // The same 1536 x 2048 screen gives 1536 / 1080 = 1.42 here, so the canvas is only 1080 x 1440
  // units.
  return static_cast<float>(std::min(w, h)) / ref;
}

Rect Canvas::CanvasRectFor(int w, int h) const {
  const float s = ScaleFactor(w, h);
  return Rect(0, 0, static_cast<float>(w) / s, static_cast<float>(h) / s);
}

float Canvas::scaleFactor() const {
  return ScaleFactor(Input::screenWidth(), Input::screenHeight());
}
Rect Canvas::canvasRect() const {
  return CanvasRectFor(Input::screenWidth(), Input::screenHeight());
}

void Canvas::OnEnable() {
  world()->Service<UISystem>().AddCanvas(this);
  world()->Service<Renderer>().AddScreenPass(&CanvasPass::Instance());  // once; repeats are ignored
}
void Canvas::OnDisable() {
  // The lookup may yield null, hence the check; the shared pass stays registered.
  if (UISystem* ui = world()->FindService<UISystem>()) ui->RemoveCanvas(this);
}

WK_REGISTER(Canvas, Component) {
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("scaleMode", &Canvas::scaleMode);
}

Canvas::Canvas() {
  UISystem::NoteStructureChange();
}
Canvas::~Canvas() {
  UISystem::NoteStructureChange();
}
