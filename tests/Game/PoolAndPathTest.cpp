// Object pools and waypoints.
#include <gtest/gtest.h>

#include <fstream>

#include "Engine/Reflect/Content.h"
#include "Engine/Storage/SettingsStore.h"
#include "GamePlay/Environment Info/Path_Info.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "Tags.h"
#include "TestUtil.h"
#include "support/AllocationCount.h"

namespace {
// Checks that Pooling_Objects_Manager hands out inactive copies, reuses returned ones and leaves a
// shared prefab template alone, and that Path_Info keeps its customer claim and its occupied flag
// apart. Marker counts Awake calls, which separates a copy that merely exists from one that has
// been activated. PoolTest builds its template by hand inside the World, while the content tests
// load scenes and prefabs from files, because there the same template also serves ordinary
// placements. Those tests load twice, since a changed template would only show in the next load.
struct Marker : Component {
  int awakes = 0;
  void Awake() override { ++awakes; }
};
}  // namespace
// Makes the type known by name, so the prefab JSON further down can ask for a "Marker" component.
WK_REGISTER(Marker, Component) {}

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* tmpl = world.CreateObject("Cash");
    tmpl->AddComponent<Marker>();
    pool = world.CreateObject("Pool")->AddComponent<Pooling_Objects_Manager>();
    // Here the template is an ordinary object in the World, not a cached prefab from a file, and
    // the pool may deactivate it.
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
  // The pool works as a stack: a went back first and b last, so b comes out before a.
  EXPECT_EQ(pool->GetObject(), b);
  EXPECT_EQ(pool->GetObject(), a);
}

// Once the pool has grown to what is out at the most, handing out and taking back allocate
// nothing, also when every copy comes back at once (mid-play, a crowd leaving the park).
TEST_F(PoolTest, TakingBackAllocatesNothingOnceGrown) {
  GameObject* elsewhere = world.CreateObject("Elsewhere");
  std::vector<GameObject*> out;
  out.reserve(16);
  for (int i = 0; i < 9; ++i) {
    out.push_back(pool->GetObject());
    // Moving each copy under another parent makes every Release move it back under the pool, so
    // the cost of changing parents is measured as well.
    out.back()->transform()->SetParent(elsewhere->transform(), true);
  }
  // The nine copies were created before this point, so growth is not counted. Each of the three
  // rounds returns all nine before taking nine again, which is the fullest the pool's list gets.
  const long allocations = AllocationsOf([&] {
    for (int round = 0; round < 3; ++round) {
      for (GameObject* o : out) pool->Release(o);
      // Taken by reference so each slot receives the copy just handed out; the copies come back in
      // a different order from the one they were released in.
      for (GameObject*& o : out) {
        o = pool->GetObject();
        o->transform()->SetParent(elsewhere->transform(), true);
      }
    }
  });
  EXPECT_EQ(allocations, 0);
  for (GameObject* o : out) pool->Release(o);
  // Nine entries and nine children show that no extra copy was made and none was lost over the
  // rounds.
  EXPECT_EQ(pool->_PoolObjects.size(), 9u);
  EXPECT_EQ(pool->transform()->childCount(), 9);
}

TEST_F(PoolTest, DoubleReleaseKeepsOneEntry) {
  GameObject* a = pool->GetObject();
  pool->Release(a);
  pool->Release(a);
  // A second entry for the same object would let two later callers receive it at once, which is
  // why the next two GetObject calls must return different objects.
  EXPECT_EQ(pool->_PoolObjects.size(), 1u);
  EXPECT_EQ(pool->GetObject(), a);
  GameObject* fresh = pool->GetObject();
  EXPECT_NE(fresh, a);
  EXPECT_NE(fresh, nullptr);
}

// A pool and a scene placement sharing one prefab, loaded from files as the game does.
class PoolContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ScratchPath("poolcontent");
    std::system(("mkdir -p '" + root_ + "/Prefabs' '" + root_ + "/Scenes'").c_str());
    db_ = &world_.Service<AssetDatabase>();
    // The root must be set before any load, because the scene and prefab names used by the tests
    // are relative to it.
    db_->SetRoot(root_);
    world_.SetSceneLoader([this](World& w, const std::string& name) { db_->LoadScene(w, name); });
    Write("Prefabs/Pile.prefab.json",
          R"({"id": "pile", "name": "Pile", "components": [{"type": "Marker"}]})");
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // scene load reads it. Writing the same path again replaces the earlier content.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ + "/" + rel) << text; }
  // Uses activeInHierarchy, so an object under an inactive parent is not counted.
  int ActiveNamed(const std::string& name) {
    int n = 0;
    for (GameObject* o : world_.objects()) n += o->name() == name && o->activeInHierarchy();
    return n;
  }
  World world_;
  AssetDatabase* db_ = nullptr;
  std::string root_;
};

