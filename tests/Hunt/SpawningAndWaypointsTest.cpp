// Where animals walk and how the species keep their numbers: the most remote waypoint rules
// and the production manager's shuffle, ceiling, period and replacement.
#include <set>

#include "Engine/Reflect/Content.h"
#include "GamePlay/Animal/Pet/Animal_Pet_Handler.h"
#include "GamePlay/Animal/Species_Production_Managers.h"
#include "GamePlay/Animal_Waypoint_Manager.h"
#include "GamePlay/Environment Info/Path_Info.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "HuntFixture.h"

namespace {

// Checks how waypoints are chosen and how a production manager keeps its population. The waypoint
// tests place points by hand and ask for the most remote one, with and without a current point.
// The spawning tests share a deer manager that SetUp leaves inactive; a test adjusts it, switches
// it on, and then draws points, lets time pass or asks for a pet through the static events.
class WaypointTest : public HuntFixture {
 protected:
  // The order of the list becomes the order of the waypoints, which decides ties.
  Animal_Waypoint_Manager* Points(std::initializer_list<Vec3> at) {
    auto* m = world.CreateObject("Waypoints")->AddComponent<Animal_Waypoint_Manager>();
    for (const Vec3& p : at) {
      GameObject* o = world.CreateObject("Waypoint", m->transform());
      o->transform()->SetPosition(p);
      m->_Normal_Waypoints.push_back(o->AddComponent<Path_Info>());
    }
    return m;
  }
};

TEST_F(WaypointTest, MostRemoteWaypointAndItsTies) {
  // A line 0-1-2-10: the far end is the most remote.
  Animal_Waypoint_Manager* line = Points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {10, 0, 0}});
  // Summed distances to the other points are 13, 11, 11 and 27, so the last point wins clearly.
  EXPECT_EQ(line->Get_Futhurest_NormalPoints(), line->_Normal_Waypoints[3]);
  // A square: four equal scores, the earliest wins.
  Animal_Waypoint_Manager* square = Points({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}});
  EXPECT_EQ(square->Get_Futhurest_NormalPoints(), square->_Normal_Waypoints[0]);
  // The first choice ignores occupation: fresh animals all head for the same point.
  line->_Normal_Waypoints[3]->Adjust_Occupation(true);
  EXPECT_EQ(line->Get_Futhurest_NormalPoints(), line->_Normal_Waypoints[3]);
  EXPECT_EQ(Points({})->Get_Futhurest_NormalPoints(), nullptr);
  // A lone waypoint has no other to be remote from, so it gives null just as an empty list does;
  // callers must expect that.
  EXPECT_EQ(Points({{1, 0, 1}})->Get_Futhurest_NormalPoints(), nullptr);
}

TEST_F(WaypointTest, FreeQuerySkipsOccupiedAndTheLastWaypoint) {
  Animal_Waypoint_Manager* m = Points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {10, 0, 0}});
  auto& w = m->_Normal_Waypoints;
  // From the far end, measured against the others without it: 0 is the most remote.
  EXPECT_EQ(m->Get_Futhurest_NormalPoints(w[3]), w[0]);
  // Without point 3 the summed distances are 3, 2 and 3, so 0 won its tie with 2 by coming first.
  // Once 0 is occupied, 2 beats 1 by 3 to 2. Point 0 must still count as a place to measure from:
  // without it, 1 and 2 would tie and 1 would win.
  w[0]->Adjust_Occupation(true);
  EXPECT_EQ(m->Get_Futhurest_NormalPoints(w[3]), w[2])
      << "ties between 1 and 2 measured without 3: 2 is farther from 0";
  w[1]->Adjust_Occupation(true);
  w[2]->Adjust_Occupation(true);
  EXPECT_EQ(m->Get_Futhurest_NormalPoints(w[3]), nullptr) << "nothing free but the one it stands at";
}

