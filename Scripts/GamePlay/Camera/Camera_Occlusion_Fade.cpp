// Camera_Occlusion_Fade: sight lines from the camera to the keeper's feet and head, tested
// against the world bounds of the scenery's mesh parts.
#include "GamePlay/Camera/Camera_Occlusion_Fade.h"

#include <algorithm>
#include <limits>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/World.h"
#include "Engine/Navigation/NavMesh_Agent.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/MeshRenderer.h"
#include "Static_Events.h"

WK_REGISTER(Camera_Occlusion_Fade, Component) {
  t.Field("_Camera", &Camera_Occlusion_Fade::_Camera);
  t.Field("_Target", &Camera_Occlusion_Fade::_Target);
  t.Field("_FadeAlpha", &Camera_Occlusion_Fade::_FadeAlpha).Min(0);
  t.Field("_FadeSpeed", &Camera_Occlusion_Fade::_FadeSpeed).Min(0);
  t.Field("_Radius", &Camera_Occlusion_Fade::_Radius).Min(0);
  t.Field("_MinHeight", &Camera_Occlusion_Fade::_MinHeight);
}

namespace {
// Moving things are not scenery: the keeper, walkers, animals, pets.
bool OcclusionMoves(const GameObject* o) {
  for (const Transform* t = o->transform(); t; t = t->parent()) {
    const GameObject* g = t->gameObject();
    if (g->GetComponent<CharacterController>() || g->GetComponent<NavMesh_Agent>() ||
        g->GetComponent<Animator>())
      return true;
  }
  return false;
}

// Whether the segment a..b passes through the box lo..hi (slab test).
bool SegmentHitsBox(const Vec3& a, const Vec3& b, const Vec3& lo, const Vec3& hi) {
  float t0 = 0.0f, t1 = 1.0f;
  const Vec3 d = b - a;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-6f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    float n = (lo[i] - a[i]) / d[i], f = (hi[i] - a[i]) / d[i];
    if (n > f) std::swap(n, f);
    t0 = std::max(t0, n);
    t1 = std::min(t1, f);
    if (t0 > t1) return false;
  }
  return true;
}
}  // namespace

void Camera_Occlusion_Fade::Start() {
  if (!_Camera) _Camera = Static_Events::Camera_Events.Get_Camera();
  Scan();
}

void Camera_Occlusion_Fade::Scan() {
  const auto& objects = gameObject()->world()->objects();
  scannedObjects_ = objects.size();
  occluders_.clear();
  for (GameObject* o : objects) {
    if (o->isTemplate()) continue;
    MeshRenderer* m = o->GetComponent<MeshRenderer>();
    if (!m || OcclusionMoves(o)) continue;
    occluders_.push_back({m, Vec3(0), Vec3(0), false, false});
  }
  // Room to grow, so that a later scan seldom allocates.
  if (occluders_.capacity() < 2 * occluders_.size()) occluders_.reserve(2 * occluders_.size());
}

void Camera_Occlusion_Fade::Measure(Occluder& o) const {
  const Mat4 m = o.part->MeshMatrix();
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (int k = 0; k < 8; ++k) {
    const Vec3 corner(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f);
    const Vec3 w(m * Vec4(corner, 1));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  o.lo = lo - Vec3(_Radius, 0, _Radius);
  o.hi = hi + Vec3(_Radius, 0, _Radius);
  o.measured = true;
}

bool Camera_Occlusion_Fade::Hides(const Occluder& o, const Vec3& from, const Vec3& to) const {
  return SegmentHitsBox(from, to, o.lo, o.hi);
}

void Camera_Occlusion_Fade::LateUpdate() {
  if (!_Camera || !_Target) return;
  // Scenery shown later (a counter or cage the tutorial brings in builds its model then) is
  // picked up by a new scan, now and then, when the scene's objects have changed.
  // Room for every object of the world as it grows (objects are made in the frames that make
  // them, so a later scan finds the room there and takes no allocation).
  const size_t objects = gameObject()->world()->objects().size();
  if (occluders_.capacity() < objects) occluders_.reserve(objects + objects / 4);
  rescanIn_ -= Time::deltaTime();
  if (rescanIn_ <= 0) {
    rescanIn_ = kRescanSeconds;
    if (gameObject()->world()->objects().size() != scannedObjects_) Scan();
  }
  if (occluders_.empty()) return;
  const Vec3 eye = _Camera->transform()->position();
  const Vec3 feet = _Target->position() + Vec3(0, 0.3f, 0);
  const Vec3 head = _Target->position() + Vec3(0, 1.7f, 0);
  // Everything the sight lines can touch lies in this box.
  const Vec3 lo = glm::min(eye, feet), hi = glm::max(eye, head);
  const float step = _FadeSpeed * Time::deltaTime();
  // Parts move now and then (a tree grows back, a gate swings): a few are measured again each
  // frame, so every part's bounds are fresh within a second or so.
  for (int k = 0; k < kRemeasurePerFrame; ++k) {
    remeasure_ = (remeasure_ + 1) % occluders_.size();
    occluders_[remeasure_].measured = false;
  }
  for (Occluder& o : occluders_) {
    const bool active = o.part->enabled() && o.part->gameObject()->activeInHierarchy();
    if (active && !o.wasActive) o.measured = false;
    o.wasActive = active;
    if (!active) continue;
    if (!o.measured) Measure(o);
    bool hides = false;
    if (o.hi.y >= _MinHeight && o.lo.x <= hi.x && o.hi.x >= lo.x && o.lo.z <= hi.z && o.hi.z >= lo.z &&
        o.lo.y <= hi.y && o.hi.y >= lo.y)
      hides = Hides(o, eye, feet) || Hides(o, eye, head);
    const float want = hides ? _FadeAlpha : 1.0f;
    const float now = o.part->fade;
    if (now == want) continue;
    o.part->fade = now < want ? std::min(want, now + step) : std::max(want, now - step);
  }
}
