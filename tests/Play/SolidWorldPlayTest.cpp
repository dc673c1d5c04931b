// The real gameplay scene is solid where it looks solid: the keeper walked at a fence, a hedge
// or a counter stops there, and gets into a cage or out of the park only through its gap or gate.
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include "App/Session.h"
#include "App/Window.h"
#include "Engine/Input/Input.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameData/GameData.h"
#include "GamePlay/Character/Character_Movement.h"
#include "GamePlay/Door_System_Manager.h"
#include "GamePlay/Environment Info/Cage/Cage_Communicator.h"
#include "GamePlay/Environment Info/Environment_Cash_Counter.h"
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Manager.h"
#include "PhoneShots.h"
#include "TestUtil.h"

namespace {

// A save past the tutorial, so that every cage and the counter stand in the park.
std::string SaveAfterTutorial() {
  const std::string path = ScratchPath("solid.db");
  SettingsStore store(path);
  SettingsStore::SetCurrent(&store);
  GameData::Set_Tutorial(8);
  SettingsStore::SetCurrent(nullptr);
  return path;
}

struct SolidScene {
  SolidScene() : session(HeadlessGamePlay(SaveAfterTutorial(), false, 5)) {
    Input::ReleaseAll();
    started = session.Start() == 0;
    if (!started) return;
    for (int i = 0; i < 30; ++i) Frame();
    auto keepers = All<Character_Movement>(session.world());
    keeper = keepers.empty() ? nullptr : keepers.front();
  }
  ~SolidScene() { Input::ReleaseAll(); }
  void Frame() {
    Input::BeginFrame();
    session.StepFrame(1.0f / 60.0f);
  }
  // Puts the keeper at `from` and holds `key` (camera-relative, the camera looks along +Z) for
  // `seconds`; returns where the keeper ends up and keeps every frame's position in `walked`.
  Vec3 Walk(const Vec3& from, int key, float seconds) {
    keeper->transform()->SetPosition(from);
    Frame();
    walked.clear();
    Input::FeedKey(key, true);
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Frame();
      walked.push_back(keeper->transform()->position());
    }
    Input::FeedKey(key, false);
    Frame();
    return keeper->transform()->position();
  }
  // With WK_SOLID_SHOTS set, the moment is kept as pictures at two phone sizes.
  void Shot(const std::string& name) { ShotAtPhoneSizes(session.world(), "WK_SOLID_SHOTS", name); }
  Session session;
  std::vector<Vec3> walked;
  bool started = false;
  Character_Movement* keeper = nullptr;
};

// Inside the 6 x 6 pen of `cage` (in its own space, so it holds whichever way the cage faces).
bool InPen(const Cage_Communicator* cage, const Vec3& world) {
  const Vec3 p = cage->transform()->InverseTransformPoint(world);
  return std::abs(p.x) < 3.0f && std::abs(p.z) < 3.0f;
}
bool EnteredPen(const Cage_Communicator* cage, const std::vector<Vec3>& walked) {
  for (const Vec3& p : walked)
    if (InPen(cage, p)) return true;
  return false;
}

// A point `out` metres outside the pen, straight out from the local point `edge`.
Vec3 Outside(const Cage_Communicator* cage, Vec3 edge, Vec3 outward, float out) {
  Vec3 p = cage->transform()->TransformPoint(edge + outward * out);
  p.y = 0.05f;
  return p;
}

// The key that walks the keeper from outside towards the pen along `outward` reversed.
int KeyTowards(const Cage_Communicator* cage, const Vec3& outward) {
  const Vec3 in = -cage->transform()->TransformDirection(outward);
  if (std::abs(in.x) > std::abs(in.z)) return in.x > 0 ? SDL_SCANCODE_D : SDL_SCANCODE_A;
  return in.z > 0 ? SDL_SCANCODE_W : SDL_SCANCODE_S;
}

}  // namespace

