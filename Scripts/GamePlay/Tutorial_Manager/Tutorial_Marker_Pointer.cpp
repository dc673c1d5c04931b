// Tutorial_Marker_Pointer: marker over its object while readable, edge arrow otherwise.
#include "GamePlay/Tutorial_Manager/Tutorial_Marker_Pointer.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/World.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "Static_Events.h"

// Decides each frame whether the player sees the marker, an edge arrow or neither. Show swaps in a
// marker and target and gathers what later frames rely on: the marker's renderers, the target's
// trigger zones and the marker's measured height. LateUpdate then moves the marker onto its target
// with the current lift, projects it to a screen rectangle and tests that against the screen, the
// blockers and the keeper. Only when that rectangle is unreadable does it go on to place and turn
// the arrow. Start must have found a camera first, since LateUpdate draws nothing new without one.
WK_REGISTER(Tutorial_Marker_Pointer, Component) {
  t.Field("_SafeArea", &Tutorial_Marker_Pointer::_SafeArea);
  t.Field("_Blockers", &Tutorial_Marker_Pointer::_Blockers);
  t.Field("_Popups", &Tutorial_Marker_Pointer::_Popups);
  t.Field("_EdgeArrow", &Tutorial_Marker_Pointer::_EdgeArrow);
  t.Field("_EdgeArrowImage", &Tutorial_Marker_Pointer::_EdgeArrowImage);
  t.Field("_ArrowSprites", &Tutorial_Marker_Pointer::_ArrowSprites);
  t.Field("_MarkerBottom", &Tutorial_Marker_Pointer::_MarkerBottom);
  t.Field("_MarkerTop", &Tutorial_Marker_Pointer::_MarkerTop);
  t.Field("_MarkerRadius", &Tutorial_Marker_Pointer::_MarkerRadius).Min(0);
  t.Field("_KeeperHeight", &Tutorial_Marker_Pointer::_KeeperHeight).Min(0);
  t.Field("_KeeperRadius", &Tutorial_Marker_Pointer::_KeeperRadius).Min(0);
  t.Field("_Keeper", &Tutorial_Marker_Pointer::_Keeper);
  t.Field("_ArrivedRadius", &Tutorial_Marker_Pointer::_ArrivedRadius).Min(0);
  t.Field("_KeeperReach", &Tutorial_Marker_Pointer::_KeeperReach).Min(0);
  t.Field("_LiftMargin", &Tutorial_Marker_Pointer::_LiftMargin).Min(0);
  t.Field("_LiftSpeed", &Tutorial_Marker_Pointer::_LiftSpeed).Min(0);
}

namespace {
// Strict comparisons: rectangles that merely share an edge, such as x 0..10 and 10..20, do not
// overlap.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// Edges count as inside, so a zero-size rectangle works as a point test, which LateUpdate uses for
// the marker's foot.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}
}  // namespace

void Tutorial_Marker_Pointer::Start() {
  _Camera = Static_Events::Camera_Events.Get_Camera();
  if (!_Camera) _Camera = Camera::main();
  if (!_Keeper)
    if (Character_Communicator* player = Static_Events::Player.Get_Player()) _Keeper = player->transform();
  if (_EdgeArrow) _Canvas = _EdgeArrow->FindCanvas();
  SetEdgeArrow(false);
}

void Tutorial_Marker_Pointer::Show(GameObject* marker, GameObject* target) {
  // Must run before _Renderers is refilled below, because it switches the renderers gathered for
  // the old marker.
  if (_Marker != marker) SetMarkerVisible(true);  // give the old marker its renderers back
  // Showing the same pair again keeps the lift, so a repeated call does not make the marker drop.
  if (_Marker != marker || _Target != target) _Lift = 0;
  _Marker = marker;
  _Target = target;
  _Renderers.clear();
  if (_Marker) _Marker->GetComponentsInChildren<MeshRenderer>(_Renderers, true);
  _Zones.clear();
  if (_Target) {
    std::vector<Collider*> colliders;
    _Target->GetComponentsInChildren<Collider>(colliders, true);
    // Only the shapes KeeperArrived can test are kept. Any other trigger would make _Zones
    // non-empty without ever matching, and so turn off the plain radius test.
    for (Collider* c : colliders)
      if (c->isTrigger && (dynamic_cast<SphereCollider*>(c) || dynamic_cast<BoxCollider*>(c)))
        _Zones.push_back(c);
  }
  // Clearing the flag first stops the next call from returning early, so the newly gathered
  // renderers really are enabled.
  _MarkerVisible = false;
  SetMarkerVisible(true);
  MeasureMarker();
  if (!_Marker) SetEdgeArrow(false);
}

