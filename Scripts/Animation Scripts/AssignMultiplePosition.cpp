// AssignMultiplePosition: staggered anchored-position slides.
#include "Animation Scripts/AssignMultiplePosition.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UITween.h"

// Staggers anchored-position tweens over a list of elements. Both operations go through Slide(),
// which pairs ObjToPosition with the two position lists by index and gives each element a growing
// delay. Enabling may start the slide in, and disabling pauses the tweens of every listed
// transform. The value named speed is passed as the tween's duration, so a larger one moves
// slower.
WK_REGISTER(AssignMultiplePosition, Component) {
  t.Field("ObjToPosition", &AssignMultiplePosition::ObjToPosition);
  t.Field("PositionsStart", &AssignMultiplePosition::PositionsStart);
  t.Field("PositionsEnd", &AssignMultiplePosition::PositionsEnd);
  t.Field("speed", &AssignMultiplePosition::speed);
  t.Field("OnEnableBool", &AssignMultiplePosition::OnEnableBool);
  t.Field("DelayFactor", &AssignMultiplePosition::DelayFactor);
  t.Field("initialDelay", &AssignMultiplePosition::initialDelay);
  t.Field("SpeedType", &AssignMultiplePosition::SpeedType);
  t.Operation("AssignPosition", &AssignMultiplePosition::AssignPosition);
  t.Operation("CloseEverything", &AssignMultiplePosition::CloseEverything);
}

void AssignMultiplePosition::OnEnable() {
  if (!ObjToPosition.empty() && OnEnableBool) AssignPosition();
}

void AssignMultiplePosition::OnDisable() {
  for (RectTransform* r : ObjToPosition)
    if (r) Tween::Pause(r->transform());
}

void AssignMultiplePosition::AssignPosition() {
  Slide(true);
}

void AssignMultiplePosition::CloseEverything() {
  Slide(false);
}

void AssignMultiplePosition::Slide(bool in) {
  float delay = initialDelay;
  // The delay grows in the loop header so that continue still advances it. With initialDelay 0.5
  // and DelayFactor 0.1, element 2 waits 0.7 even if element 1 is skipped.
  for (size_t i = 0; i < ObjToPosition.size(); ++i, delay += DelayFactor) {
    RectTransform* r = ObjToPosition[i];
    // A missing element or position still takes its turn, so the others keep their timing.
    if (!r || i >= PositionsStart.size() || (in && i >= PositionsEnd.size())) continue;
    // Stops an earlier slide that would otherwise keep writing the same anchoredPosition; other
    // tweens targeting this transform stop too.
    Tween::Pause(r->transform());
    const Vec3 start = PositionsStart[i];
    // The jump happens now, not after the delay, so waiting elements already sit at their start.
    if (in) r->anchoredPosition = Vec2(start.x, start.y);
    const Vec3 to = in ? PositionsEnd[i] : start;
    UITween::DOAnchorPos(r, Vec2(to.x, to.y), speed).SetEase(SpeedType).SetDelay(delay);
  }
}
