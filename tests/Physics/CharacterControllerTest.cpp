// The character controller against walls, floors, steps and slopes, as the keeper walks.
#include <gtest/gtest.h>

#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/MeshCollider.h"
#include "PhysicsFixtures.h"

namespace {

// Each test builds a fresh scene, drives the keeper through it in fixed frames, and checks where
// its feet end up, what it touched and whether it still stands. The walking helper steps the world
// before each controller move, so colliders and trigger events are up to date when the keeper
// sweeps. Most scenes first walk on the spot for 0.2 s to settle the keeper on the floor. Expected
// stops come from the obstacle's face minus the 0.5 m radius and the skin.
constexpr float kSkin = 0.02f;

// A 40 m floor whose top is y = 0, and a keeper-sized controller standing at `at`.
struct Yard {
  // Declared before the world so that it is destroyed after it; the recorders hold a pointer to
  // this log.
  EventLog log;
  World world;
  CharacterController* cc = nullptr;
  float fallSpeed = 0.0f;

  explicit Yard(const Vec3& at = Vec3(0, 0, 0)) {
    AddBox(world, "floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), 0);
    GameObject* keeper = world.CreateObject("keeper");
    keeper->transform()->SetPosition(at);
    keeper->AddComponent<Recorder>()->log = &log;
    cc = keeper->AddComponent<CharacterController>();
    // Half the height, which puts the capsule's bottom at the object's position, so foot() really
    // reads the feet.
    cc->center = Vec3(0, 1, 0);
    cc->radius = 0.5f;
    cc->height = 2.0f;
    cc->skinWidth = kSkin;
    cc->stepOffset = 0.3f;
    cc->slopeLimit = 45.0f;
  }
  // Walks at `speed` (m/s, horizontal) for `seconds`, with the keeper's gravity handling.
  uint32_t Walk(const Vec3& speed, float seconds) {
    uint32_t seen = 0;
    // Rounds to the nearest frame, so float error in the division cannot drop one: 0.2 s gives 12
    // frames.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
      world.Step(kDt);
      // On the ground a steady -2 m/s presses down about 0.033 m per frame, more than the skin, so
      // contact is found again; in the air the speed builds up, and it carries over between calls.
      fallSpeed = cc->isGrounded() ? -2.0f : fallSpeed - 9.81f * kDt;
      // Flags gather over the whole walk: a set bit means contact in some frame, not necessarily
      // the last.
      seen |= cc->Move((speed + Vec3(0, fallSpeed, 0)) * kDt);
    }
    return seen;
  }
  Vec3 foot() const { return cc->transform()->position(); }
};

TEST(CharacterController, FallsOntoTheFloorAndStandsOnIt) {
  Yard yard(Vec3(0, 1.5f, 0));
  yard.world.Step(kDt);
  yard.cc->Move(Vec3(0, -0.01f, 0));
  EXPECT_FALSE(yard.cc->isGrounded()) << "1.5 m up";
  const uint32_t flags = yard.Walk(Vec3(0), 1.5f);
  EXPECT_TRUE(flags & CollisionBelow);
  EXPECT_TRUE(yard.cc->isGrounded());
  EXPECT_NEAR(yard.foot().y, kSkin, 0.01f);
  // Standing still keeps it grounded; a move with no fall at all still finds the ground.
  yard.cc->Move(Vec3(0));
  EXPECT_TRUE(yard.cc->isGrounded());
  EXPECT_NEAR(yard.foot().y, kSkin, 0.01f);
}

TEST(CharacterController, WallStopsItAndItSlidesAlongWhenMovingDiagonally) {
  // Wall face at x = 2.5, long along z.
  struct Case {
    Vec3 speed;
    float expectZ;  // where it ends along the wall after 2 s
  };
  // Splits 5 m/s evenly over x and z, about 3.54 each, so the diagonal cases should slide about
  // 7.07 m in 2 s, well within the wall's 20 m half-length.
  const float d = 5.0f / std::sqrt(2.0f);
  const Case cases[] = {{Vec3(5, 0, 0), 0.0f}, {Vec3(d, 0, d), 2.0f * d}, {Vec3(d, 0, -d), -2.0f * d}};
  for (const Case& c : cases) {
    Yard yard;
    AddBox(yard.world, "wall", Vec3(3, 1.5f, 0), Vec3(1, 3, 40), 0);
    yard.Walk(Vec3(0), 0.2f);
    const uint32_t flags = yard.Walk(c.speed, 2.0f);
    EXPECT_TRUE(flags & CollisionSides);
    EXPECT_LT(yard.foot().x, 2.5f - 0.5f) << "never into the wall";
    EXPECT_NEAR(yard.foot().x, 2.5f - 0.5f - kSkin, 0.02f) << "but right up to it";
    EXPECT_NEAR(yard.foot().z, c.expectZ, 0.1f) << "keeps the motion along the wall";
    EXPECT_TRUE(yard.cc->isGrounded());
    EXPECT_NEAR(yard.cc->velocity().z, c.speed.z, 0.05f);
    // The blocked part must vanish from the reported velocity, though the walk still asks for it.
    EXPECT_NEAR(yard.cc->velocity().x, 0.0f, 0.05f);
  }
}

TEST(CharacterController, DoesNotTunnelThroughAThinWallAtRunningSpeed) {
  for (float speed : {8.0f, 30.0f, 60.0f}) {  // up to a metre per frame
    Yard yard;
    AddBox(yard.world, "fence", Vec3(4, 1, 0), Vec3(0.05f, 2, 10), 0);
    yard.Walk(Vec3(speed, 0, 0), 1.0f);
    EXPECT_LT(yard.foot().x, 4.0f - 0.5f) << speed;
  }
}

TEST(CharacterController, ClimbsStepsUpToItsStepOffset) {
  struct Case {
    float stepHeight;
    bool climbs;
  };
  const Case cases[] = {{0.1f, true}, {0.25f, true}, {0.45f, false}, {1.0f, false}};
  for (const Case& c : cases) {
    for (float speed : {0.6f, 4.0f}) {  // creeping onto the edge as well as walking
      Yard y2;
      // A platform whose edge is at x = 2.
      AddBox(y2.world, "step", Vec3(6, c.stepHeight * 0.5f, 0), Vec3(8, c.stepHeight, 8), 0);
      y2.Walk(Vec3(0), 0.2f);
      // Covers 4 m at either speed: 400 frames of 1 cm when creeping, 60 frames when walking.
      y2.Walk(Vec3(speed, 0, 0), 4.0f / speed);
      if (c.climbs) {
        EXPECT_GT(y2.foot().x, 3.0f) << c.stepHeight << " at " << speed;
        EXPECT_NEAR(y2.foot().y, c.stepHeight + kSkin, 0.02f) << c.stepHeight << " at " << speed;
        EXPECT_TRUE(y2.cc->isGrounded());
      } else {
        // A refused step acts as a wall: the centre stops a radius before the edge at x = 2, and
        // the next check makes sure it was not lifted either.
        EXPECT_LT(y2.foot().x, 2.0f - 0.5f + 0.01f) << c.stepHeight << " at " << speed;
        EXPECT_NEAR(y2.foot().y, kSkin, 0.02f) << c.stepHeight << " at " << speed;
      }
    }
  }
}

TEST(CharacterController, WalksUpGentleSlopesAndRefusesSteepOnes) {
  struct Case {
    float degrees;
    bool climbs;
  };
  const Case cases[] = {{20.0f, true}, {40.0f, true}, {55.0f, false}, {70.0f, false}};
  for (const Case& c : cases) {
    Yard yard;
    // A ramp rising along +x from x = 2, 6 m long, 8 m wide.
    const float a = c.degrees * Math::Deg2Rad;
    // The 6 m lie along the slope, so at 20 degrees the ramp runs 5.64 m and rises 2.05 m.
    const float run = 6.0f * std::cos(a), rise = 6.0f * std::sin(a);
    GameObject* ramp = yard.world.CreateObject("ramp");
    // Both triangles wind the same way: their edge cross products are (-8 * rise, 8 * run, 0),
    // pointing up and back towards the keeper.
    ramp->AddComponent<MeshCollider>()->SetMesh(
        {{2, 0, -4}, {2, 0, 4}, {2 + run, rise, 4}, {2 + run, rise, -4}}, {0, 1, 2, 0, 2, 3});
    yard.Walk(Vec3(0), 0.2f);
    yard.Walk(Vec3(3, 0, 0), 2.0f);
    if (c.climbs) {
      EXPECT_GT(yard.foot().y, 1.0f) << c.degrees;
      EXPECT_TRUE(yard.cc->isGrounded()) << c.degrees;
    } else {
      EXPECT_LT(yard.foot().y, 0.1f) << c.degrees << " degrees must not be climbed";
      EXPECT_LT(yard.foot().x, 2.0f) << c.degrees;
    }
  }
}

TEST(CharacterController, PassesThroughTriggersWhichSeeItAsASolid) {
  Yard yard;
  auto* gate = AddCollider<BoxCollider>(yard.world, yard.log, "gate", Vec3(3, 1, 0), true);
  gate->size = Vec3(1, 2, 4);
  yard.Walk(Vec3(0), 0.2f);
  // Five metres take the capsule's back to x = 4.5, past the gate's far side at 3.5, with frames
  // to spare for a world step to report the exit.
  yard.Walk(Vec3(5, 0, 0), 1.0f);
  EXPECT_GT(yard.foot().x, 4.5f) << "not blocked";
  EXPECT_EQ(yard.log.Count("gate enter keeper"), 1);
  EXPECT_EQ(yard.log.Count("keeper enter gate"), 1);
  EXPECT_EQ(yard.log.Count("gate exit keeper"), 1);
}

TEST(CharacterController, IgnoresSolidsOnLayersItDoesNotMeet) {
  Yard yard;
  // Switches off only the pair of layers 0 and 5; the floor is on layer 0 and still carries the
  // keeper.
  yard.world.Service<PhysicsWorld>().SetLayerCollision(0, 5, false);
  AddBox(yard.world, "ghostWall", Vec3(3, 1.5f, 0), Vec3(1, 3, 40), 5);
  yard.Walk(Vec3(0), 0.2f);
  yard.Walk(Vec3(5, 0, 0), 1.0f);
  EXPECT_GT(yard.foot().x, 4.5f);
}

TEST(CharacterController, IsPushedOutOfASolidThatMovedIntoIt) {
  Yard yard;
  yard.Walk(Vec3(0), 0.2f);
  // A door swings shut over the keeper's left side.
  AddBox(yard.world, "door", Vec3(-0.6f, 1, 0), Vec3(0.6f, 2, 2), 0);
  // The door spans x = -0.9 to -0.3 and the capsule reaches -0.5, a 0.2 m overlap that must be
  // resolved without any horizontal motion being asked for.
  yard.Walk(Vec3(0), 0.1f);
  EXPECT_GT(yard.foot().x, -0.3f + 0.5f - 0.01f) << "moved clear of the door's face at x = -0.3";
  EXPECT_TRUE(yard.cc->isGrounded());
}

TEST(CharacterController, DisabledControllerDoesNotMove) {
  Yard yard;
  yard.Walk(Vec3(0), 0.2f);
  const Vec3 before = yard.foot();
  yard.cc->SetEnabled(false);
  EXPECT_EQ(yard.cc->Move(Vec3(1, 0, 0)), CollisionNone);
  EXPECT_EQ(yard.foot(), before);
  // The ground found by the earlier walk must not linger once the controller is disabled.
  EXPECT_FALSE(yard.cc->isGrounded());
}

}  // namespace

TEST(CharacterController, AWallThatMovedIntoItsWayWhileItWalkedStopsIt) {
  Yard yard;
  BoxCollider* wall = AddBox(yard.world, "wall", Vec3(-15, 1.5f, 0), Vec3(1, 3, 6), 0);
  // The wall drifts in from far away while the keeper's own sweeps look only around it.
  for (int i = 0; i < 10; ++i) {
    // The last pass puts the wall at x = 0.3, over the keeper's starting spot, so the keeper may
    // be shifted; the final check depends on the wall's face, not on where the walk began.
    wall->transform()->SetPosition(Vec3(-15.0f + 1.7f * static_cast<float>(i), 1.5f, 0));
    yard.Walk(Vec3(0), kDt);
  }
  wall->transform()->SetPosition(Vec3(3, 1.5f, 0));
  yard.Walk(Vec3(5, 0, 0), 1.0f);
  EXPECT_NEAR(yard.foot().x, 2.5f - 0.5f - kSkin, 0.02f) << "stopped at the wall's face";
}