// Heights are taken relative to the marker's origin, so they stay valid as it moves. A mesh
// centred 7 m above the origin with a bounding radius of 1 gives 6 to 8.
void Tutorial_Marker_Pointer::MeasureMarker() {
  _Bottom = _MarkerBottom;
  _Top = _MarkerTop;
  if (!_Marker) return;
  const float base = _Marker->transform()->position().y;
  float lo = 1e9f, hi = -1e9f;
  for (const MeshRenderer* r : _Renderers) {
    const Mesh* mesh = Mesh::Primitive(r->mesh);
    if (!mesh) continue;
    const Mat4 m = r->MeshMatrix();
    const float half = mesh->BoundsRadiusUnder(m);
    lo = std::min(lo, m[3].y - base - half);
    hi = std::max(hi, m[3].y - base + half);
  }
  // With no measurable mesh, lo and hi keep their inverted start values and the authored heights
  // stand.
  if (lo < hi) {
    _Bottom = lo;
    _Top = hi;
  }
}

bool Tutorial_Marker_Pointer::EdgeArrowVisible() const {
  return _EdgeArrow && _EdgeArrow->gameObject()->activeInHierarchy();
}

// Switches renderers, not the GameObject: LateUpdate stops at an inactive marker, so a deactivated
// one could never be shown again from there.
void Tutorial_Marker_Pointer::SetMarkerVisible(bool on) {
  if (_MarkerVisible == on) return;
  _MarkerVisible = on;
  for (MeshRenderer* r : _Renderers) r->SetEnabled(on);
}

void Tutorial_Marker_Pointer::SetEdgeArrow(bool on) {
  if (_EdgeArrow && _EdgeArrow->gameObject()->activeSelf() != on) _EdgeArrow->gameObject()->SetActive(on);
}

// Projects two opposite corners, widened along the camera's right axis so the box faces the view.
// On false, `out` is left untouched. Needs a non-null _Camera.
bool Tutorial_Marker_Pointer::ScreenBox(const Vec3& base, float bottom, float top, float radius,
                                        Rect* out) const {
  const Vec3 right = _Camera->transform()->right() * radius;
  const Vec3 up(0, 1, 0);
  const Vec3 a = _Camera->WorldToScreenPoint(base + up * bottom - right);
  const Vec3 b = _Camera->WorldToScreenPoint(base + up * top + right);
  if (a.z <= 0 || b.z <= 0) return false;
  const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  *out = Rect(x0, y0, x1 - x0, y1 - y0);
  return true;
}

bool Tutorial_Marker_Pointer::KeeperArrived(const Vec3& spot) const {
  if (!_Keeper) return false;
  const Vec3 k = _Keeper->position();
  // The object's own zones (a tree's harvest ring, the counter's service area, a lock's pad)
  // say where the keeper does the task; without any, a plain radius round the spot.
  if (!_Zones.empty()) {
    // Zones are checked for being live on each call, since they can be switched after Show. If
    // none is live the keeper has not arrived; the radius is not tried.
    for (const Collider* z : _Zones) {
      if (!z->enabled() || !z->gameObject()->activeInHierarchy()) continue;
      const Transform* t = z->transform();
      const Vec3 local = t->InverseTransformPoint(k) - z->center;
      if (const auto* sphere = dynamic_cast<const SphereCollider*>(z)) {
        const Vec3 scale = t->lossyScale();
        // The largest axis scale sizes the sphere: radius 2 at scale 1.5 plus a reach of 0.5 gives
        // 3.5 m, measured on the ground plane only.
        const float r = sphere->radius * std::max({scale.x, scale.y, scale.z});
        const Vec3 d = t->TransformPoint(z->center) - k;
        if (d.x * d.x + d.z * d.z <= (r + _KeeperReach) * (r + _KeeperReach)) return true;
      } else if (const auto* box = dynamic_cast<const BoxCollider*>(z)) {
        const Vec3 scale = glm::max(t->lossyScale(), Vec3(1e-4f));
        // `local` is in unscaled units, so the reach in metres is divided by the scale. Size 4 at
        // scale 2 gives 2 + 0.25 = 2.25 local, or 4.5 m. The floor on the scale prevents division
        // by zero.
        const Vec3 half = box->size * 0.5f + Vec3(_KeeperReach) / scale;
        if (std::abs(local.x) <= half.x && std::abs(local.z) <= half.z) return true;
      }
    }
    return false;
  }
  const float dx = k.x - spot.x, dz = k.z - spot.z;
  return dx * dx + dz * dz <= _ArrivedRadius * _ArrivedRadius;
}

