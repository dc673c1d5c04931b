// TrailRenderer: point recording in a fixed ring.
#include "Engine/Render/TrailRenderer.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Renderer.h"

// Records the object's path as timestamped points in a ring, ageing them on a clock that
// LateUpdate advances.
WK_REGISTER(TrailRenderer, Component) {
  t.Field("time", &TrailRenderer::time);
  t.Field("startWidth", &TrailRenderer::startWidth);
  t.Field("endWidth", &TrailRenderer::endWidth);
  t.Field("startColor", &TrailRenderer::startColor);
  t.Field("endColor", &TrailRenderer::endColor);
  t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
  t.Field("emitting", &TrailRenderer::emitting);
  t.Operation("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::OnEnable() { world()->Service<Renderer>().Track(this); }

void TrailRenderer::OnDisable() {
  if (auto* r = world()->FindService<Renderer>()) r->Untrack(this);
}

void TrailRenderer::LateUpdate() {
  now_ += Time::deltaTime();
  // Expiry comes before the emitting test, so a trail that stops emitting still fades out.
  while (count_ > 0 && now_ - point(0).born > time) {
    head_ = (head_ + 1) % kMaxPoints;
    --count_;
  }
  if (!emitting) return;
  const Vec3 p = transform()->position();
  if (count_ > 0 && glm::length(p - point(count_ - 1).position) < minVertexDistance) return;
  if (count_ == kMaxPoints) {  // full: drop the oldest
    head_ = (head_ + 1) % kMaxPoints;
    --count_;
  }
  // The slot after the newest point. With head_ 60 and a full ring, dropping the oldest gives
  // head_ 61 and count_ 63, so the write lands in slot 60, just freed.
  points_[static_cast<size_t>((head_ + count_) % kMaxPoints)] = Point{p, now_};
  ++count_;
}
