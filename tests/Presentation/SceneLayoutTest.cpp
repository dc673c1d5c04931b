// The authored gameplay scene, checked for what a player would trip over: a harvestable prop
// whose reach covers a lock's pay pad (paying would mine it too), or a prop standing on a door,
// the upgrade board or the path.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Storage/SettingsStore.h"
#include "GamePlay/Door_System_Manager.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "GamePlay/Prop/Prop_Handler.h"
#include "GamePlay/UI/Upgrade/UpgradeHandler.h"
#include "TestUtil.h"

namespace {

// A rectangle on the ground (x, z), from the world bounds of a shape.
struct Area {
  Vec2 min{1e9f}, max{-1e9f};
  std::string what;
  void Add(const Vec3& p) {
    min = glm::min(min, Vec2(p.x, p.z));
    max = glm::max(max, Vec2(p.x, p.z));
  }
  bool valid() const { return min.x <= max.x; }
  // Overlap deeper than a hand's width on both axes: edges that merely touch are fine.
  bool Overlaps(const Area& o, float margin = 0.05f) const {
    return min.x + margin < o.max.x && o.min.x + margin < max.x && min.y + margin < o.max.y &&
           o.min.y + margin < max.y;
  }
};

Area BoxArea(const Mat4& m, Vec3 center, Vec3 size, std::string what) {
  Area a;
  a.what = std::move(what);
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner = center + 0.5f * size * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    a.Add(Vec3(m * Vec4(corner, 1)));
  }
  return a;
}

Area ColliderArea(const Collider* c, const std::string& what) {
  const Mat4& m = c->transform()->localToWorld();
  if (const auto* b = dynamic_cast<const BoxCollider*>(c)) return BoxArea(m, b->center, b->size, what);
  if (const auto* s = dynamic_cast<const SphereCollider*>(c)) {
    const Vec3 sc = c->transform()->lossyScale();
    const float r = s->radius * std::max({std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)});
    const Vec3 p = Vec3(m * Vec4(s->center, 1));
    Area a;
    a.what = what;
    a.Add(p - Vec3(r));
    a.Add(p + Vec3(r));
    return a;
  }
  return Area{};
}

// Every visible mesh under `obj`, as one area.
Area MeshesArea(GameObject* obj, const std::string& what) {
  std::vector<MeshRenderer*> meshes;
  obj->GetComponentsInChildren<MeshRenderer>(meshes, true);
  Area all;
  all.what = what;
  for (const MeshRenderer* mr : meshes) {
    const Area a = BoxArea(mr->MeshMatrix(), Vec3(0), Vec3(1), what);
    if (!a.valid()) continue;
    all.Add(Vec3(a.min.x, 0, a.min.y));
    all.Add(Vec3(a.max.x, 0, a.max.y));
  }
  return all;
}

std::string Name(const GameObject* o) {
  std::string n = o->name();
  for (const Transform* p = o->transform()->parent(); p; p = p->parent())
    n = p->gameObject()->name() + "/" + n;
  return n;
}

std::string Where(const Area& a) {
  std::ostringstream s;
  s << a.what << " [" << a.min.x << "," << a.min.y << " .. " << a.max.x << "," << a.max.y << "]";
  return s.str();
}

}  // namespace

