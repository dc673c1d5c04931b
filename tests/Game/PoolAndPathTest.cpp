// Object pools and waypoints.
#include <gtest/gtest.h>

#include "Engine/Reflect/Content.h"
#include "GamePlay/Environment Info/Path_Info.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "Tags.h"
#include "TestUtil.h"

namespace {
struct Marker : Component {
  int awakes = 0;
  void Awake() override { ++awakes; }
};
}  // namespace
WK_REGISTER(Marker, Component) {}

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* tmpl = world.CreateObject("Cash");
    tmpl->AddComponent<Marker>();
    pool = world.CreateObject("Pool")->AddComponent<Pooling_Objects_Manager>();
    pool->Prefab = tmpl;
  }
  World world;
  Pooling_Objects_Manager* pool = nullptr;
};

TEST_F(PoolTest, ReusesReleasedObjectsLastInFirstOut) {
  GameObject* a = pool->GetObject();
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->activeSelf()) << "handed out inactive";
  EXPECT_FALSE(pool->Prefab->activeSelf()) << "the template is deactivated so copies start inactive";
  EXPECT_EQ(a->GetComponent<Marker>()->awakes, 0) << "an inactive copy is not created yet";
  a->SetActive(true);
  EXPECT_EQ(a->GetComponent<Marker>()->awakes, 1);
  GameObject* b = pool->GetObject();
  EXPECT_NE(a, b);

  pool->Release(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform()->parent(), pool->transform());
  pool->Release(b);
  EXPECT_EQ(pool->GetObject(), b);
  EXPECT_EQ(pool->GetObject(), a);
}

TEST_F(PoolTest, DoubleReleaseKeepsOneEntry) {
  GameObject* a = pool->GetObject();
  pool->Release(a);
  pool->Release(a);
  EXPECT_EQ(pool->_PoolObjects.size(), 1u);
  EXPECT_EQ(pool->GetObject(), a);
  GameObject* fresh = pool->GetObject();
  EXPECT_NE(fresh, a);
  EXPECT_NE(fresh, nullptr);
}

TEST(PathInfoTest, QueuePointClaimAndRelease) {
  World world;
  GameObject* obj = world.CreateObject("Point");
  auto* p = obj->AddComponent<Path_Info>();
  p->_LockSystem = true;
  p->MinimumDistance = 3.5f;
  EXPECT_EQ(p->Get_MinimumDistance(), 1.0f) << "a free point reports 1 whatever it stores";
  GameObject* walker = world.CreateObject("Customer");
  p->Configure(true, walker, 2.5f);
  EXPECT_TRUE(obj->CompareTag(Tags::Busy));
  EXPECT_EQ(p->CurrentCustomer, walker);
  EXPECT_EQ(p->Get_MinimumDistance(), 2.5f);
  p->Configure(false, nullptr, 1);
  EXPECT_TRUE(obj->CompareTag(Tags::Untagged));
  EXPECT_EQ(p->CurrentCustomer, nullptr);
  // Holding and queueing are independent.
  p->Adjust_Occupation(true);
  EXPECT_TRUE(p->IsOccupied());
  EXPECT_TRUE(obj->CompareTag(Tags::Untagged));
  EXPECT_TRUE(p->LockSystemEnable());
}
