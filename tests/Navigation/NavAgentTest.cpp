// Agents on the navigation mesh: walking, stopping, unreachable goals, enabling, crowding, charging.
#include <gtest/gtest.h>

#include <cmath>

#include "NavArena.h"

namespace {

TEST(NavAgent, WalksAroundAnObstacleToItsDestination) {
  NavArena arena;
  arena.Ground();
  NavMesh_Obstacle* wall = arena.Box(0, 0, 2, 16);
  NavMesh_Agent* agent = arena.Agent(Vec3(-8, 0, 0));
  const Vec3 goal(8, 0, 0);
  ASSERT_TRUE(agent->SetDestination(goal));

  Transform* t = agent->transform();
  Vec3 last = t->position();
  float travelled = 0;
  bool everInside = false;
  const uint64_t version0 = t->version();
  const bool arrived = arena.Run(
      30, [&] { return Flat(t->position(), goal) < 0.2f; },
      [&] {
        everInside |= InsideFootprint(wall, t->position());
        travelled += Flat(t->position(), last);
        last = t->position();
      });
  EXPECT_TRUE(arrived) << "stopped at " << t->position().x << ", " << t->position().z;
  EXPECT_FALSE(everInside);
  // The way round the 16 m wall is clearly longer than the straight 16 m.
  EXPECT_GT(travelled, 20.0f);
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Valid);
  EXPECT_LT(agent->remainingDistance(), 0.2f);
  // Each move reached the transform, which is what the collision world watches.
  EXPECT_GT(t->version(), version0 + 100);
  EXPECT_NEAR(t->position().y, 0.0f, 0.05f);  // on the floor, not floating
}

TEST(NavAgent, ReportsTheLengthOfThePathAroundTheObstacle) {
  NavArena arena;
  arena.Ground();
  arena.Box(0, 0, 2, 16);
  NavMesh_Agent* agent = arena.Agent(Vec3(-8, 0, 0));
  ASSERT_TRUE(agent->SetDestination(Vec3(8, 0, 0)));
  arena.Run(2, [&] { return !agent->pathPending(); });
  ASSERT_TRUE(agent->hasPath());
  // Round either end of the wall (8 m from the centre line, plus clearance) and back.
  const float viaEnd = 2 * std::hypot(8.0f, 8.5f);
  EXPECT_GT(agent->remainingDistance(), viaEnd - 1.5f);
  EXPECT_LT(agent->remainingDistance(), viaEnd + 3.0f);
  Vec3 corners[16];
  const int n = agent->GetPathCorners(corners, 16);
  ASSERT_GE(n, 3);  // start, at least one corner past the wall's end, goal
  EXPECT_NEAR(Flat(corners[n - 1], Vec3(8, 0, 0)), 0.0f, 0.3f);
}

TEST(NavAgent, TurnsToFaceItsMotionAtItsAngularSpeed) {
  NavArena arena;
  arena.Ground();
  NavMesh_Agent* agent = arena.Agent(Vec3(0, 0, 0));
  agent->angularSpeed = 90;
  agent->acceleration = 100;
  // Facing +Z at the start; the goal lies along +X, a quarter turn to the right.
  ASSERT_TRUE(agent->SetDestination(Vec3(10, 0, 0)));
  auto heading = [&] {
    const Vec3 f = agent->transform()->forward();
    return std::atan2(f.x, f.z) * Math::Rad2Deg;
  };
  float previous = heading(), largestStep = 0;
  arena.Run(1.5f, {}, [&] {
    largestStep = std::max(largestStep, std::fabs(Math::DeltaAngle(previous, heading())));
    previous = heading();
  });
  EXPECT_LE(largestStep, 90 * NavArena::kDt + 0.01f);
  // A quarter turn at 90 degrees a second is done after one second, well before arrival.
  EXPECT_NEAR(heading(), 90.0f, 1.0f);
  EXPECT_NEAR(agent->transform()->up().y, 1.0f, 1e-4f);  // turned about Y only
}

