// Trigger enter / exit: which pairs report, when, to whom, and what happens when colliders go
// away or handlers change the scene during delivery.
#include <gtest/gtest.h>

#include "Engine/Core/World.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Reflect/Content.h"
#include "PhysicsFixtures.h"

namespace {

TEST(TriggerContacts, EnterOnceWhileInsideAndExitOnLeavingToBothObjects) {
  EventLog log;  // outlives the world, which reports exits as it closes
  World world;
  AddCollider<BoxCollider>(world, log, "zone", Vec3(0), true);
  auto* ball = AddCollider<SphereCollider>(world, log, "ball", Vec3(5, 0, 0), false);
  world.Step(kDt);
  EXPECT_TRUE(log.lines.empty());

  ball->transform()->SetPosition(Vec3(0.8f, 0, 0));  // sphere reaches into the box
  world.Step(kDt);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"zone enter ball", "ball enter zone"}));

  log.Clear();
  ball->transform()->SetPosition(Vec3(0.2f, 0, 0));
  world.Step(kDt);
  world.Step(kDt);
  EXPECT_TRUE(log.lines.empty()) << "staying inside reports nothing";

  ball->transform()->SetPosition(Vec3(5, 0, 0));
  world.Step(kDt);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"zone exit ball", "ball exit zone"}));
}

TEST(TriggerContacts, PairKindsThatReport) {
  struct Case {
    bool firstTrigger, secondTrigger, reports;
  };
  const Case cases[] = {{true, false, true}, {false, true, true}, {true, true, true}, {false, false, false}};
  for (const Case& c : cases) {
    EventLog log;  // outlives the world, which reports exits as it closes
    World world;
    AddCollider<SphereCollider>(world, log, "a", Vec3(0), c.firstTrigger);
    AddCollider<CapsuleCollider>(world, log, "b", Vec3(0.5f, 0, 0), c.secondTrigger);
    world.Step(kDt);
    EXPECT_EQ(log.Count("a enter b"), c.reports ? 1 : 0) << c.firstTrigger << c.secondTrigger;
    EXPECT_EQ(log.Count("b enter a"), c.reports ? 1 : 0) << c.firstTrigger << c.secondTrigger;
  }
}

TEST(TriggerContacts, OverlappingBoundingBoxesAloneDoNotEnter) {
  // Two unit spheres placed diagonally: their boxes overlap, the spheres do not.
  EventLog log;  // outlives the world, which reports exits as it closes
  World world;
  AddCollider<SphereCollider>(world, log, "zone", Vec3(0), true);
  auto* ball = AddCollider<SphereCollider>(world, log, "ball", Vec3(0.8f, 0.8f, 0.8f), false);
  world.Step(kDt);
  EXPECT_GT(world.Service<PhysicsWorld>().stats().broadphasePairs, 0);
  EXPECT_TRUE(log.lines.empty());
  ball->transform()->SetPosition(Vec3(0.5f, 0.5f, 0));
  world.Step(kDt);
  EXPECT_EQ(log.Count("zone enter ball"), 1);
}

TEST(TriggerContacts, ColliderThatGoesAwayReportsItsExitsAtOnce) {
  enum class Gone { DisableCollider, DeactivateObject, DeactivateParent, DestroyObject };
  for (Gone how :
       {Gone::DisableCollider, Gone::DeactivateObject, Gone::DeactivateParent, Gone::DestroyObject}) {
    EventLog log;  // outlives the world, which reports exits as it closes
    World world;
    AddCollider<BoxCollider>(world, log, "zoneA", Vec3(0), true);
    AddCollider<BoxCollider>(world, log, "zoneB", Vec3(0.5f, 0, 0), true);
    GameObject* holder = world.CreateObject("holder");
    auto* visitor = AddCollider<SphereCollider>(world, log, "visitor", Vec3(0.2f, 0, 0), false);
    visitor->transform()->SetParent(holder->transform(), true);
    world.Step(kDt);
    ASSERT_EQ(log.Count("zoneA enter visitor"), 1);
    ASSERT_EQ(log.Count("zoneB enter visitor"), 1);
    log.Clear();

    switch (how) {
      case Gone::DisableCollider:
        visitor->SetEnabled(false);
        break;
      case Gone::DeactivateObject:
        visitor->gameObject()->SetActive(false);
        break;
      case Gone::DeactivateParent:
        holder->SetActive(false);
        break;
      case Gone::DestroyObject:
        Destroy(visitor->gameObject());
        world.Step(kDt);  // destruction happens at the end of this frame
        break;
    }
    // Reported before any further physics step, to both sides, once.
    EXPECT_EQ(log.Count("zoneA exit visitor"), 1) << int(how);
    EXPECT_EQ(log.Count("zoneB exit visitor"), 1) << int(how);
    EXPECT_EQ(log.Count("visitor exit zoneA"), 1) << int(how);
    EXPECT_EQ(log.Count("visitor exit zoneB"), 1) << int(how);
    world.Step(kDt);
    world.Step(kDt);
    EXPECT_EQ(log.lines.size(), 4u) << "nothing more after it is gone";
    EXPECT_FALSE(log.unbalanced);
  }
}