TEST(SceneLayout, NoPropCoversALockPadADoorTheBoardOrThePath) {
  World world;
  SettingsStore store(ScratchPath("layout.db"));
  SettingsStore::SetCurrent(&store);
  AssetDatabase& db = world.Service<AssetDatabase>();
  db.SetRoot(WK_SOURCE_DIR "/Content");
  world.SetSceneLoader([&db](World& w, const std::string& name) { db.LoadScene(w, name); });
  world.LoadSceneNow("GamePlay");
  StepFrames(world, 1);

  std::vector<Area> pads, solidKeepClear;
  std::vector<std::pair<Area, Area>> props;  // body, reach
  for (GameObject* o : world.objects()) {
    if (o->GetComponent<Locked_Handler>()) {
      std::vector<Collider*> colliders;
      o->GetComponentsInChildren<Collider>(colliders, true);
      for (const Collider* c : colliders)
        if (c->isTrigger) pads.push_back(ColliderArea(c, "pay pad of " + Name(o)));
    }
    if (auto* doors = o->GetComponent<Door_System_Manager>())
      for (const DoorData& d : doors->doors)
        if (d.DoorObject) solidKeepClear.push_back(MeshesArea(d.DoorObject, "door " + Name(d.DoorObject)));
    if (o->GetComponent<UpgradeHandler>()) solidKeepClear.push_back(MeshesArea(o, "board " + Name(o)));
    if (o->name() == "Path") solidKeepClear.push_back(MeshesArea(o, "path"));
    if (auto* prop = o->GetComponent<Prop_Handler>()) {
      const Collider* body = nullptr;
      std::vector<Collider*> own;
      o->GetComponents<Collider>(own);
      for (const Collider* c : own)
        if (!c->isTrigger) body = c;
      const Collider* reach =
          prop->generic_Trigger_Enter ? prop->generic_Trigger_Enter->GetComponent<Collider>() : nullptr;
      if (body && reach)
        props.push_back({ColliderArea(body, Name(o)), ColliderArea(reach, "reach of " + Name(o))});
    }
  }
  ASSERT_GE(pads.size(), 3u);
  ASSERT_GE(props.size(), 40u);
  ASSERT_GE(solidKeepClear.size(), 2u);

  // The keeper harvests once its detection sphere touches the reach, so the reach on the ground
  // is wider by that sphere's radius.
  float keeperRadius = 0;
  for (GameObject* o : world.objects())
    if (o->CompareTag("Character_Detection"))
      if (const auto* s = o->GetComponent<SphereCollider>()) keeperRadius = s->radius;
  ASSERT_GT(keeperRadius, 0.0f);

  std::vector<std::string> faults;
  for (auto [body, reach] : props) {
    reach.min -= Vec2(keeperRadius);
    reach.max += Vec2(keeperRadius);
    for (const Area& pad : pads)
      if (reach.Overlaps(pad)) faults.push_back(Where(reach) + " covers " + Where(pad));
    for (const Area& k : solidKeepClear)
      if (body.Overlaps(k)) faults.push_back(Where(body) + " stands on " + Where(k));
  }
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

// The ground disc of each prop spans exactly where the keeper's detection meets the prop's reach:
// it shows with the keeper just inside that distance and hides just outside it.
TEST(SceneLayout, TheReachRingShowsExactlyWhereHarvestingStarts) {
  World world;
  SettingsStore store(ScratchPath("reach_ring.db"));
  SettingsStore::SetCurrent(&store);
  AssetDatabase& db = world.Service<AssetDatabase>();
  db.SetRoot(WK_SOURCE_DIR "/Content");
  world.SetSceneLoader([&db](World& w, const std::string& name) { db.LoadScene(w, name); });
  world.LoadSceneNow("GamePlay");
  StepFrames(world, 2);

  GameObject* detection = nullptr;
  for (GameObject* o : world.objects())
    if (o->CompareTag("Character_Detection")) detection = o;
  ASSERT_NE(detection, nullptr);
  const auto* sense = detection->GetComponent<SphereCollider>();
  ASSERT_NE(sense, nullptr);
  Transform* keeper = detection->transform()->parent();
  ASSERT_NE(keeper, nullptr);

  int checked = 0;
  std::vector<const void*> kinds;
  for (GameObject* o : world.objects()) {
    auto* prop = o->GetComponent<Prop_Handler>();
    if (!prop || !prop->_ReachRing || !prop->generic_Trigger_Enter || !o->activeInHierarchy()) continue;
    const auto* reach = prop->generic_Trigger_Enter->GetComponent<SphereCollider>();
    ASSERT_NE(reach, nullptr) << Name(o);
    const auto* disc = prop->_ReachRing->GetComponent<MeshRenderer>();
    ASSERT_NE(disc, nullptr) << Name(o);
    const float reachRadius = reach->radius + sense->radius;
    EXPECT_NEAR(disc->size.x * 0.5f, reachRadius, 0.02f) << Name(o);
    EXPECT_FALSE(prop->_ReachRing->activeSelf()) << Name(o) << ": hidden until the keeper comes";
    const void* kind = prop->PropType();
    if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) continue;  // one of each kind
    kinds.push_back(kind);
    // Approach from the camera side (south), as the player usually does.
    const Vec3 at = o->transform()->position();
    for (const auto& [distance, shown] :
         {std::pair{reachRadius + 0.15f, false}, {reachRadius - 0.15f, true}, {reachRadius + 0.15f, false}}) {
      keeper->SetPosition(Vec3(at.x, keeper->position().y, at.z - distance));
      StepFrames(world, 3);
      EXPECT_EQ(prop->_ReachRing->activeSelf(), shown) << Name(o) << " at " << distance;
    }
    keeper->SetPosition(Vec3(0, keeper->position().y, -30));
    StepFrames(world, 3);
    ++checked;
  }
  EXPECT_EQ(checked, 3) << "a tree, a stone and a fibre plant";
}
