// Joystick: floating base, clamped knob, keyboard fallback.
#include "Engine/UI/Joystick.h"

#include <SDL2/SDL_scancode.h>

#include "Engine/Core/GameObject.h"
#include "Engine/Input/Input.h"
#include "Engine/Reflect/Registry.h"

Vec2 Joystick::KeyVector() {
  auto key = [](int a, int b) { return Input::GetKey(a) || Input::GetKey(b); };
  Vec2 k(0, 0);
  if (key(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D)) k.x += 1;
  if (key(SDL_SCANCODE_LEFT, SDL_SCANCODE_A)) k.x -= 1;
  if (key(SDL_SCANCODE_UP, SDL_SCANCODE_W)) k.y += 1;
  if (key(SDL_SCANCODE_DOWN, SDL_SCANCODE_S)) k.y -= 1;
  const float len = glm::length(k);
  return len > 1.0f ? k / len : k;
}

Vec2 Joystick::Direction() const {
  if (held_) return input_;
  if (keyboard && isActiveAndEnabled()) return KeyVector();
  return Vec2(0, 0);
}

void Joystick::Awake() {
  if (background) restPosition_ = background->anchoredPosition;
  if (background && hideWhenIdle) background->gameObject()->SetActive(false);
}

void Joystick::Update() {
  // Keys only move the knob on screen; the value itself is read live. A knob resting at the
  // centre with no key down is left alone (placing it means laying out the base).
  if (held_ || !keyboard) return;
  const Vec2 k = KeyVector();
  if (k == Vec2(0, 0) && (!handle || handle->anchoredPosition == Vec2(0, 0))) return;
  ShowKnob(k);
}

void Joystick::ShowKnob(Vec2 deflection) {
  if (!handle || !background) return;
  const float radius = background->LocalRect().width * 0.5f * handleRange;
  handle->anchoredPosition = deflection * radius;
}

void Joystick::OnPointerDown(const PointerEvent& e) {
  held_ = true;
  if (background) {
    // Bring the base's pivot to the finger, in the joystick area's coordinates.
    const RectTransform* area = GetComponent<RectTransform>();
    const Vec2 p = area ? area->ScreenToLocal(e.position) : e.position;
    const Rect space = area ? area->LocalRect() : Rect();
    const Vec2 boxMin = space.min() + background->anchorMin * space.size();
    const Vec2 boxMax = space.min() + background->anchorMax * space.size();
    background->anchoredPosition = p - (boxMin + (boxMax - boxMin) * background->pivot);
    KeepBaseOnScreen();
    background->gameObject()->SetActive(true);
  }
  OnDrag(e);
}

void Joystick::KeepBaseOnScreen() {
  // A press near an edge would draw half the base off the screen: slide it in, so the whole
  // ring shows and the knob can travel its full range in every direction.
  const Rect r = background->ScreenRect();
  const float w = static_cast<float>(Input::screenWidth());
  const float h = static_cast<float>(Input::screenHeight());
  if (r.width <= 0 || r.height <= 0 || w <= 0 || h <= 0) return;
  auto inside = [](float lo, float size, float limit) {
    if (size >= limit) return (limit - size) * 0.5f - lo;  // wider than the screen: centre it
    if (lo < 0) return -lo;
    if (lo + size > limit) return limit - (lo + size);
    return 0.0f;
  };
  const Vec2 shiftPx(inside(r.x, r.width, w), inside(r.y, r.height, h));
  if (shiftPx == Vec2(0, 0)) return;
  const Rect local = background->LocalRect();
  background->anchoredPosition += shiftPx * Vec2(local.width / r.width, local.height / r.height);
}

void Joystick::OnDrag(const PointerEvent& e) {
  if (!held_) return;
  Vec2 d(0, 0);
  if (background) {
    const Rect r = background->ScreenRect();
    const float radius = r.width * 0.5f;
    if (radius > 0) d = (e.position - r.center()) / radius;
  }
  const float len = glm::length(d);
  if (len > 1.0f) d /= len;
  if (len < deadZone) d = Vec2(0, 0);
  input_ = d;
  ShowKnob(d);
}

void Joystick::Release() {
  held_ = false;
  input_ = Vec2(0, 0);
  ShowKnob(input_);
  if (background) {
    background->anchoredPosition = restPosition_;
    if (hideWhenIdle) background->gameObject()->SetActive(false);
  }
}

void Joystick::OnPointerUp(const PointerEvent& /*e*/, bool /*inside*/) { Release(); }

void Joystick::OnDisable() {
  Release();
  PointerHandler::OnDisable();
}

WK_REGISTER(Joystick, PointerHandler) {
  t.Field("background", &Joystick::background);
  t.Field("handle", &Joystick::handle);
  t.Field("handleRange", &Joystick::handleRange);
  t.Field("deadZone", &Joystick::deadZone);
  t.Field("hideWhenIdle", &Joystick::hideWhenIdle);
  t.Field("keyboard", &Joystick::keyboard);
}