// Walked straight at every stretch of every cage's fence, the keeper stays outside; at the gap
// a locked cage still keeps it out, an opened one lets it in and its door swings.
TEST(SolidWorldPlayTest, CageFencesStopTheKeeperAndOnlyAnOpenGateLetsItIn) {
  SolidScene scene;
  ASSERT_TRUE(scene.started);
  ASSERT_NE(scene.keeper, nullptr);
  auto cages = All<Cage_Communicator>(scene.session.world());
  ASSERT_EQ(cages.size(), 4u);
  struct Stretch {
    const char* name;
    Vec3 edge, outward;
  };
  // Cage-local: the gap is in the front (+Z) fence, between x = -0.75 and 0.75.
  const Stretch stretches[] = {
      {"back", {0, 0, -3}, {0, 0, -1}},         {"back corner", {2.6f, 0, -3}, {0, 0, -1}},
      {"left", {-3, 0, 0}, {-1, 0, 0}},         {"right", {3, 0, -1.5f}, {1, 0, 0}},
      {"front left", {-1.9f, 0, 3}, {0, 0, 1}}, {"front right", {1.9f, 0, 3}, {0, 0, 1}},
  };
  for (Cage_Communicator* cage : cages) {
    ASSERT_TRUE(cage->IsLocked()) << cage->Pub_Name << " starts locked on a fresh save";
    for (const Stretch& s : stretches) {
      scene.Walk(Outside(cage, s.edge, s.outward, 1.6f), KeyTowards(cage, s.outward), 1.6f);
      EXPECT_FALSE(EnteredPen(cage, scene.walked))
          << cage->Pub_Name << ": walked through the " << s.name << " fence";
    }
    const Vec3 gapEdge(0, 0, 3), front(0, 0, 1);
    scene.Walk(Outside(cage, gapEdge, front, 1.6f), KeyTowards(cage, front), 1.6f);
    EXPECT_FALSE(EnteredPen(cage, scene.walked)) << cage->Pub_Name << ": walked into a locked cage";
    if (cage->Pub_Name == "Cage_Rabbit") scene.Shot("locked_cage_gap");

    Locked_Handler* lock = cage->Pub_LockedHandler;
    ASSERT_NE(lock, nullptr);
    lock->_LockedData->Looked_Data.Locked = false;  // paid off: the last pickup lands
    lock->UnlockEnvironment(true);
    scene.Frame();
    ASSERT_FALSE(cage->IsLocked());
    Door_System_Manager* door = cage->gameObject()->GetComponentInChildren<Door_System_Manager>();
    ASSERT_NE(door, nullptr) << cage->Pub_Name << " has a door in its gap";
    const Vec3 open = scene.Walk(Outside(cage, gapEdge, front, 1.6f), KeyTowards(cage, front), 0.75f);
    if (cage->Pub_Name == "Cage_Rabbit") scene.Shot("open_cage_door");
    EXPECT_TRUE(InPen(cage, open)) << cage->Pub_Name << ": the open gate did not let the keeper in";
    EXPECT_TRUE(door->open) << cage->Pub_Name << ": the door did not swing for the keeper";
  }
}

// The park's hedge keeps the keeper in except through the entrance gate; the cash counter's desk
// stops it.
TEST(SolidWorldPlayTest, ParkHedgeAndCounterStopTheKeeperTheGateLetsItOut) {
  SolidScene scene;
  ASSERT_TRUE(scene.started);
  ASSERT_NE(scene.keeper, nullptr);
  for (float x : {-20.0f, -6.0f, 3.5f, 15.0f}) {
    const Vec3 end = scene.Walk(Vec3(x, 0.05f, -43.2f), SDL_SCANCODE_S, 1.6f);
    EXPECT_GT(end.z, -45.0f) << "walked through the park hedge at x = " << x;
  }
  scene.Walk(Vec3(6, 0.05f, -42.5f), SDL_SCANCODE_S, 1.0f);
  scene.Shot("park_hedge");
  // A locked gate (the tutorial locks it early on) stays shut and keeps the keeper in.
  Door_System_Manager* gate = nullptr;
  for (GameObject* o : scene.session.world().objects())
    if (auto* d = o->GetComponent<Door_System_Manager>(); d && o->name() == "Entrance_Gate") gate = d;
  ASSERT_NE(gate, nullptr);
  ASSERT_FALSE(gate->open);
  gate->Locked = true;
  const Vec3 kept = scene.Walk(Vec3(0, 0.05f, -42.0f), SDL_SCANCODE_S, 1.2f);
  EXPECT_GT(kept.z, -45.0f) << "walked through the shut, locked gate";
  gate->Locked = false;
  scene.Walk(Vec3(0, 0.05f, -36.0f), SDL_SCANCODE_S, 0.0f);  // away, so that it comes up again
  const Vec3 out = scene.Walk(Vec3(0, 0.05f, -42.0f), SDL_SCANCODE_S, 1.4f);
  EXPECT_LT(out.z, -46.0f) << "the gate did not let the keeper out";

  GameObject* counter = nullptr;
  for (GameObject* o : scene.session.world().objects())
    if (o->GetComponent<Environment_Cash_Counter>()) counter = o;
  ASSERT_NE(counter, nullptr);
  // The counter faces the queue (-X in the world); walked at from the queue's side it stops.
  const Vec3 c = counter->transform()->position();
  const Vec3 end = scene.Walk(Vec3(c.x - 2.2f, 0.05f, c.z), SDL_SCANCODE_D, 1.2f);
  EXPECT_LT(end.x, c.x - 0.5f) << "walked through the cash counter";
}

