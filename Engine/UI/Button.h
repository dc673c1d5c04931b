// A UI button: a press that goes down and comes back up inside its rectangle runs its authored
// onClick list (named operations of components, or SetActive on objects). While held, the target
// graphic (its own image when none is given) is tinted with pressedColor.
//
//   {"type": "Button", "onClick": [{"target": {"ref": "manager#GamePlay_Manager"}, "call": "RetryButton"}]}
#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/UI/PointerHandler.h"

class Graphic;

class Button : public PointerHandler {
 public:
  ActionList onClick;
  bool interactable = true;
  Graphic* targetGraphic = nullptr;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};

  // Runs the onClick list, as a click does.
  void Click();
  bool isPressed() const { return pressed_; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool inside) override;
  void OnDisable() override;

 private:
  Graphic* Target() const;
  void SetTint(bool pressed);
  bool pressed_ = false;
};
