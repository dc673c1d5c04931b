// The collision world looks only at colliders that moved and keeps the answer of pairs whose two
// sides stood still: whatever moved, and however, the contacts reported must be the same.
#include <gtest/gtest.h>

#include "Engine/Physics/Physics.h"
#include "PhysicsFixtures.h"
#include "TestUtil.h"

namespace {

// Where the moving side sits in its object tree, and how it gets moved.
enum class Mover { Self, Parent, Grandparent, ParentTwiceInAFrame };

struct MoveCase {
  const char* name;
  bool moverIsTrigger;  // else the still side is the trigger
  Mover how;
};

// A zone at the origin, and a probe 10 m off that walks in and out again.
struct Walk {
  EventLog log;  // outlives the world, which reports the last exits as it goes
  World world;
  Collider* still = nullptr;
  Transform* handle = nullptr;  // the transform the test moves

  explicit Walk(const MoveCase& c) {
    still = AddCollider<BoxCollider>(world, log, "zone", Vec3(0), !c.moverIsTrigger);
    static_cast<BoxCollider*>(still)->size = Vec3(4);
    GameObject* top = world.CreateObject(c.how == Mover::Self ? "probe" : "rig");
    GameObject* probe = top;
    if (c.how != Mover::Self) {
      Transform* holder = top->transform();
      if (c.how == Mover::Grandparent) holder = world.CreateObject("arm", holder)->transform();
      probe = world.CreateObject("probe", holder);
    }
    probe->AddComponent<Recorder>()->log = &log;
    auto* sphere = probe->AddComponent<SphereCollider>();
    sphere->radius = 0.4f;
    sphere->isTrigger = c.moverIsTrigger;
    handle = top->transform();
    handle->SetPosition(Vec3(10, 0, 0));
  }
  void MoveTo(const Vec3& p, Mover how) {
    if (how == Mover::ParentTwiceInAFrame) {
      // Two writes before anyone reads: the second must not be lost below the first.
      handle->SetPosition(p + Vec3(0, 50, 0));
      handle->SetRotation(Math::Euler(Vec3(0, 90, 0)));
      handle->SetPosition(p);
      return;
    }
    handle->SetPosition(p);
  }
};

}  // namespace

TEST(MovedColliders, StillPartnerSeesEnterAndExitHoweverTheOtherSideMoves) {
  const MoveCase cases[] = {
      {"trigger moves itself past a still solid", true, Mover::Self},
      {"solid moves itself through a still trigger", false, Mover::Self},
      {"trigger on a child of a moved parent", true, Mover::Parent},
      {"solid on a grandchild of a moved root", false, Mover::Grandparent},
      {"parent written twice in one frame", true, Mover::ParentTwiceInAFrame},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Walk w(c);
    StepFrames(w.world, 3);
    EXPECT_TRUE(w.log.lines.empty());
    w.MoveTo(Vec3(0, 0, 0), c.how);
    StepFrames(w.world, 3);  // stands inside: one enter only, though the zone never moved
    EXPECT_EQ(w.log.Count("zone enter probe"), 1);
    EXPECT_EQ(w.log.Count("probe enter zone"), 1);
    w.MoveTo(Vec3(0, 0, 10), c.how);
    w.world.Step(kDt);
    EXPECT_EQ(w.log.Count("zone exit probe"), 1);
    EXPECT_EQ(w.log.Count("probe exit zone"), 1);
    EXPECT_FALSE(w.log.unbalanced);
  }
}

TEST(MovedColliders, PartnerMovingWithinTheZoneKeepsOnePairAndLeavingEndsIt) {
  EventLog log;  // outlives the world, which reports the last exits as it goes
  World world;
  AddCollider<BoxCollider>(world, log, "zone", Vec3(0), true)->size = Vec3(6);
  Collider* walker = AddCollider<SphereCollider>(world, log, "walker", Vec3(-2, 0, 0), false);
  world.Step(kDt);
  for (int i = 0; i <= 40; ++i) {  // across the zone in small steps, then out
    walker->transform()->SetPosition(Vec3(-2.0f + 0.1f * static_cast<float>(i), 0, 0));
    world.Step(kDt);
  }
  EXPECT_EQ(log.Count("zone enter walker"), 1);
  EXPECT_EQ(log.Count("zone exit walker"), 0);
  walker->transform()->SetPosition(Vec3(3.6f, 0, 0));  // the sphere (radius 0.5) clears x = 3
  world.Step(kDt);
  EXPECT_EQ(log.Count("zone exit walker"), 1);
}

TEST(MovedColliders, MoveSyncedByHandBeforeTheStepStillCounts) {
  // Code that moves a collider and syncs at once for a query leaves nothing for the step to
  // find in its list of moved colliders; the pair must be tested all the same.
  EventLog log;  // outlives the world, which reports the last exits as it goes
  World world;
  AddCollider<BoxCollider>(world, log, "zone", Vec3(0), true);
  Collider* c = AddCollider<SphereCollider>(world, log, "ball", Vec3(5, 0, 0), false);
  StepFrames(world, 2);
  c->transform()->SetPosition(Vec3(0));
  Physics::SyncTransforms();
  world.Step(kDt);
  EXPECT_EQ(log.Count("zone enter ball"), 1);
  c->transform()->SetPosition(Vec3(5, 0, 0));
  Physics::SyncTransforms();
  world.Step(kDt);
  EXPECT_EQ(log.Count("zone exit ball"), 1);
}

TEST(MovedColliders, ColliderMovedThenRemovedInTheSameFrameLeavesNothingBehind) {
  // A moved collider waits in the world's list until the step; disabling or destroying it
  // before then must take it off that list (the sanitizer run catches a stale entry).
  EventLog log;  // outlives the world, which reports the last exits as it goes
  World world;
  AddCollider<BoxCollider>(world, log, "zone", Vec3(0), true);
  Collider* gone = AddCollider<SphereCollider>(world, log, "gone", Vec3(5, 0, 0), false);
  Collider* paused = AddCollider<SphereCollider>(world, log, "paused", Vec3(5, 0, 0), false);
  world.Step(kDt);
  gone->transform()->SetPosition(Vec3(0));
  paused->transform()->SetPosition(Vec3(0));
  world.DestroyImmediate(gone->gameObject());
  paused->SetEnabled(false);
  StepFrames(world, 2);
  EXPECT_EQ(log.Count("zone enter gone"), 0);
  EXPECT_EQ(log.Count("zone enter paused"), 0);
  paused->SetEnabled(true);  // comes back where it was moved to
  world.Step(kDt);
  EXPECT_EQ(log.Count("zone enter paused"), 1);
  EXPECT_EQ(world.Service<PhysicsWorld>().stats().colliders, 2);
}
