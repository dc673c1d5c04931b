// RectTransform layout: anchor box inside the parent rect, pivot placement, scale about the pivot.
#include "Engine/UI/RectTransform.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/UI/UISystem.h"
#include "Engine/UI/Canvas.h"

// Lays out UI elements on demand, from the canvas down to the element asked about.
// ResolveChildSpace climbs to the nearest Canvas, then, as the recursion returns, each
// RectTransform turns its parent's rect and mapping into its own. Resolve does the same for this
// element, and the rect and point queries convert its result to canvas units, screen pixels or
// local coordinates. Nothing is cached here, so each query walks the hierarchy again and sees the
// current field values.
Rect RectTransform::ComputeLocalRect(const Rect& parent) const {
  const Vec2 boxMin = parent.min() + anchorMin * parent.size();
  const Vec2 boxMax = parent.min() + anchorMax * parent.size();
  const Vec2 size = (boxMax - boxMin) + sizeDelta;
  // The pivot is placed first and the corner follows from it. With the default fields in an
  // 800x600 parent at the origin, the pivot lands at (400, 300) and the corner at (350, 250).
  const Vec2 pivotAt = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
  const Vec2 min = pivotAt - size * pivot;
  return Rect(min.x, min.y, size.x, size.y);
}

UIMapping RectTransform::ComputeMapping(const Rect& local, const UIMapping& parentMap) const {
  const Vec2 q = local.min() + pivot * local.size();
  const Vec3& s3 = gameObject()->transform()->localScale();
  UIMapping m;
  m.scale = parentMap.scale * Vec2(s3.x, s3.y);
  // Picks the offset that leaves the pivot q where the parent's mapping puts it. With an identity
  // parent, q.x = 100 and scale 2, the offset is 100 - 200 = -100, and 100 still maps to 100.
  m.offset = parentMap.offset + parentMap.scale * q - m.scale * q;
  return m;
}

namespace {

// The rectangle and mapping that the children of `obj` lay out in.
bool ResolveChildSpace(const GameObject* obj, Rect& space, UIMapping& map, float& scale) {
  // The outputs stay untouched here, so callers that need a defined result outside a canvas must
  // initialise them first.
  if (!obj) return false;
  // Tested before RectTransform, so an object with both ends the climb.
  if (const Canvas* c = obj->GetComponent<Canvas>()) {
    space = c->canvasRect();
    map = UIMapping{};
    scale = c->scaleFactor();
    return true;
  }
  if (const RectTransform* rt = obj->GetComponent<RectTransform>()) {
    // The parent comes first: on return, space and map describe the parent, which the next two
    // lines need before they are overwritten.
    const bool ok = ResolveChildSpace(
        rt->transform()->parent() ? rt->transform()->parent()->gameObject() : nullptr, space, map, scale);
    const Rect local = rt->ComputeLocalRect(space);
    map = rt->ComputeMapping(local, map);
    space = local;
    return ok;
  }
  // A plain object in between passes its parent's space through.
  const Transform* p = obj->transform()->parent();
  return ResolveChildSpace(p ? p->gameObject() : nullptr, space, map, scale);
}

}  // namespace

bool RectTransform::Resolve(Rect& local, UIMapping& map, float& canvasScale) const {
  Rect space;
  UIMapping parentMap;
  canvasScale = 1.0f;
  if (const Canvas* c = GetComponent<Canvas>()) {  // a canvas root covers the screen
    local = c->canvasRect();
    map = UIMapping{};
    canvasScale = c->scaleFactor();
    return true;
  }
  const Transform* p = transform()->parent();
  const bool ok = ResolveChildSpace(p ? p->gameObject() : nullptr, space, parentMap, canvasScale);
  local = ComputeLocalRect(space);
  map = ComputeMapping(local, parentMap);
  return ok;
}

Rect RectTransform::LocalRect() const {
  Rect local;
  UIMapping map;
  float scale;
  Resolve(local, map, scale);
  return local;
}

Rect RectTransform::CanvasRect() const {
  Rect local;
  UIMapping map;
  float scale;
  Resolve(local, map, scale);
  const Vec2 a = map.Apply(local.min());
  // A size is only scaled; the mapping's offset applies to points.
  const Vec2 size = local.size() * map.scale;
  return Rect(a.x, a.y, size.x, size.y);
}

Rect RectTransform::ScreenRect() const {
  Rect local;
  UIMapping map;
  float scale;
  Resolve(local, map, scale);
  const Vec2 a = map.Apply(local.min()) * scale;
  const Vec2 size = local.size() * map.scale * scale;
  return Rect(a.x, a.y, size.x, size.y);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPx) const {
  Rect local;
  UIMapping map;
  float scale;
  Resolve(local, map, scale);
  // Undoes ScreenRect's steps in reverse: pixels to canvas units, then canvas units to local.
  return map.Invert(screenPx / scale);
}

void RectTransform::SetSizeWithCurrentAnchors(Vec2 size) {
  Rect space;
  UIMapping map;
  float scale;
  const Transform* p = transform()->parent();
  ResolveChildSpace(p ? p->gameObject() : nullptr, space, map, scale);
  // ComputeLocalRect solved for sizeDelta. With anchors 0 to 1 in an 800 wide parent, a width of
  // 300 stores -500. The result fits the parent's present size, so stretched anchors still follow
  // later changes to it.
  sizeDelta = size - (anchorMax - anchorMin) * space.size();
}

Canvas* RectTransform::FindCanvas() const { return GetComponentInParent<Canvas>(); }

WK_REGISTER(RectTransform, Component) {
  t.Field("anchorMin", &RectTransform::anchorMin);
  t.Field("anchorMax", &RectTransform::anchorMax);
  t.Field("pivot", &RectTransform::pivot);
  t.Field("anchoredPosition", &RectTransform::anchoredPosition);
  t.Field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform::RectTransform() { UISystem::NoteStructureChange(); }
RectTransform::~RectTransform() { UISystem::NoteStructureChange(); }
