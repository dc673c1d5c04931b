// Price_Tag_Clearance: the tag holder rises over a keeper that it would cover.
#include "GamePlay/Locked/Price_Tag_Clearance.h"

#include <algorithm>

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/SpriteRenderer.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Locked/Locked_Data_Info_Panel.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "Static_Events.h"

// Keeps a lock's price tags from covering the keeper on screen by raising the object that holds
// them. Start caches the camera, the keeper's size, the holder's resting height and the tags'
// sprites. Each LateUpdate then asks WantedLift how far the tags must rise, judged from screen
// rectangles of keeper and tags, and moves the holder towards that height at limited speed. The
// lock's panel list must be filled before Start, which reads it only once.
WK_REGISTER(Price_Tag_Clearance, Component) {
  t.Field("_Lock", &Price_Tag_Clearance::_Lock);
  t.Field("_Near", &Price_Tag_Clearance::_Near).Min(0);
  t.Field("_Margin", &Price_Tag_Clearance::_Margin).Min(0);
  t.Field("_Speed", &Price_Tag_Clearance::_Speed).Min(0);
}

namespace {
// Starts inside out, so the first point added sets all four edges.
struct ScreenBox {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  bool behind = false;
  void Add(const Vec3& p) {
    behind = behind || p.z <= 0;
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
};
}  // namespace

void Price_Tag_Clearance::Start() {
  _Camera = Static_Events::Camera_Events.Get_Camera();
  if (Character_Communicator* player = Static_Events::Player.Get_Player()) {
    _Keeper = player->transform();
    _KeeperHeight = player->Drawn().height;
    _KeeperRadius = player->Drawn().radius;
  }
  _BaseY = transform()->localPosition().y;
  if (!_Lock) return;
  std::vector<SpriteRenderer*> sprites;
  for (Locked_Data_Info_Panel* tag : _Lock->_UIPanelsList) {
    if (!tag) continue;
    sprites.clear();
    tag->gameObject()->GetComponentsInChildren(sprites, true);
    for (SpriteRenderer* s : sprites) _Drawn.push_back({s, tag->transform()});
  }
}

// Returns the full lift measured from the resting place, not a change to the current lift; 0 lets
// the tags sink back.
float Price_Tag_Clearance::WantedLift() const {
  if (!_Camera || !_Keeper || _Drawn.empty()) return 0;
  const Vec3 at = transform()->position();
  const Vec3 keeper = _Keeper->position();
  const float dx = keeper.x - at.x, dz = keeper.z - at.z;
  if (dx * dx + dz * dz > _Near * _Near) return 0;

  const Transform* view = _Camera->transform();
  const Vec3 right = view->right(), up = view->up();
  ScreenBox body;
  for (float h : {0.0f, _KeeperHeight})
    for (float s : {-1.0f, 1.0f})
      body.Add(_Camera->WorldToScreenPoint(keeper + Vec3(0, h, 0) + right * (s * _KeeperRadius)));
  // The tags as they would stand at their place.
  const Vec3 down(0, -_Lift, 0);
  const float pulse = transform()->localScale().x;
  ScreenBox tags;
  bool any = false;
  for (const Drawn& d : _Drawn) {
    // A paid-off tag has shrunk to zero scale and no longer counts.
    const float scale = d.tag->localScale().x * pulse;
    if (scale <= 0 || !d.sprite->gameObject()->activeInHierarchy()) continue;
    const Vec3 c = d.sprite->transform()->position() + down;
    const Vec3 r = right * (d.sprite->size.x * 0.5f * scale), u = up * (d.sprite->size.y * 0.5f * scale);
    for (float i : {-1.0f, 1.0f})
      for (float j : {-1.0f, 1.0f}) tags.Add(_Camera->WorldToScreenPoint(c + r * i + u * j));
    any = true;
  }
  if (!any || body.behind || tags.behind) return 0;
  const Vec3 base = _Camera->WorldToScreenPoint(at + down);
  const float perMetre = _Camera->WorldToScreenPoint(at + down + Vec3(0, 1, 0)).y - base.y;
  if (perMetre <= 0) return 0;  // looking straight down: rising does not move the tags off
  const float clear = _Margin * perMetre;
  const bool across = body.x0 < tags.x1 && tags.x0 < body.x1;
  const bool over = body.y0 < tags.y1 && tags.y0 < body.y1 + clear;
  if (!across || !over) return 0;
  // With 50 screen units per metre, a margin of 5, the keeper's top at 300 and the tags' bottom at
  // 280, the lift is 25 / 50 = 0.5 m.
  return (body.y1 + clear - tags.y0) / perMetre;
}

void Price_Tag_Clearance::LateUpdate() {
  const float wanted = WantedLift();
  const float step = _Speed * Time::deltaTime();
  // Moves at most one step either way, and lands exactly on the wanted lift once it is within a
  // step.
  _Lift = std::clamp(wanted, _Lift - step, _Lift + step);
  Vec3 p = transform()->localPosition();
  if (p.y == _BaseY + _Lift) return;
  p.y = _BaseY + _Lift;
  transform()->SetLocalPosition(p);
}