TEST(TriggerContacts, ReenabledColliderEntersAgainAtTheNextStep) {
  EventLog log;  // outlives the world, which reports exits as it closes
  World world;
  AddCollider<BoxCollider>(world, log, "zone", Vec3(0), true);
  auto* ball = AddCollider<SphereCollider>(world, log, "ball", Vec3(0), false);
  world.Step(kDt);
  ball->SetEnabled(false);
  ball->SetEnabled(true);
  EXPECT_EQ(log.Count("zone exit ball"), 1);
  EXPECT_EQ(log.Count("zone enter ball"), 1) << "the new enter waits for the step";
  world.Step(kDt);
  EXPECT_EQ(log.Count("zone enter ball"), 2);
  EXPECT_FALSE(log.unbalanced);
}

// Disables, deactivates or destroys what it meets, as pickups and pools do from their handlers.
class Reactor : public Component {
 public:
  enum Action { DisableOther, DeactivateOther, DestroyOther, DeactivateSelf };
  Action action = DisableOther;
  void OnTriggerEnter(Collider* other) override {
    switch (action) {
      case DisableOther:
        other->SetEnabled(false);
        break;
      case DeactivateOther:
        other->gameObject()->SetActive(false);
        break;
      case DestroyOther:
        Destroy(other->gameObject());
        break;
      case DeactivateSelf:
        gameObject()->SetActive(false);
        break;
    }
  }
};

TEST(TriggerContacts, HandlersThatRemoveCollidersDuringDeliveryNeverDoubleReport) {
  for (Reactor::Action action :
       {Reactor::DisableOther, Reactor::DeactivateOther, Reactor::DestroyOther, Reactor::DeactivateSelf}) {
    EventLog log;  // outlives the world, which reports exits as it closes
    World world;
    // Three solids and a second trigger meet the reacting trigger in the same step.
    auto* zone = AddCollider<BoxCollider>(world, log, "zone", Vec3(0), true);
    zone->size = Vec3(4);
    zone->gameObject()->AddComponent<Reactor>()->action = action;
    AddCollider<SphereCollider>(world, log, "s1", Vec3(-1, 0, 0), false);
    AddCollider<SphereCollider>(world, log, "s2", Vec3(0, 0, 0), false);
    AddCollider<SphereCollider>(world, log, "s3", Vec3(1, 0, 0), false);
    AddCollider<SphereCollider>(world, log, "t4", Vec3(1, 1.2f, 0), true);
    for (int i = 0; i < 4; ++i) world.Step(kDt);
    EXPECT_FALSE(log.unbalanced) << action;
    for (const auto& [key, open] : log.open)
      EXPECT_EQ(open, 0) << action << " " << key.first << "/" << key.second;
    EXPECT_GE(log.Count("zone enter s1"), 1) << action;
    if (action == Reactor::DeactivateSelf) {
      // The zone left during its first enter: the enters it had not delivered yet are dropped.
      EXPECT_EQ(log.Count("zone enter s2"), 0);
      EXPECT_EQ(log.Count("zone exit s2"), 0);
    } else {
      EXPECT_EQ(log.Count("zone enter s3"), 1) << action;
      EXPECT_EQ(log.Count("zone exit s3"), 1) << action;
    }
  }
}

TEST(TriggerContacts, DeliveryFollowsCreationOrder) {
  EventLog log;  // outlives the world, which reports exits as it closes
  World world;
  // Created in this order; the zone is created between them so creation order, not the
  // zone-first order, decides.
  AddCollider<SphereCollider>(world, log, "first", Vec3(0.5f, 0, 0), false);
  AddCollider<BoxCollider>(world, log, "zone", Vec3(0), true)->size = Vec3(3);
  AddCollider<SphereCollider>(world, log, "second", Vec3(-0.5f, 0, 0), false);
  AddCollider<SphereCollider>(world, log, "third", Vec3(0, 0.5f, 0), false);
  world.Step(kDt);
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"first enter zone", "zone enter first", "zone enter second",
                                      "second enter zone", "zone enter third", "third enter zone"}));
}

