// Fps.
#include "Fps.h"

#include <cmath>
#include <cstdio>

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/UI/Overlay.h"

WK_REGISTER(Fps, Component) {}

void Fps::OnEnable() {
  Overlay::Add(this);
}
void Fps::OnDisable() {
  Overlay::Remove(this);
}

void Fps::Start() {
  Overlay::SetDepth(2);
  started_ = true;
  nextSample_ = Time::realtimeSinceStartup() + 0.1;
  Measure();
}

void Fps::Update() {
  const double now = Time::realtimeSinceStartup();
  if (started_ && now >= nextSample_) {
    // Counted from this sample, not from the last due time: after a stall the display waits
    // another 0.1 s instead of sampling every frame to catch up.
    nextSample_ = now + 0.1;
    Measure();
  }
}

void Fps::Measure() {
  const float dt = Time::unscaledDeltaTime();
  count = dt > 0 ? 1.0f / dt : 0.0f;
  // Nearest whole number, ties to even (the default rounding mode).
  std::snprintf(label_, sizeof label_, "FPS: %.0f", static_cast<double>(std::nearbyint(count)));
}

void Fps::OnGUI() {
  const Rect box(5, 5, 300, 50);
  Overlay::DrawTexture(box);
  Overlay::Label(box, label_, 50, Color(0, 0, 0, 1));
}
