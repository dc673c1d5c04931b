// Button: click on release inside, tint while held.
#include "Engine/UI/Button.h"

#include "Engine/UI/Graphic.h"

// Turns pointer events into a press state, a tint and a click. An accepted press sets pressed_,
// and the release clears it and clicks if it ends inside. Disabling drops the press without
// clicking.
Graphic* Button::Target() const { return targetGraphic ? targetGraphic : GetComponent<Graphic>(); }

void Button::SetTint(bool pressed) {
  if (Graphic* g = Target()) g->tint = pressed ? pressedColor : Color(1, 1, 1, 1);
}

void Button::Click() {
  // Checked again here, so a button that stops being interactable during a press does not fire on
  // release.
  if (interactable) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent& /*e*/) {
  if (!interactable) return;
  pressed_ = true;
  SetTint(true);
}

void Button::OnPointerUp(const PointerEvent& /*e*/, bool inside) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  SetTint(false);
  if (wasPressed && inside) Click();
}

void Button::OnDisable() {
  pressed_ = false;
  SetTint(false);
  PointerHandler::OnDisable();
}

WK_REGISTER(Button, PointerHandler) {
  t.Field("onClick", &Button::onClick);
  t.Field("interactable", &Button::interactable);
  t.Field("targetGraphic", &Button::targetGraphic);
  t.Field("pressedColor", &Button::pressedColor);
  t.Operation("Click", &Button::Click);
}
