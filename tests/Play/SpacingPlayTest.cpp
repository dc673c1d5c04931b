// Characters on the real scene keep their own space while the bot plays: the keeper, the wild
// animals, the customers, the pets they lead and the support staff never stand inside each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "App/Session.h"
#include "App/Window.h"
#include "Engine/Input/Input.h"
#include "Engine/Navigation/NavMesh_Agent.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameData/GameData.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Character/Customer/Customer_Communicator.h"
#include "GamePlay/Character/Customer/Customer_Manager.h"
#include "GamePlay/Character/SupportStaff/SupportStaff_Communicator.h"
#include "GamePlay/Environment Info/Cage/Cage_Communicator.h"
#include "GamePlay/Environment Info/Cage/Cage_Customer_Handler.h"
#include "GamePlay/Environment Info/Path_Info.h"
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "PhoneShots.h"
#include "TestUtil.h"

namespace {

struct Body {
  const GameObject* who;
  Vec2 at;
  float radius;
  const char* kind;
};

// A body's footprint: the keeper's controller, a walker's capsule, an animal's agent.
void Bodies(World& world, std::vector<Body>& out) {
  out.clear();
  for (GameObject* o : world.objects()) {
    if (o->isTemplate() || !o->activeInHierarchy()) continue;
    const Vec3 p = o->transform()->position();
    if (const auto* c = o->GetComponent<CharacterController>(); c && c->enabled()) {
      out.push_back({o, Vec2(p.x, p.z), c->radius, "keeper"});
    } else if (o->GetComponent<Customer_Communicator>() || o->GetComponent<SupportStaff_Communicator>()) {
      const auto* cap = o->GetComponent<CapsuleCollider>();
      out.push_back({o, Vec2(p.x, p.z), cap ? cap->radius : 0.3f,
                     o->GetComponent<Customer_Communicator>() ? "customer" : "staff"});
    } else if (const auto* a = o->GetComponent<NavMesh_Agent>(); a && a->enabled()) {
      if (o->GetComponent<Animal_Communicator>()) out.push_back({o, Vec2(p.x, p.z), a->radius, "animal"});
      // A pet on a customer's lead has a body while it is led.
      else if (a->isObstacle)
        out.push_back({o, Vec2(p.x, p.z), a->radius, "led pet"});
    }
  }
}

// A save well into the game: every lock but the last cage's open, the cages full, the keeper
// carrying nothing, so the bot hunts in the wild and customers fill the park.
std::string BusySave() {
  const std::string save = ScratchPath("spacing.db");
  std::vector<int> locks;
  {
    Session look(HeadlessGamePlay(save, false, 3));
    if (look.Start() != 0) return save;
    for (GameObject* o : look.world().objects())
      if (auto* l = o->GetComponent<Locked_Handler>();
          l && l->_LockedData && o->name() != "Locked_Elephant_Cage")
        locks.push_back(l->_LockedData->GetId());
  }
  SettingsStore store(save);
  SettingsStore::SetCurrent(&store);
  for (int id : locks) {
    Looked_Data_Array open = GameData::LockedData.Get_LockedData(id);
    open.Locked = false;
    for (Looked_Data& price : open._Array) price._RemainingPrice = 0;
    GameData::LockedData.Set_LockedData(id, open);
    GameData::LockedData.Set_Opened(id);
  }
  for (int species : {1, 2, 4}) {
    Animal_Capture_Place_SaveData cage = GameData::Animal_CapturePlace.Get_AnimalCapturePlace(species, 1);
    cage.CaptureCount = cage.TotalCaptureCount;
    GameData::Animal_CapturePlace.Set_AnimalCapturePlace(species, 1, cage);
  }
  GameData::Set_Tutorial(8);
  GameData::Set_Progression(7);
  SettingsStore::SetCurrent(nullptr);
  return save;
}

}  // namespace

TEST(SpacingPlayTest, AMinuteOfBotPlayWithNoTwoBodiesInsideEachOther) {
  Input::ReleaseAll();
  Session session(HeadlessGamePlay(BusySave(), true, 3));
  ASSERT_EQ(session.Start(), 0);
  World& world = session.world();
  std::vector<Body> bodies;
  std::map<std::string, std::pair<int, float>> worst;  // pair kind -> frames over, deepest
  int samples = 0, customersSeen = 0;
  // A walker steps into the keeper for a frame before the keeper's controller moves out of it.
  constexpr float kTolerance = 0.15f;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    Input::BeginFrame();
    ASSERT_TRUE(session.StepFrame(1.0f / 60.0f));
    if (frame % 5) continue;
    ++samples;
    Bodies(world, bodies);
    for (size_t i = 0; i < bodies.size(); ++i) {
      customersSeen += bodies[i].kind[0] == 'c';
      for (size_t j = i + 1; j < bodies.size(); ++j) {
        const float depth = bodies[i].radius + bodies[j].radius - glm::length(bodies[i].at - bodies[j].at);
        if (depth <= kTolerance) continue;
        std::string kind = std::string(bodies[i].kind) + "/" + bodies[j].kind;
        auto& w = worst[kind];
        ++w.first;
        w.second = std::max(w.second, depth);
      }
    }
  }
  for (const auto& [kind, w] : worst)
    ADD_FAILURE() << kind << ": " << w.first << " overlaps over " << kTolerance << " m in " << samples
                  << " samples, deepest " << w.second << " m";
  EXPECT_GT(customersSeen, samples) << "the park had customers to keep apart";
}