void Tutorial_Marker_Pointer::UpdateLift(const Vec3& spot) {
  // A keeper on its way, just past the spot, would be drawn under the marker: the marker rises
  // until it clears the keeper's head on screen. A keeper at the spot has no need of it.
  float wanted = 0;
  Rect rest, keeper;
  // The marker is tested at its resting place, not its lifted one. Otherwise a successful lift
  // would end the overlap, and the marker would sink and rise again.
  if (_Keeper && !KeeperArrived(spot) && ScreenBox(spot, _Bottom, _Top, _MarkerRadius, &rest) &&
      ScreenBox(_Keeper->position(), 0, _KeeperHeight, _KeeperRadius, &keeper) && Overlaps(rest, keeper)) {
    // Pixels per metre of height at the spot. With the keeper's top at 400, the marker's bottom at
    // 340 and 50 pixels per metre, the lift is 60 / 50 + 0.3 = 1.5 m.
    const float perMetre =
        _Camera->WorldToScreenPoint(spot + Vec3(0, 1, 0)).y - _Camera->WorldToScreenPoint(spot).y;
    if (perMetre > 0) wanted = (keeper.y + keeper.height - rest.y) / perMetre + _LiftMargin;
  }
  const float step = _LiftSpeed * Time::deltaTime();
  // Limits the change per frame both up and down, and lands exactly on `wanted`. At 10 m/s a 0.02
  // s frame moves at most 0.2 m.
  _Lift = std::clamp(wanted, _Lift - step, _Lift + step);
}

