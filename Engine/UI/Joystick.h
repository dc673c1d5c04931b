// The floating on-screen joystick. A finger that goes down anywhere in the joystick's rectangle
// brings the base there and the knob follows the finger within the base's radius; Horizontal()
// and Vertical() report the deflection in [-1, 1] (the vector never longer than 1). Releasing
// returns the base to its rest place and the deflection to zero. On a desktop the arrow keys and
// WASD drive it too while no finger holds it (diagonals have length 1). A press near a screen
// edge keeps the whole base on the screen; the knob then starts off-centre, under the finger.
//
//   joystick area (this, a RectTransform covering where thumbs may land)
//     background  (RectTransform, centre pivot; its half width is the radius)
//       handle    (RectTransform, centred in the background)
#pragma once

#include "Engine/UI/PointerHandler.h"
#include "Engine/UI/RectTransform.h"

class Joystick : public PointerHandler {
 public:
  RectTransform* background = nullptr;
  RectTransform* handle = nullptr;
  float handleRange = 1.0f;  // knob travel, in base radii
  float deadZone = 0.0f;     // deflections shorter than this read as zero
  bool hideWhenIdle = false; // hide the base while nothing drives it
  bool keyboard = true;

  // Read live: key presses count from the frame they arrive in, whatever the update order.
  float Horizontal() const { return Direction().x; }
  float Vertical() const { return Direction().y; }
  Vec2 Direction() const;
  bool isHeld() const { return held_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool inside) override;

 private:
  static Vec2 KeyVector();
  void ShowKnob(Vec2 deflection);
  void KeepBaseOnScreen();
  void Release();

  Vec2 input_{0, 0};
  Vec2 restPosition_{0, 0};
  bool held_ = false;
};
