// AssignMultipleScaleOnStart: staggered scale-ups of the active objects.
#include "Animation Scripts/AssignMultipleScaleOnStart.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"

// Staggers scale tweens over the listed objects that are active themselves. AssignScales() resets
// each one to ScaleStart and queues its growth, while SkipAnimation() replaces that with
// zero-length tweens without delays. Both pause the transform's earlier tweens first, so a
// half-finished growth doesn't compete with the new one. The value named speed is the tween's
// duration.
WK_REGISTER(AssignMultipleScaleOnStart, Component) {
  t.Field("ScaleStart", &AssignMultipleScaleOnStart::ScaleStart);
  t.Field("ScaleEnd", &AssignMultipleScaleOnStart::ScaleEnd);
  t.Field("ObjToScale", &AssignMultipleScaleOnStart::ObjToScale);
  t.Field("speed", &AssignMultipleScaleOnStart::speed);
  t.Field("OnEnableBool", &AssignMultipleScaleOnStart::OnEnableBool);
  t.Field("DelayFactor", &AssignMultipleScaleOnStart::DelayFactor);
  t.Field("initialDelay", &AssignMultipleScaleOnStart::initialDelay);
  t.Field("SpeedType", &AssignMultipleScaleOnStart::SpeedType);
  t.Operation("AssignScales", &AssignMultipleScaleOnStart::AssignScales);
  t.Operation("SkipAnimation", &AssignMultipleScaleOnStart::SkipAnimation);
  t.Operation("DisableAll", &AssignMultipleScaleOnStart::DisableAll);
}

void AssignMultipleScaleOnStart::OnEnable() {
  if (!ObjToScale.empty() && OnEnableBool) AssignScales();
}

// Pausing is tied to destruction, not to disabling: switching the component off leaves its tweens
// alone.
void AssignMultipleScaleOnStart::OnDestroy() {
  DisableAll();
}

void AssignMultipleScaleOnStart::AssignScales() {
  float delay = initialDelay;
  for (Transform* t : ObjToScale) {
    // This tests the object's own flag, so an object under an inactive parent still takes a turn.
    if (!t || !t->gameObject()->activeSelf()) continue;
    Tween::Pause(t);
    t->SetLocalScale(ScaleStart);
    Tween::DOScale(t, ScaleEnd, speed).SetEase(SpeedType).SetDelay(delay);
    // Reached only for objects that were started. With DelayFactor 0.1, no initial delay and the
    // middle of three objects inactive, the delays are 0 and 0.1.
    delay += DelayFactor;
  }
}

void AssignMultipleScaleOnStart::SkipAnimation() {
  for (Transform* t : ObjToScale) {
    if (!t || !t->gameObject()->activeSelf()) continue;
    Tween::Pause(t);
    t->SetLocalScale(ScaleStart);
    Tween::DOScale(t, ScaleEnd, 0.0f);
  }
}

void AssignMultipleScaleOnStart::DisableAll() {
  for (Transform* t : ObjToScale)
    if (t) Tween::Pause(t);
}
