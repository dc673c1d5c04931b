// The screen UI of a World: its canvases, the routing of touches to buttons and the joystick,
// and the drawing of every canvas. Created by the first enabled Canvas.
//
// Once per frame, before the first-frame and per-frame calls (the physics-step slot of the frame),
// it lays out the canvases and routes this frame's touches: a finger that goes down is given to
// the top-most PointerHandler under it, which then receives that finger's drags and its release.
#pragma once

#include <vector>

#include "Engine/Core/World.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/RectTransform.h"

class Canvas;
class PointerHandler;
class UIBatch;

class UISystem : public EngineSystem {
 public:
  UISystem();
  int order() const override { return 50; }
  void PhysicsStep(float dt) override;

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  // Lets go of every press `h` holds, without calling it (it is being disabled).
  void Forget(PointerHandler* h);

  // Lays out and routes this frame's input now (PhysicsStep calls it).
  void ProcessInput();
  // Draws every canvas for a screen of w x h pixels into a begun batch.
  void Draw(UIBatch& batch, int w, int h);

 private:
  struct Press {
    int fingerId = 0;
    PointerHandler* handler = nullptr;
  };
  void Walk(GameObject* obj, const Rect& space, const UIMapping& map, float scale, UIBatch* batch,
            bool root);
  PointerHandler* HitTop(Vec2 px) const;

  std::vector<Canvas*> canvases_;
  std::vector<PointerHandler*> handlers_;  // this frame's live handlers, bottom to top
  Press presses_[Input::kMaxTouches];
  int pressCount_ = 0;
};