TEST(TriggerContacts, MovedTransformsAndWorldScaleReachTheCollisionWorld) {
  EventLog log;  // outlives the world, which reports exits as it closes
  World world;
  auto* zone = AddCollider<SphereCollider>(world, log, "zone", Vec3(0), true);
  GameObject* parent = world.CreateObject("cart");
  parent->transform()->SetPosition(Vec3(10, 0, 0));
  auto* rider = AddCollider<SphereCollider>(world, log, "rider", Vec3(10, 0, 0), false);
  rider->transform()->SetParent(parent->transform(), true);
  world.Step(kDt);
  EXPECT_TRUE(log.lines.empty());

  parent->transform()->SetPosition(Vec3(0, 0, 3));  // the child moves with its parent
  world.Step(kDt);
  EXPECT_TRUE(log.lines.empty()) << "3 m away, out of reach of a 0.5 m sphere";
  zone->transform()->SetLocalScale(Vec3(6));  // radius 0.5 -> 3
  world.Step(kDt);
  EXPECT_EQ(log.Count("zone enter rider"), 1);
  zone->transform()->SetLocalScale(Vec3(4));  // radius 2: the rider's sphere no longer reaches
  world.Step(kDt);
  EXPECT_EQ(log.Count("zone exit rider"), 1);
}

TEST(TriggerContacts, ShapeFieldChangesApplyAtTheNextStep) {
  EventLog log;  // outlives the world, which reports exits as it closes
  World world;
  auto* zone = AddCollider<BoxCollider>(world, log, "zone", Vec3(0), true);
  AddCollider<SphereCollider>(world, log, "ball", Vec3(0, 0, 3), false);
  world.Step(kDt);
  zone->center = Vec3(0, 0, 2.5f);
  world.Step(kDt);
  EXPECT_EQ(log.Count("zone enter ball"), 1);
  zone->center = Vec3(0);
  zone->size = Vec3(1, 1, 6);
  world.Step(kDt);
  EXPECT_EQ(log.Count("zone exit ball"), 0) << "still reaches it";
  zone->isTrigger = false;  // solid against solid: the pair ends
  world.Step(kDt);
  EXPECT_EQ(log.Count("zone exit ball"), 1);
}

TEST(TriggerContacts, MeshColliderMeetsShapesThatCrossItsTriangles) {
  EventLog log;  // outlives the world, which reports exits as it closes
  World world;
  auto* ground = AddCollider<MeshCollider>(world, log, "ground", Vec3(0), false);
  ground->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
  auto* drop = AddCollider<SphereCollider>(world, log, "drop", Vec3(1, 2, 1), true);
  world.Step(kDt);
  EXPECT_TRUE(log.lines.empty());
  drop->transform()->SetPosition(Vec3(1, 0.3f, 1));
  world.Step(kDt);
  EXPECT_EQ(log.Count("drop enter ground"), 1);
  EXPECT_EQ(log.Count("ground enter drop"), 1);
  drop->transform()->SetPosition(Vec3(7, 0.3f, 1));  // off the edge of the mesh
  world.Step(kDt);
  EXPECT_EQ(log.Count("drop exit ground"), 1);
}

TEST(TriggerContacts, AuthoredCollidersLoadAndCopyWithTheirFields) {
  EventLog log;
  World world;
  AssetDatabase& db = world.Service<AssetDatabase>();
  const Json doc = Json::parse(R"({"objects": [
    {"id": "gate", "name": "gate", "position": [0, 0, 0], "components": [
      {"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 0.5], "isTrigger": true},
      {"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 2}]}
  ]})");
  db.BuildScene(world, "test.scene.json", doc);
  GameObject* gate = world.Find("gate");
  ASSERT_NE(gate, nullptr);
  auto* box = gate->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->size, Vec3(2, 2, 0.5f));
  EXPECT_EQ(box->center, Vec3(0, 1, 0));
  auto* capsule = gate->GetComponent<CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_EQ(capsule->direction, 2);

  GameObject* copy = Instantiate(gate);
  copy->transform()->SetPosition(Vec3(0, 0, 10));
  auto* ball = AddCollider<SphereCollider>(world, log, "ball", Vec3(0, 1.9f, 10.1f), false);
  world.Step(kDt);
  EXPECT_EQ(log.Count("ball enter " + copy->name()), 1) << "the copy's box is a trigger with the same centre";
  EXPECT_TRUE(copy->GetComponent<BoxCollider>()->isRegistered());
  EXPECT_NE(copy->GetComponent<BoxCollider>()->serial(), box->serial());
  (void)ball;
}

}  // namespace
