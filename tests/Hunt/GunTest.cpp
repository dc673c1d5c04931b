// The dart gun: target choice, shot requests, the gait poses and what a dart does on impact.
#include "Engine/Physics/SphereCollider.h"
#include "GamePlay/Animal/Animal_Production_Manager.h"
#include "GamePlay/Bullet/Bullet_Info.h"
#include "GamePlay/Character/Player/Player_Gun_Appearance_Handler.h"
#include "GamePlay/Character/Player/Player_Gun_Weapon_Handler.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "HuntFixture.h"

namespace {

// Tests a gun hung on the fixture's keeper, plus the handler that poses the gun model. An animal
// from Target is reported to the aim trigger by Sees, Fire requests a shot, and after a short Step
// the dart is looked up under the fixture's clones object. Impacts are raised by hand on the
// dart's own trigger, so no test waits for real flight or collision. The gait test builds its own
// handler and does not use the gun.
class GunTest : public HuntFixture {
 protected:
  void SetUp() override {
    HuntFixture::SetUp();
    GameObject* dart = world.CreateTemplate("Dart");
    auto* sphere = dart->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    auto* bullet = dart->AddComponent<Bullet_Info>();
    bullet->_Collider = sphere;
    bullet->_GenericTriggerEnter = dart->AddComponent<Generic_Trigger_Enter>();
    GameObject* g = world.CreateObject("Gun", keeper->transform());
    // Off while its references are set, so that the gun goes live with pool, muzzle and aim
    // trigger in place.
    g->SetActive(false);
    gun = g->AddComponent<Player_Gun_Weapon_Handler>();
    gun->_CharacterCommunicator = communicator;
    gun->_Pooling_Objects_Manager =
        world.CreateObject("Darts", g->transform())->AddComponent<Pooling_Objects_Manager>();
    gun->_Pooling_Objects_Manager->Prefab = dart;
    gun->_ShootPoint = world.CreateObject("Muzzle", g->transform());
    // With x at 0, targets at x = -3 and x = 3 are equally far from the muzzle and from the gun's
    // origin, which the tie in the first test relies on.
    gun->_ShootPoint->transform()->SetLocalPosition(Vec3(0, 1, 0.5f));
    gun->_GenericTriggerEnter =
        world.CreateObject("Aim", g->transform())->AddComponent<Generic_Trigger_Enter>();
    g->SetActive(true);
  }
  // An animal with an aim point at its body.
  Animal_Parts Target(Animal_Data_ScriptableObject* d, Vec3 at) {
    Animal_Parts a = Animal(d, at);
    a.communicator->Pub_GunTarget = a.body;
    return a;
  }
  // Raises the event without physics, so the order of calls is the order of entry.
  void Sees(const Animal_Parts& a) { gun->_GenericTriggerEnter->Trigger_Enter_Event(a.body); }
  Player_Gun_Weapon_Handler* gun = nullptr;
};

TEST_F(GunTest, NearestTargetWithTiesToTheEarliestAndFireRequestsThatDoNothing) {
  Animal_Data_ScriptableObject* rabbit = Species(2, &net, 5);
  EXPECT_EQ(gun->FindNearestTarget(), nullptr);
  gun->Fire();
  EXPECT_FALSE(gun->IsShooting()) << "an empty zone fires nothing";
  Animal_Parts far = Target(rabbit, {0, 0, 6}), left = Target(rabbit, {-3, 0, 0}),
               right = Target(rabbit, {3, 0, 0});
  // Right is reported before left although it was created after it, so the tie at distance 3 is
  // settled by entry and not by creation.
  Sees(far);
  Sees(right);
  Sees(left);
  Sees(right);  // once in the list
  EXPECT_EQ(gun->_TargetList.size(), 3u);
  EXPECT_EQ(gun->FindNearestTarget(), right.body) << "equal distances: the one that came in first";
  gun->_GenericTriggerEnter->Trigger_Exit_Event(right.body);
  EXPECT_EQ(gun->FindNearestTarget(), left.body);

  gun->Fire();
  ASSERT_TRUE(gun->IsShooting());
  gun->Fire();  // while a shot is under way: ignored
  Step(0.15f);
  EXPECT_FALSE(gun->IsShooting());
  // Counts flying and landed darts alike, so a dart from the repeated Fire would make this 2.
  int darts = 0;
  for (Transform* t : clones->transform()->children())
    darts += t->gameObject()->GetComponent<Bullet_Info>() != nullptr;
  EXPECT_EQ(darts, 1) << "one request, one dart";
}

TEST_F(GunTest, DartKillsRemoveTheTargetWoundsKeepItAndAnyAnimalStopsIt) {
  // Health 1 falls to 0 and the body leaves the list; health 5 survives the hit and stays. In the
  // third case the dart hits another object, so the aimed-at animal stays listed.
  struct Case {
    int health;
    bool hasHealth;
    bool stillTargeted;
  } cases[] = {{1, true, false}, {5, true, true}, {1, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    // The wounded animal of the second case would still be listed and, standing where the next one
    // stands, would win the tie as the earlier entry.
    gun->_TargetList.clear();
    // The ids come out as 21, 25 and 31, so no two cases share one.
    Animal_Data_ScriptableObject* d = Species(20 + c.health + (c.hasHealth ? 0 : 10), &net, c.health);
    Animal_Parts a = Target(d, {0, 0, 4});
    if (!c.hasHealth) a.body->GetComponent<Animal_HealthInfo>()->SetEnabled(false);
    Sees(a);
    gun->Fire();
    Step(0.15f);
    Bullet_Info* dart = nullptr;
    for (Transform* t : clones->transform()->children())
      if (auto* b = t->gameObject()->GetComponent<Bullet_Info>(); b && b->IsFlying()) dart = b;
    ASSERT_NE(dart, nullptr);
    GameObject* stand = world.CreateObject("Other");
    stand->SetTag(Tags::Animal);
    // A body without health: the impact only reaches the dart's sensor.
    GameObject* hit = c.hasHealth ? a.body : stand;
    dart->_GenericTriggerEnter->Trigger_Enter_Event(hit);
    EXPECT_FALSE(dart->IsFlying()) << "any Animal stops it";
    const bool targeted =
        std::find(gun->_TargetList.begin(), gun->_TargetList.end(), a.body) != gun->_TargetList.end();
    EXPECT_EQ(targeted, c.stillTargeted);
    // The stay runs from the impact: counted from the shot, 0.15 s + 14.9 s would already be past
    // 15 s.
    Step(14.9f);
    EXPECT_TRUE(dart->gameObject()->activeSelf()) << "stays 15 s";
    Step(0.2f);
    EXPECT_FALSE(dart->gameObject()->activeSelf()) << "then back to its pool";
  }
}

TEST_F(GunTest, ADartKilledAnimalIsClearedWhenTheDartsStayEnds) {
  Animal_Data_ScriptableObject* rabbit = Species(2, &net, 1);
  GameObject* wild = world.CreateTemplate("Wild");
  rabbit->Animal_Prefab = wild;
  GameObject* m = world.CreateObject("Production");
  m->SetActive(false);
  auto* producer = m->AddComponent<Animal_Production_Manager>();
  producer->_PoolingObjects_Manager = m->AddComponent<Pooling_Objects_Manager>();
  producer->_PoolingObjects_Manager->Prefab = wild;
  producer->_ResetProductionTimer = 1000;  // no spawning during the test
  m->SetActive(true);
  Animal_Parts a = Target(rabbit, {0, 0, 4});
  a.communicator->Pub_Pooling_Objects_Manager = producer;
  // This animal was not spawned by the producer, so it is listed by hand; otherwise AnimalCount
  // would start at 0 and its drop could not be seen.
  producer->_AnimalsList.push_back(a.root);
  Sees(a);
  gun->Fire();
  Step(0.15f);
  Bullet_Info* dart = nullptr;
  for (Transform* t : clones->transform()->children())
    if (auto* b = t->gameObject()->GetComponent<Bullet_Info>(); b && b->IsFlying()) dart = b;
  ASSERT_NE(dart, nullptr);
  dart->_GenericTriggerEnter->Trigger_Enter_Event(a.body);
  ASSERT_TRUE(a.health->IsDead());
  Step(14.5f);
  EXPECT_TRUE(a.root->activeSelf()) << "the body lies there while the dart stays";
  EXPECT_EQ(producer->AnimalCount(), 1);
  Step(1.0f);
  EXPECT_FALSE(a.root->activeSelf()) << "cleared with the dart";
  EXPECT_EQ(producer->AnimalCount(), 0) << "its place below the ceiling is free again";
  EXPECT_FALSE(dart->gameObject()->activeSelf());
}

TEST_F(GunTest, GaitPoseChangesOnceWhenTheJoystickCrossesPointFour) {
  GameObject* g = world.CreateObject("Appearance", keeper->transform());
  auto* look = g->AddComponent<Player_Gun_Appearance_Handler>();
  look->_Gun = world.CreateObject("Gun_Model", g->transform());
  look->rig_RightHand = world.CreateObject("Hand", g->transform());
  // Pose 1 belongs to 0, pose 2 to values below 0.4 and pose 3 to 0.4 and above. The repeated
  // values check that a held gait starts no tween.
  struct Step_ {
    float value;
    int pose;
  } steps[] = {{0, 1}, {0, 1}, {0.2f, 2}, {0.39f, 2}, {0.4f, 3}, {0.7f, 3}, {1.0f, 3}, {0.3f, 2}, {0, 1}};
  // No pose is numbered 0, so the first call counts as a change even with the joystick at rest.
  int changes = 0, last = 0;
  for (const Step_& s : steps) {
    const int before = look->_PoseTweens;
    look->Gun_Handler(s.value);
    EXPECT_EQ(look->_Index, s.pose) << s.value;
    const bool changed = s.pose != last;
    EXPECT_EQ(look->_PoseTweens - before, changed ? 1 : 0)
        << "one gun tween set per change, none while the gait holds";
    changes += changed;
    last = s.pose;
  }
  // The poses run 1, 2, 3, 2, 1, which makes five changes over nine steps.
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(look->_Gun->transform()->parent(), look->rig_RightHand->transform());
}

}  // namespace