// Customers at an empty cage wait one behind another on its queue points; when the one at the
// head gives up and leaves, the next moves up to the head.
TEST(SpacingPlayTest, CustomersQueueAtACageOneBehindAnotherAndMoveUp) {
  Input::ReleaseAll();
  const std::string save = ScratchPath("cage_queue.db");
  {
    SettingsStore store(save);
    SettingsStore::SetCurrent(&store);
    GameData::Set_Tutorial(8);
    SettingsStore::SetCurrent(nullptr);
  }
  int rabbitLock = -1;
  {
    Session look(HeadlessGamePlay(save, false, 3));
    ASSERT_EQ(look.Start(), 0);
    for (GameObject* o : look.world().objects())
      if (auto* c = o->GetComponent<Cage_Communicator>(); c && c->Pub_Name == "Cage_Rabbit")
        rabbitLock = c->Pub_LockedHandler->_LockedData->GetId();
  }
  ASSERT_GE(rabbitLock, 0);
  {
    SettingsStore store(save);
    SettingsStore::SetCurrent(&store);
    Looked_Data_Array open = GameData::LockedData.Get_LockedData(rabbitLock);
    open.Locked = false;
    for (Looked_Data& price : open._Array) price._RemainingPrice = 0;
    GameData::LockedData.Set_LockedData(rabbitLock, open);
    GameData::LockedData.Set_Opened(rabbitLock);
    SettingsStore::SetCurrent(nullptr);
  }
  // The only open cage, and empty: every customer comes to it and waits.
  Session session(HeadlessGamePlay(save, false, 3));
  ASSERT_EQ(session.Start(), 0);
  Cage_Customer_Handler* cage = nullptr;
  for (GameObject* o : session.world().objects())
    if (auto* c = o->GetComponent<Cage_Communicator>(); c && c->Pub_Name == "Cage_Rabbit")
      cage = c->Pub_Cage_Customer_Handler;
  ASSERT_NE(cage, nullptr);
  auto run = [&](float seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      Input::BeginFrame();
      ASSERT_TRUE(session.StepFrame(1.0f / 60.0f));
    }
  };
  run(25);
  if (std::getenv("WK_SOLID_SHOTS")) {
    // Seen from where the keeper would stand, in front of the cage.
    for (GameObject* o : session.world().objects())
      if (o->GetComponent<CharacterController>())
        o->transform()->SetPosition(cage->transform()->position() + Vec3(-1, 0.05f, -8));
    run(1);
    ShotAtPhoneSizes(session.world(), "WK_SOLID_SHOTS", "cage_queue");
  }
  ASSERT_EQ(cage->_Path.size(), 1u);
  std::vector<Path_Info*> queue;
  for (Path_Info* p : cage->_Path[0].path_Infos)
    if (p->LockSystemEnable()) queue.push_back(p);
  ASSERT_GE(queue.size(), 3u);
  Path_Info* head = queue.back();

  // Each taken queue point holds its own customer; those that have reached theirs stand one
  // behind another, never two together.
  std::vector<Vec3> standing;
  for (Path_Info* p : queue) {
    if (!p->CurrentCustomer) continue;
    for (Path_Info* q : queue) {
      if (q == p) continue;
      EXPECT_NE(q->CurrentCustomer, p->CurrentCustomer) << "one customer holds two points";
    }
    const Vec3 at = p->CurrentCustomer->transform()->position();
    if (Math::FlatDistance(at, p->transform()->position()) < 0.5f) standing.push_back(at);
  }
  // Every visitor the park lets in at once comes to the only open cage (three at most are looked at).
  size_t visitors = 0;
  for (GameObject* o : session.world().objects())
    if (auto* m = o->GetComponent<Customer_Manager>()) visitors = static_cast<size_t>(std::max(0, m->_Max));
  ASSERT_GE(visitors, 2u) << "a queue needs two visitors";
  EXPECT_GE(standing.size(), std::min<size_t>(3, visitors)) << "customers did not line up";
  for (size_t a = 0; a < standing.size(); ++a)
    for (size_t b = a + 1; b < standing.size(); ++b)
      EXPECT_GT(Math::FlatDistance(standing[a], standing[b]), 1.5f) << "two waiting customers stand together";
  GameObject* first = head->CurrentCustomer;
  ASSERT_NE(first, nullptr);
  run(40);  // the first gives up after its 30 s wait
  EXPECT_NE(head->CurrentCustomer, first) << "the head of the queue was never given up";
  EXPECT_NE(head->CurrentCustomer, nullptr) << "nobody moved up to the head";
}