void Tutorial_Marker_Pointer::LateUpdate() {
  if (!_Marker || !_Marker->activeInHierarchy() || !_Camera) {
    SetEdgeArrow(false);
    return;
  }
  if (_Target) {
    if (!_Target->activeInHierarchy()) {  // its object is gone: nothing to point at
      SetMarkerVisible(false);
      SetEdgeArrow(false);
      return;
    }
    UpdateLift(_Target->transform()->position());
    const Vec3 at = _Target->transform()->position() + Vec3(0, _Lift, 0);
    if (_Marker->transform()->position() != at) _Marker->transform()->SetPosition(at);
  }
  const Vec3 base = _Marker->transform()->position();
  const Vec2 screen = _Camera->ScreenSize();
  const Rect whole(0, 0, screen.x, screen.y);

  // A marker partly off screen already counts as unreadable, and the blocker loop is then skipped.
  bool readable = ScreenBox(base, _Bottom, _Top, _MarkerRadius, &_MarkerRect) && Inside(_MarkerRect, whole);
  for (size_t i = 0; readable && i < _Blockers.size(); ++i)
    if (_Blockers[i] && _Blockers[i]->gameObject()->activeInHierarchy() && _Blockers[i]->FindCanvas() &&
        Overlaps(_MarkerRect, _Blockers[i]->ScreenRect()))  // a counter out of the row is not drawn
      readable = false;

  if (readable) {
    Rect keeper;
    const bool coversKeeper = _Keeper &&
                              ScreenBox(_Keeper->position(), 0, _KeeperHeight, _KeeperRadius, &keeper) &&
                              Overlaps(_MarkerRect, keeper);
    // Covers both a keeper who has arrived and one the lift has not cleared yet. No arrow replaces
    // the marker here.
    SetMarkerVisible(!coversKeeper);
    SetEdgeArrow(false);
    return;
  }
  SetMarkerVisible(false);

  bool popupOpen = false;
  for (GameObject* p : _Popups) popupOpen = popupOpen || (p && p->activeInHierarchy());
  if (!_SafeArea || !_EdgeArrow || popupOpen) {
    SetEdgeArrow(false);
    return;
  }
  const Rect safe = _SafeArea->ScreenRect();
  const Vec2 centre(safe.x + safe.width * 0.5f, safe.y + safe.height * 0.5f);
  const Vec3 foot = _Camera->WorldToScreenPoint(base);
  const float scale = _Canvas ? _Canvas->scaleFactor() : 1.0f;
  const Vec2 half = _EdgeArrow->sizeDelta * scale * 0.5f;
  // How far the arrow's centre may stray from the middle with the whole arrow still inside: a
  // 1000-pixel-wide area and a 100-pixel arrow give 450. An arrow larger than the area stays
  // centred.
  const float hx = std::max(0.0f, safe.width * 0.5f - half.x),
              hy = std::max(0.0f, safe.height * 0.5f - half.y);
  Vec2 dir, at;
  if (foot.z > 0 && Inside(Rect(foot.x, foot.y, 0, 0), safe)) {
    // The object itself is in the play area and only the marker above it would sit under a
    // panel: the arrow points at the object from just below it, so that what stands over it
    // (a lock's price tags) stays readable; with no room below, from above. An arrow on the
    // area's edge pointing on up past the object would send the player away.
    const float x = std::clamp(foot.x, centre.x - hx, centre.x + hx);
    // With the middle at 500, hy 400 and half.y 50, a foot at 160 puts the arrow at 110, above the
    // limit of 100. A foot at 140 would give 90, so the arrow goes above, at 190.
    if (foot.y - half.y >= centre.y - hy) {
      dir = Vec2(0, 1);
      at = Vec2(x, foot.y - half.y);
    } else {
      dir = Vec2(0, -1);
      at = Vec2(x, std::min(foot.y + half.y, centre.y + hy));
    }
  } else {
    // From the middle of the play area towards the marker's foot; a spot behind the camera
    // shows mirrored, which is the way to turn.
    dir = Vec2(foot.x, foot.y) - centre;
    if (foot.z <= 0) dir = -dir;
    // A foot projected onto the exact middle gives no direction, so down is chosen.
    if (dir.x * dir.x + dir.y * dir.y < 1e-6f) dir = Vec2(0, -1);
    // Stretches dir until it meets the nearer edge: (300, 100) with hx 450 and hy 200 takes
    // min(1.5, 2), an offset of (450, 150). The large fallback leaves a near-zero axis out of the
    // choice.
    const float t = std::min(std::abs(dir.x) > 1e-6f ? hx / std::abs(dir.x) : 1e9f,
                             std::abs(dir.y) > 1e-6f ? hy / std::abs(dir.y) : 1e9f);
    at = centre + dir * t;
  }
  // Back from pixels to canvas units, undoing the scale applied to `half`.
  _EdgeArrow->SetAnchoredPosition(at / scale);
  if (_EdgeArrowImage && !_ArrowSprites.empty()) {
    const float turn = std::atan2(dir.y, dir.x) / (2.0f * 3.14159265f);  // -0.5 .. 0.5
    const int n = static_cast<int>(_ArrowSprites.size());
    // The second modulo is needed because % keeps the sign in C++. With 8 sprites, down is a turn
    // of -0.25, which rounds to -2 and wraps to 6; left gives 4 from either 0.5 or -0.5.
    const int k = ((static_cast<int>(std::lround(turn * static_cast<float>(n))) % n) + n) % n;
    if (_EdgeArrowImage->sprite != _ArrowSprites[static_cast<size_t>(k)])
      _EdgeArrowImage->SetSprite(_ArrowSprites[static_cast<size_t>(k)]);
  }
  // Switched on last, so the arrow never appears at its previous place or angle.
  SetEdgeArrow(true);
}