TEST(NavAgent, StopHoldsStillAndResumeKeepsThePath) {
  NavArena arena;
  arena.Ground();
  arena.Box(0, 0, 2, 16);
  NavMesh_Agent* agent = arena.Agent(Vec3(-8, 0, 0));
  const Vec3 goal(8, 0, 0);
  ASSERT_TRUE(agent->SetDestination(goal));
  arena.Run(1.5f, {});
  const float before = agent->remainingDistance();

  agent->Stop();
  EXPECT_TRUE(agent->isStopped());
  arena.world.Step(NavArena::kDt);
  const Vec3 held = agent->transform()->position();
  arena.Run(2, {});
  EXPECT_LT(Flat(agent->transform()->position(), held), 0.01f);
  EXPECT_LT(glm::length(agent->velocity()), 0.01f);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_NEAR(agent->remainingDistance(), before, 0.3f);
  EXPECT_NEAR(Flat(agent->destination(), goal), 0.0f, 0.01f);

  agent->Resume();
  EXPECT_TRUE(arena.Run(30, [&] { return Flat(agent->transform()->position(), goal) < 0.2f; }));
}

// An agent outside a walled pen, sent to a point inside it or somewhere with no mesh at all.
TEST(NavAgent, UnreachableDestinationsNeverLeadThroughWalls) {
  struct Case {
    const char* what;
    Vec3 goal;
    bool accepted;
    NavMeshPathStatus status;
  };
  const Case cases[] = {
      {"inside the closed pen", Vec3(10, 0, 10), true, NavMeshPathStatus::Partial},
      {"far off the ground", Vec3(100, 0, 100), false, NavMeshPathStatus::Invalid},
      {"high above the ground", Vec3(-10, 40, -10), false, NavMeshPathStatus::Invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavArena arena;
    arena.Ground();
    // Pen of four walls round (10, 10): inside is walkable but cut off from the rest.
    NavMesh_Obstacle* walls[] = {arena.Box(10, 5, 11, 1), arena.Box(10, 15, 11, 1), arena.Box(5, 10, 1, 11),
                                 arena.Box(15, 10, 1, 11)};
    NavMesh_Agent* agent = arena.Agent(Vec3(-5, 0, -5));
    const Vec3 start = agent->transform()->position();
    EXPECT_EQ(agent->SetDestination(c.goal), c.accepted);
    bool intoPen = false, intoWall = false;
    arena.Run(15, {}, [&] {
      const Vec3 p = agent->transform()->position();
      intoPen |= p.x > 5.5f && p.x < 14.5f && p.z > 5.5f && p.z < 14.5f;
      for (auto* w : walls) intoWall |= InsideFootprint(w, p);
    });
    EXPECT_EQ(agent->pathStatus(), c.status);
    EXPECT_FALSE(intoPen);
    EXPECT_FALSE(intoWall);
    if (!c.accepted) {
      EXPECT_FALSE(agent->hasPath());
      EXPECT_LT(Flat(agent->transform()->position(), start), 0.01f);
    } else {
      // It went as near as the pen allows: against the middle of one outer wall, 5.5 m of pen,
      // half a metre of wall and its own half-metre clearance from the goal.
      const float left = Flat(agent->transform()->position(), c.goal);
      EXPECT_GT(left, 5.9f);
      EXPECT_LT(left, 6.5f);
    }
  }
}

TEST(NavAgent, DisablingLeavesTheCrowdAndEnablingRejoinsAtTheTransform) {
  NavArena arena;
  arena.Ground();
  NavMesh_Agent* agent = arena.Agent(Vec3(-10, 0, 0));
  ASSERT_TRUE(agent->SetDestination(Vec3(10, 0, 0)));
  arena.Run(1, {});

  agent->SetEnabled(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_EQ(std::count(arena.nav.agents().begin(), arena.nav.agents().end(), agent), 0);
  const Vec3 where = agent->transform()->position();
  arena.Run(1, {});
  EXPECT_EQ(agent->transform()->position(), where);

  // Moved while off, a little above the ground: it rejoins there, on the surface, with no path.
  agent->transform()->SetPosition(Vec3(3, 1.2f, 7));
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_NEAR(Flat(agent->transform()->position(), Vec3(3, 0, 7)), 0.0f, 0.05f);
  EXPECT_NEAR(agent->transform()->position().y, 0.0f, 0.05f);
  EXPECT_FALSE(agent->hasPath());
  arena.Run(1, {});
  EXPECT_NEAR(Flat(agent->transform()->position(), Vec3(3, 0, 7)), 0.0f, 0.05f);

  // A deactivated object leaves the crowd too, and walks again when reactivated.
  agent->gameObject()->SetActive(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  agent->gameObject()->SetActive(true);
  ASSERT_TRUE(agent->SetDestination(Vec3(3, 0, -7)));
  EXPECT_TRUE(arena.Run(10, [&] { return Flat(agent->transform()->position(), Vec3(3, 0, -7)) < 0.2f; }));
}

TEST(NavAgent, MovingTheTransformFromCodeTeleportsTheAgent) {
  NavArena arena;
  arena.Ground();
  NavMesh_Agent* agent = arena.Agent(Vec3(-10, 0, -10));
  const Vec3 goal(10, 0, 10);
  ASSERT_TRUE(agent->SetDestination(goal));
  arena.Run(0.5f, {});
  agent->transform()->SetPosition(Vec3(10, 0, -10));  // as a pool does when it reuses an object
  arena.world.Step(NavArena::kDt);
  EXPECT_LT(Flat(agent->transform()->position(), Vec3(10, 0, -10)), 0.2f);
  EXPECT_TRUE(arena.Run(10, [&] { return Flat(agent->transform()->position(), goal) < 0.2f; }));

  EXPECT_TRUE(agent->Warp(Vec3(-3, 0.3f, 2)));
  EXPECT_NEAR(Flat(agent->transform()->position(), Vec3(-3, 0, 2)), 0.0f, 0.05f);
  // No mesh there: the warp is refused and the agent stays where it was, still on the mesh.
  EXPECT_FALSE(agent->Warp(Vec3(60, 0, 60)));
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_NEAR(Flat(agent->transform()->position(), Vec3(-3, 0, 2)), 0.0f, 0.05f);
}

TEST(NavAgent, StoppingDistanceHaltsShortOfTheGoal) {
  NavArena arena;
  arena.Ground();
  NavMesh_Agent* agent = arena.Agent(Vec3(-10, 0, 0));
  agent->stoppingDistance = 2;
  ASSERT_TRUE(agent->SetDestination(Vec3(10, 0, 0)));
  arena.Run(12, {});
  const float left = Flat(agent->transform()->position(), Vec3(10, 0, 0));
  EXPECT_LE(left, 2.0f);
  EXPECT_GT(left, 1.0f);
  EXPECT_LT(glm::length(agent->velocity()), 0.05f);
}

// Two agents swap places along crossing lines; neither may walk through the other.
TEST(NavAgent, CrossingAgentsKeepApart) {
  // Radii are 0.5 each, so centres 1 m apart touch. At walking pace avoidance steers them round
  // each other before they meet; at a run they may brush but never overlap.
  struct Case {
    const char* what;
    Vec3 a0, a1, b0, b1;
    float speed, minGap;
  };
  const Case cases[] = {
      {"head on", Vec3(-10, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 0), Vec3(-10, 0, 0), 3.5f, 1.3f},
      {"at right angles", Vec3(-10, 0, 0), Vec3(10, 0, 0), Vec3(0, 0, -10), Vec3(0, 0, 10), 3.5f, 1.3f},
      {"head on, running", Vec3(-12, 0, 0.1f), Vec3(12, 0, 0.1f), Vec3(12, 0, 0), Vec3(-12, 0, 0), 8.0f, 0.95f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavArena arena;
    arena.Ground();
    NavMesh_Agent* a = arena.Agent(c.a0, c.speed);
    NavMesh_Agent* b = arena.Agent(c.b0, c.speed);
    ASSERT_TRUE(a->SetDestination(c.a1));
    ASSERT_TRUE(b->SetDestination(c.b1));
    float closest = 1e9f;
    const bool bothThere = arena.Run(
        20,
        [&] {
          return Flat(a->transform()->position(), c.a1) < 0.3f && Flat(b->transform()->position(), c.b1) < 0.3f;
        },
        [&] { closest = std::min(closest, Flat(a->transform()->position(), b->transform()->position())); });
    EXPECT_TRUE(bothThere);
    EXPECT_GT(closest, c.minGap);
  }
}

// The charge of an attacking animal: speed 100, acceleration 25, at a goal past a wall or past
// the edge of the ground. Every frame the animal must stand on the mesh and outside the wall.
TEST(NavAgent, ChargeAtSpeedHundredStaysOnTheMeshAndOutOfWalls) {
  struct Case {
    const char* what;
    Vec3 from, goal;
    float dt;
  };
  const Case cases[] = {
      {"across a wall", Vec3(-15, 0, 0), Vec3(15, 0, 0), 1.0f / 60},
      {"across a wall, slow frames", Vec3(-15, 0, 0), Vec3(15, 0, 0), 1.0f / 12},
      {"into the wall's face", Vec3(-15, 0, 0), Vec3(0, 0, 0), 1.0f / 60},
      {"off the edge of the ground", Vec3(-10, 0, 12), Vec3(10, 0, 22), 1.0f / 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavArena arena;
    arena.Ground();
    NavMesh_Obstacle* wall = arena.Box(0, 0, 1, 20);
    NavMesh_Agent* agent = arena.Agent(c.from, 100);
    agent->acceleration = 25;
    arena.world.Step(c.dt);
    ASSERT_TRUE(agent->SetDestination(c.goal));
    bool inWall = false, offMesh = false, offGround = false;
    float worstStep = 0;
    Vec3 last = agent->transform()->position();
    arena.Run(
        6, {},
        [&] {
          const Vec3 p = agent->transform()->position();
          inWall |= InsideFootprint(wall, p);
          NavMeshHit hit;
          offMesh |= !arena.nav.SamplePosition(p, 0.3f, hit) || Flat(hit.position, p) > 0.05f;
          offGround |= std::fabs(p.x) > 20 || std::fabs(p.z) > 20;
          worstStep = std::max(worstStep, Flat(p, last));
          last = p;
        },
        c.dt);
    EXPECT_FALSE(inWall);
    EXPECT_FALSE(offMesh);
    EXPECT_FALSE(offGround);
    EXPECT_LE(worstStep, 100 * c.dt + 0.01f);
    EXPECT_GT(glm::length(agent->transform()->position() - c.from), 5.0f);  // it did charge
  }
}

TEST(NavAgent, FieldChangesReachTheCrowd) {
  NavArena arena;
  arena.Ground();
  NavMesh_Agent* agent = arena.Agent(Vec3(-15, 0, 0), 2);
  agent->acceleration = 50;
  ASSERT_TRUE(agent->SetDestination(Vec3(15, 0, 0)));
  arena.Run(1, {});
  EXPECT_NEAR(glm::length(agent->velocity()), 2.0f, 0.1f);
  agent->speed = 6;
  arena.Run(1, {});
  EXPECT_NEAR(glm::length(agent->velocity()), 6.0f, 0.2f);
}

}  // namespace

// An obstacle agent stands for a character moved by its owner: walkers go round it or are
// pushed off it, and it goes wherever its owner puts it (even off the mesh) without the crowd
// ever moving its transform.
TEST(NavAgent, AnObstacleAgentIsWalkedRoundAndNeverMoved) {
  NavArena arena;
  arena.Ground();
  NavMesh_Obstacle* pillar = arena.Box(0, 6, 2, 2);
  NavMesh_Agent* keeper = arena.Agent(Vec3(0, 0, 0));
  keeper->isObstacle = true;
  keeper->radius = 0.4f;
  NavMesh_Agent* walker = arena.Agent(Vec3(-6, 0, 0.1f));
  walker->radius = 0.4f;
  EXPECT_FALSE(keeper->SetDestination(Vec3(5, 0, 5))) << "an obstacle takes no destination";
  ASSERT_TRUE(walker->SetDestination(Vec3(6, 0, 0)));
  float closest = 10;
  Vec3 held(0, 0, 0);
  bool keptStill = true;
  const bool arrived = arena.Run(
      10, [&] { return Flat(walker->transform()->position(), Vec3(6, 0, 0)) < 0.3f; },
      [&] {
        closest = std::min(closest, Flat(walker->transform()->position(), keeper->transform()->position()));
        keptStill &= keeper->transform()->position() == held;
      });
  EXPECT_TRUE(arrived);
  EXPECT_TRUE(keptStill) << "the crowd moved the obstacle's transform";
  EXPECT_GT(closest, 0.8f - 0.02f) << "the walker went through the obstacle";

  // Its owner walks it into a standing walker: the walker is pushed off, the owner's steps are
  // kept exactly; a step into the pillar's footprint (off the mesh) is kept too.
  NavMesh_Agent* stander = arena.Agent(Vec3(0.2f, 0, 2.5f));
  stander->radius = 0.4f;
  arena.Run(0.5f, {});
  for (int i = 0; i < 120; ++i) {
    const Vec3 step = keeper->transform()->position() + Vec3(0, 0, 0.05f);
    keeper->transform()->SetPosition(step);
    arena.Run(NavArena::kDt, {});
    EXPECT_EQ(keeper->transform()->position(), step);
    if (step.z < 4.5f)
      closest = std::min(closest, Flat(stander->transform()->position(), keeper->transform()->position()));
  }
  EXPECT_GT(closest, 0.8f - 0.02f) << "the obstacle walked through a standing agent";
  EXPECT_TRUE(InsideFootprint(pillar, keeper->transform()->position()))
      << "the owner's place is kept off the mesh";
}
