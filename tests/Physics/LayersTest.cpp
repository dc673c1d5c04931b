// The layer table: which layer pairs meet, how it loads from content, and changes at run time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Engine/Reflect/Content.h"
#include "PhysicsFixtures.h"

namespace {

// Checks the table of layer pairs from two ends: by the trigger enter and exit events it lets
// through between overlapping colliders, and by direct queries after a load. Tables are read from
// Layers.json in a content root; ScratchContent writes one into a folder named after its argument,
// under WK_TEST_TMP or /tmp, and returns that folder for SetRoot. Each caller needs a name of its
// own, since a repeated one overwrites the earlier file. A layer's number is its place in the
// loaded list, counted from 0.
std::string ScratchContent(const std::string& name, const std::string& layersJson) {
  const char* tmp = std::getenv("WK_TEST_TMP");
  const std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / ("physics-" + name);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Layers.json") << layersJson;
  return dir.string();
}

TEST(Layers, IgnoredLayerPairsNeverMeet) {
  struct Case {
    int zoneLayer, visitorLayer;
    bool meets;
  };
  // Layers 1 and 2 ignore each other; everything else meets.
  const Case cases[] = {{1, 2, false}, {2, 1, false}, {1, 1, true}, {1, 3, true}, {0, 2, true}};
  for (const Case& c : cases) {
    EventLog log;
    World world;
    // Set in one order only; the 2/1 case shows that the entry holds for both orders.
    world.Service<PhysicsWorld>().SetLayerCollision(1, 2, false);
    AddCollider<BoxCollider>(world, log, "zone", Vec3(0), true, c.zoneLayer);
    AddCollider<SphereCollider>(world, log, "visitor", Vec3(0.5f, 0, 0), false, c.visitorLayer);
    world.Step(kDt);
    EXPECT_EQ(log.Count("zone enter visitor"), c.meets ? 1 : 0) << c.zoneLayer << "/" << c.visitorLayer;
  }
}

// Neither collider moves, so each event comes from a layer change alone: enter, exit when 1 and 2
// stop meeting, enter on layer 3, exit back on 2, enter once the pair is restored. That makes
// three enters and two exits.
TEST(Layers, ChangesOfTableOrObjectLayerTakeEffectAtTheNextStep) {
  EventLog log;
  World world;
  PhysicsWorld& physics = world.Service<PhysicsWorld>();
  AddCollider<BoxCollider>(world, log, "zone", Vec3(0), true, 1);
  auto* visitor = AddCollider<SphereCollider>(world, log, "visitor", Vec3(0.5f, 0, 0), false, 2);
  world.Step(kDt);
  ASSERT_EQ(log.Count("zone enter visitor"), 1);

  physics.SetLayerCollision(1, 2, false);
  world.Step(kDt);
  EXPECT_EQ(log.Count("zone exit visitor"), 1) << "the pair ends when its layers stop meeting";

  visitor->gameObject()->SetLayer(3);  // e.g. an animal put on another layer when it is reset
  world.Step(kDt);
  EXPECT_EQ(log.Count("zone enter visitor"), 2);
  visitor->gameObject()->SetLayer(2);
  world.Step(kDt);
  EXPECT_EQ(log.Count("zone exit visitor"), 2);
  physics.SetLayerCollision(2, 1, true);
  world.Step(kDt);
  EXPECT_EQ(log.Count("zone enter visitor"), 3);
  EXPECT_FALSE(log.unbalanced);
}

TEST(Layers, TableLoadsNamesAndIgnoredPairsFromContent) {
  World world;
  AssetDatabase db;
  db.SetRoot(ScratchContent("ok", R"({
    // names as objects are authored with them
    "layers": ["Default", "Player", "Animal", "Customer"],
    "ignore": [["Customer", "Customer"], ["Animal", "Customer"]]
  })"));
  PhysicsWorld& physics = world.Service<PhysicsWorld>();
  // The table holds a // line, so this load also needs a parser that accepts comments.
  physics.LoadLayers(db);
  const int player = physics.LayerFromName("Player");
  const int animal = physics.LayerFromName("Animal");
  const int customer = physics.LayerFromName("Customer");
  EXPECT_EQ(player, 1);
  EXPECT_EQ(customer, 3);
  EXPECT_FALSE(physics.GetLayerCollision(customer, customer));
  EXPECT_FALSE(physics.GetLayerCollision(customer, animal));
  EXPECT_FALSE(physics.GetLayerCollision(animal, customer));
  EXPECT_TRUE(physics.GetLayerCollision(player, animal));
  EXPECT_TRUE(physics.GetLayerCollision(animal, animal));
  EXPECT_EQ(physics.LayerMask({"Player", "Customer"}), (1u << 1) | (1u << 3));
  // Both ignored pairs name Customer, so bits 3 and 2 must be clear in its mask; the other bits
  // are not looked at here.
  EXPECT_EQ(physics.CollisionMask(customer) & ((1u << customer) | (1u << animal)), 0u);
}

TEST(Layers, BadTablesAreReportedWithTheFileAndEntry) {
  struct Case {
    const char* name;
    const char* json;
    const char* mentions;
  };
  const Case cases[] = {
      {"unknown", R"({"layers": ["Default", "Player"], "ignore": [["Player", "Ghost"]]})", "Ghost"},
      {"shape", R"({"layers": ["Default"], "ignore": [["Default"]]})", "ignore[0]"},
  };
  for (const Case& c : cases) {
    World world;
    AssetDatabase db;
    db.SetRoot(ScratchContent(c.name, c.json));
    // A load that succeeds is recorded as a failure without stopping the loop; an exception of
    // another type is not caught here and fails the test.
    try {
      world.Service<PhysicsWorld>().LoadLayers(db);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("Layers.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

TEST(Layers, GameTableLoadsAndNamesTheGamesLayers) {
  World world;
  AssetDatabase db;
  // Reads the Content folder of the source tree, through a path fixed at compile time, so an edit
  // to the game's own table is checked here.
  db.SetRoot(std::string(WK_SOURCE_DIR) + "/Content");
  PhysicsWorld& physics = world.Service<PhysicsWorld>();
  ASSERT_NO_THROW(physics.LoadLayers(db));
  EXPECT_EQ(physics.LayerFromName("Default"), 0);
  for (const char* name : {"Player", "Animal", "Customer", "Ignore Raycast", "Ground", "UI"})
    EXPECT_GE(physics.LayerFromName(name), 0) << name;
  // The keeper must meet animals, props and every trigger zone.
  const int player = physics.LayerFromName("Player");
  for (const char* name : {"Animal", "Trigger", "Props", "Default"})
    EXPECT_TRUE(physics.GetLayerCollision(player, physics.LayerFromName(name))) << name;
  // A ray cast with the default mask must skip this layer, so its bit has to be clear.
  EXPECT_EQ(physics.defaultRaycastLayers() & (1u << physics.LayerFromName("Ignore Raycast")), 0u);
  // The keeper's controller stands on the ground; walkers' bodies and zones never pair with it.
  const int ground = physics.LayerFromName("Ground");
  EXPECT_TRUE(physics.GetLayerCollision(player, ground));
  for (const char* name : {"Animal", "Customer", "SupportStaff", "Pet"})
    EXPECT_FALSE(physics.GetLayerCollision(physics.LayerFromName(name), ground)) << name;
}

// Nothing here calls LoadLayers: the table must be picked up when a collider arrives, which is why
// the root is set first. Both colliders sit at the origin, and pairs not listed as ignored meet,
// so the log stays empty only if the A/B entry was loaded.
TEST(Layers, FirstColliderPicksUpTheContentTable) {
  EventLog log;
  World world;
  AssetDatabase& db = world.Service<AssetDatabase>();
  db.SetRoot(ScratchContent("auto", R"({"layers": ["Default", "A", "B"], "ignore": [["A", "B"]]})"));
  AddCollider<BoxCollider>(world, log, "zone", Vec3(0), true, 1);
  AddCollider<SphereCollider>(world, log, "visitor", Vec3(0), false, 2);
  world.Step(kDt);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(world.Service<PhysicsWorld>().GetLayerCollision(1, 2));
}

}  // namespace
