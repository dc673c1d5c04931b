// Base of UI elements that take presses (buttons, the joystick). The UI system finds the
// top-most handler under a finger when it goes down and sends that handler the finger's drags and
// its release, wherever the finger goes meanwhile.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/UI/Rect.h"

struct PointerEvent {
  int fingerId = 0;
  Vec2 position{0, 0};  // screen pixels, origin bottom-left
};

class PointerHandler : public Component {
 public:
  // Both tell the UI system its cached trees may be out of date.
  PointerHandler();
  ~PointerHandler() override;

  virtual void OnPointerDown(const PointerEvent& /*e*/) {}
  virtual void OnDrag(const PointerEvent& /*e*/) {}
  // `inside`: released over this element (a click), not dragged off or cancelled.
  virtual void OnPointerUp(const PointerEvent& /*e*/, bool /*inside*/) {}

  // Whether a press at this screen point lands here: inside the rect found for this frame's
  // press or release.
  virtual bool HitTest(Vec2 screenPx) const { return screenRect_.Contains(screenPx); }
  // The element's screen rectangle as laid out for the latest press or release.
  const Rect& screenRect() const { return screenRect_; }

  // Drops any press this handler holds (call from overrides).
  void OnDisable() override;

 private:
  friend class UISystem;
  Rect screenRect_;
};