TEST_F(PoolContentTest, PoolNeverChangesTheSharedPrefabTemplate) {
  Write("Scenes/Game.scene.json", R"({"objects": [
    {"id": "start_pile", "prefab": "Prefabs/Pile.prefab.json"},
    {"id": "pool", "name": "Pool", "components": [{"type": "Pooling_Objects_Manager", "Prefab": {"prefab": "Prefabs/Pile.prefab.json"}}]}
  ]})");
  world_.LoadSceneNow("Game");
  // Only the placed pile counts; the template the pool refers to must not show up as an active
  // object in the scene.
  EXPECT_EQ(ActiveNamed("Pile"), 1);
  auto* pool = world_.Find("Pool")->GetComponent<Pooling_Objects_Manager>();
  GameObject* copy = pool->GetObject();
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->activeSelf()) << "handed out inactive";
  EXPECT_EQ(copy->GetComponent<Marker>()->awakes, 0);
  // Unlike in PoolTest, the template here belongs to the asset cache and also serves the
  // placement, so the pool has to make its copy inactive without switching off the template.
  EXPECT_TRUE(pool->Prefab->activeSelf()) << "the template is left as authored";
  copy->SetActive(true);
  EXPECT_EQ(copy->GetComponent<Marker>()->awakes, 1);

  // Reloading the scene copies the same cached template for the placement.
  world_.LoadSceneNow("Game");
  // A template left inactive by the pool would be copied inactive for the placement, and this
  // count would be 0.
  EXPECT_EQ(ActiveNamed("Pile"), 1) << "the starting pile is placed active again";
}

// The real scene: the pile pool's template is the cached prefab that every later load copies.
TEST(PoolGamePlayTest, PilePoolLeavesItsTemplateAsAuthoredAcrossAGameplayReload) {
  World world;
  SettingsStore store(ScratchPath("pool_reload.db"));
  SettingsStore::SetCurrent(&store);
  AssetDatabase& db = world.Service<AssetDatabase>();
  db.SetRoot(WK_SOURCE_DIR "/Content");
  world.SetSceneLoader([&db](World& w, const std::string& name) { db.LoadScene(w, name); });
  world.LoadSceneNow("GamePlay");
  StepFrames(world, 2);
  auto* pool = world.Find("Pile_Of_Cash_Manager")->GetComponent<Pooling_Objects_Manager>();
  ASSERT_NE(pool->Prefab, nullptr);
  // The state is remembered instead of assumed, so the test holds whichever way the prefab is
  // authored.
  const bool authoredActive = pool->Prefab->activeSelf();
  ASSERT_NE(pool->GetObject(), nullptr);
  EXPECT_EQ(pool->Prefab->activeSelf(), authoredActive);
  world.LoadSceneNow("GamePlay");
  StepFrames(world, 2);
  // The reload replaces the scene's objects, so the earlier pool pointer must not be used again
  // and is looked up afresh.
  pool = world.Find("Pile_Of_Cash_Manager")->GetComponent<Pooling_Objects_Manager>();
  EXPECT_EQ(pool->Prefab->activeSelf(), authoredActive)
      << "the reloaded scene copies the template as authored";
  GameObject* pile = pool->GetObject();
  ASSERT_NE(pile, nullptr);
  pile->SetActive(true);
  EXPECT_TRUE(pile->activeInHierarchy());
  // The scene is unloaded while the store is still current, so components being torn down can
  // still reach it; only then is the pointer cleared.
  world.UnloadScene();
  SettingsStore::SetCurrent(nullptr);
}

TEST_F(PoolContentTest, PoolWithoutTemplateIsAContentError) {
  struct Case {
    const char* scene;
    const char* expected;
  };
  // A field left out and a field set to null must give the same error. The first case also
  // requires the scene's path in the message.
  const Case cases[] = {
      {R"({"objects": [{"id": "cash_pool", "components": [{"type": "Pooling_Objects_Manager"}]}]})",
       "Scenes/Game.scene.json: object 'cash_pool': field 'Pooling_Objects_Manager.Prefab': must be set"},
      {R"({"objects": [{"id": "icons", "components": [{"type": "Pooling_Objects_Manager", "Prefab": null}]}]})",
       "object 'icons': field 'Pooling_Objects_Manager.Prefab': must be set"},
  };
  for (const Case& c : cases) {
    Write("Scenes/Game.scene.json", c.scene);
    try {
      world_.LoadSceneNow("Game");
      // Reached only when the load did not throw, so a scene that is accepted fails the test too.
      ADD_FAILURE() << "loaded: " << c.scene;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST(PathInfoTest, QueuePointClaimAndRelease) {
  World world;
  GameObject* obj = world.CreateObject("Point");
  auto* p = obj->AddComponent<Path_Info>();
  p->_LockSystem = true;
  // 3.5 differs from both the 1 reported while free and the 2.5 passed on claiming, so each check
  // shows which value was used.
  p->MinimumDistance = 3.5f;
  EXPECT_EQ(p->Get_MinimumDistance(), 1.0f) << "a free point reports 1 whatever it stores";
  GameObject* walker = world.CreateObject("Customer");
  p->Configure(true, walker, 2.5f);
  EXPECT_TRUE(obj->CompareTag(Tags::Busy));
  EXPECT_EQ(p->CurrentCustomer, walker);
  EXPECT_EQ(p->Get_MinimumDistance(), 2.5f);
  // Releasing clears the customer and the Busy tag together.
  p->Configure(false, nullptr, 1);
  EXPECT_TRUE(obj->CompareTag(Tags::Untagged));
  EXPECT_EQ(p->CurrentCustomer, nullptr);
  // Holding and queueing are independent.
  p->Adjust_Occupation(true);
  // Occupation is a separate flag: setting it leaves the tag as Untagged, so the point is not
  // marked as claimed by a customer.
  EXPECT_TRUE(p->IsOccupied());
  EXPECT_TRUE(obj->CompareTag(Tags::Untagged));
  EXPECT_TRUE(p->LockSystemEnable());
}