class SpawningTest : public HuntFixture {
 protected:
  void SetUp() override {
    HuntFixture::SetUp();
    data = Species(1, &bat);
    GameObject* wild = world.CreateTemplate("Wild_Deer");
    wild->AddComponent<Animal_Communicator>();
    data->Animal_Prefab = wild;
    GameObject* m = world.CreateObject("Deer_Production");
    // Stays inactive after SetUp, so that a test can set the ceiling or the pet template before
    // the manager starts.
    m->SetActive(false);
    manager = m->AddComponent<Deer_Production_Manager>();
    manager->_AnimalData = data;
    // Neither pool is given a Prefab here; the templates are set on the species data instead.
    manager->_PoolingObjects_Manager =
        world.CreateObject("Wild_Pool", m->transform())->AddComponent<Pooling_Objects_Manager>();
    manager->_Pet_PoolingObjects_Manager =
        world.CreateObject("Pet_Pool", m->transform())->AddComponent<Pooling_Objects_Manager>();
    for (int i = 0; i < 5; ++i) {
      GameObject* p = world.CreateObject("Spawn", m->transform());
      // The points differ in x but share z = 20, so a test can check the placement without knowing
      // which point was drawn.
      p->transform()->SetPosition(Vec3(static_cast<float>(i) * 3, 0, 20));
      manager->SpawnPoints.push_back(p);
    }
  }
  Animal_Data_ScriptableObject* data = nullptr;
  Deer_Production_Manager* manager = nullptr;
};

TEST_F(SpawningTest, EverySpawnPointOncePerShuffle) {
  // No time passes in this test, so no spawn uses up a point and each round of five draws starts
  // on a fresh shuffle.
  manager->gameObject()->SetActive(true);
  for (int round = 0; round < 4; ++round) {
    std::set<GameObject*> seen;
    // A point drawn twice within a round leaves the set smaller than the list. Four rounds also
    // cover the step from one shuffle to the next.
    for (size_t i = 0; i < manager->SpawnPoints.size(); ++i) seen.insert(manager->GetNextSpawnPoint());
    EXPECT_EQ(seen.size(), manager->SpawnPoints.size()) << "round " << round;
  }
}

TEST_F(SpawningTest, PopulationGrowsOnePerPeriodToTheCeilingAndACaptureIsReplacedWithinOnePeriod) {
  manager->_TotalAnimalCount = 4;
  manager->gameObject()->SetActive(true);
  Step(0.9f);
  EXPECT_EQ(manager->AnimalCount(), 0);
  Step(0.2f);
  EXPECT_EQ(manager->AnimalCount(), 1) << "the first one a second after the start";
  // Checks at 5, 10, 15 s add one each; at 20 s and later the ceiling holds.
  Step(14.0f);
  EXPECT_EQ(manager->AnimalCount(), 4);
  // At 26.1 s the checks at 20 and 25 s have passed without adding a fifth.
  Step(11.0f);
  EXPECT_EQ(manager->AnimalCount(), 4) << "never above the ceiling";
  for (GameObject* a : manager->_AnimalsList) {
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform()->parent(), clones->transform());
    EXPECT_EQ(a->transform()->position().z, 20.0f) << "placed at a spawn point";
  }
  // Kept in a variable because the release takes it off the list.
  GameObject* caught = manager->_AnimalsList.front();
  manager->Release_Animal(caught);
  EXPECT_EQ(manager->AnimalCount(), 3);
  EXPECT_FALSE(caught->activeSelf());
  // Slightly longer than the 5 s period, so one check falls inside the wait wherever it starts;
  // here it is the one at 30 s.
  Step(5.05f);
  EXPECT_EQ(manager->AnimalCount(), 4) << "replaced within one period";
  EXPECT_NE(std::find(manager->_AnimalsList.begin(), manager->_AnimalsList.end(), caught),
            manager->_AnimalsList.end())
      << "the pooled body comes back";
}

TEST_F(SpawningTest, PetsComeFromTheSpeciesGroupAndKnowTheirPool) {
  GameObject* pet = world.CreateTemplate("Pet_Deer");
  // The handler is where the pet keeps its pool, which is checked below.
  pet->AddComponent<Animal_Pet_Handler>();
  data->Pet_Prefab = pet;
  manager->gameObject()->SetActive(true);
  GameObject* p = Static_Events::Animals.Deer_Events.Get_PetObject();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetComponent<Animal_Pet_Handler>()->_Pooling_Objects_Manager,
            manager->_Pet_PoolingObjects_Manager);
  // The deer manager answers for its own group alone; with no rabbit manager present, the call
  // gives null and does not fail.
  EXPECT_EQ(Static_Events::Animals.Rabbit_Events.Get_PetObject(), nullptr)
      << "another species' group is not served";
  manager->gameObject()->SetActive(false);
  EXPECT_EQ(Static_Events::Animals.Deer_Events.Get_PetObject(), nullptr) << "unregistered when disabled";
}

}  // namespace