// A lock takes payment exactly where its pad is drawn: standing anywhere on the pad, up to its
// border, pays at once; standing just off the border pays nothing.
TEST(SolidWorldPlayTest, LockPaysWhereItsPadIsDrawn) {
  // The pad of Lock_Zone is 2.8 m across its border: 1.4 m from the centre along an axis. The
  // camera looks along +z from above, so on its side (-z) the keeper's body is drawn over the pad
  // while its feet are up to about a metre and a quarter short of it.
  struct Spot {
    Vec2 offset;
    bool pays;
  };
  const Spot spots[] = {
      {{0, 0}, true},      {{1.3f, 0}, true},       {{0, 1.3f}, true},        {{-1.05f, 1.05f}, true},
      {{0, -1.3f}, true},  {{0, -1.9f}, true},      {{-1.05f, -2.55f}, true}, {{1.65f, 0}, false},
      {{0, 1.65f}, false}, {{-1.6f, -1.6f}, false}, {{0, -3.1f}, false},
  };
  SolidScene scene;
  ASSERT_TRUE(scene.started);
  // A cage's lock (the cage is turned round) and the grove's lock (not turned).
  std::vector<Locked_Handler*> locks;
  for (auto* c : All<Cage_Communicator>(scene.session.world()))
    if (c->Pub_Name == "Cage_Rabbit") locks.push_back(c->Pub_LockedHandler);
  for (auto* l : All<Locked_Handler>(scene.session.world()))
    if (l->gameObject()->name() == "Locked_Wood") locks.push_back(l);
  ASSERT_EQ(locks.size(), 2u);
  for (Locked_Handler* lock : locks) {
    ASSERT_NE(lock, nullptr);
    const Vec3 c = lock->transform()->position();
    for (const Spot& s : spots) {
      // Walked off, then put down there: the keeper stands still on that spot.
      scene.keeper->transform()->SetPosition(Vec3(c.x, 0.05f, c.z + 8));
      for (int i = 0; i < 5; ++i) scene.Frame();
      GameData::Set_Currency(1);
      GameData::Set_Wood(1);
      scene.keeper->transform()->SetPosition(Vec3(c.x + s.offset.x, 0.05f, c.z + s.offset.y));
      for (int i = 0; i < 10; ++i) scene.Frame();
      EXPECT_EQ(GameData::Get_Currency() < 1 || GameData::Get_Wood() < 1, s.pays)
          << (lock == locks.front() ? "rabbit cage" : "grove") << ": standing at (" << s.offset.x << ", "
          << s.offset.y << ") from the pad's centre";
    }
  }
}
// What only looks solid is not: the upgrade room's board, which shows its buttons as the keeper
// walks in, does not stop the keeper walking on through the room.
TEST(SolidWorldPlayTest, TheUpgradeBoardDoesNotStopTheKeeper) {
  SolidScene scene;
  ASSERT_TRUE(scene.started);
  const Vec3 end = scene.Walk(Vec3(-10, 0.05f, -4), SDL_SCANCODE_S, 3.0f);
  EXPECT_LT(end.z, -18.0f) << "stopped in the upgrade room at z = " << end.z;
}

// A tutorial marker that sends the keeper to a cage stands where the way in is: in front of the
// cage's gap, outside the pen, not behind a fence the keeper cannot cross.
TEST(SolidWorldPlayTest, TutorialMarkersForCagesStandAtTheirWayIn) {
  SolidScene scene;
  ASSERT_TRUE(scene.started);
  int checked = 0;
  for (auto* tutorial : All<Tutorial_Manager>(scene.session.world()))
    for (const Tutorial_Data& step : tutorial->Targets) {
      const auto* cage = step.Target ? step.Target->GetComponent<Cage_Communicator>() : nullptr;
      if (!cage || !step.Arrow) continue;
      ++checked;
      const Vec3 p = cage->transform()->InverseTransformPoint(step.Arrow->transform()->position());
      EXPECT_GT(p.z, 3.0f) << cage->Pub_Name << "'s marker is not on the side of its gap";
      EXPECT_LT(std::abs(p.x), 1.5f) << cage->Pub_Name << "'s marker is not in front of its gap";
    }
  EXPECT_GE(checked, 1);
}
