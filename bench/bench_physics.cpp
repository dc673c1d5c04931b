// Collision world costs: the trigger-pair update of one physics step as the number of moving
// colliders grows, and one character controller Move.
//
// Scenes keep a constant density (the area grows with the count), so the number of touching
// pairs grows in proportion to the colliders; the per-pair figure shows whether the step cost
// keeps pace with the pairs. Debian's benchmark library is a debug build, so sections are timed
// by hand (manual time) over fixed iteration counts, repeated for a median.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/PhysicsWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

// Stands for a trigger relay with listeners: counts what it is told.
class Listener : public Component {
 public:
  int inside = 0;
  void OnTriggerEnter(Collider*) override { ++inside; }
  void OnTriggerExit(Collider*) override { --inside; }
};

struct Crowd {
  World world;
  std::vector<Transform*> movers;
  std::vector<Vec3> homes;
  std::vector<float> phases;
  float t = 0.0f;

  explicit Crowd(int count) {
    // 2.5 m between neighbours on average, whatever the count.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float spacing = 2.5f;
    uint32_t seed = 7;
    auto rnd = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < count; ++i) {
      const Vec3 at((i % side) * spacing + rnd(), 0, (i / side) * spacing + rnd());
      GameObject* o = world.CreateObject(i % 2 ? "walker" : "zone");
      o->transform()->SetPosition(at);
      if (i % 2) {
        auto* c = o->AddComponent<CapsuleCollider>();
        c->radius = 0.4f;
        c->height = 1.8f;
        c->center = Vec3(0, 0.9f, 0);
        movers.push_back(o->transform());
        homes.push_back(at);
        phases.push_back(rnd() * 6.2832f);
      } else {
        o->AddComponent<Listener>();
        auto* z = o->AddComponent<BoxCollider>();
        z->isTrigger = true;
        z->size = Vec3(2.0f, 2.0f, 2.0f);
        z->center = Vec3(0, 1, 0);
      }
    }
  }
  // Every walker circles its home, 1.5 m out, at about a walking pace.
  void Move(float dt) {
    t += dt;
    for (size_t i = 0; i < movers.size(); ++i) {
      const float a = 0.9f * t + phases[i];
      movers[i]->SetPosition(homes[i] + Vec3(1.5f * std::cos(a), 0, 1.5f * std::sin(a)));
    }
  }
};

void BM_TriggerPairStep(benchmark::State& state) {
  Log::SetQuiet(true);
  Crowd crowd(static_cast<int>(state.range(0)));
  PhysicsWorld& physics = crowd.world.Service<PhysicsWorld>();
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 120; ++i) {  // warm-up: pair lists and pools reach their size
    crowd.Move(dt);
    physics.PhysicsStep(dt);
  }
  double pairs = 0, boxPairs = 0, events = 0, steps = 0;
  for (auto _ : state) {
    crowd.Move(dt);
    const auto t0 = Clock::now();
    physics.PhysicsStep(dt);
    const auto t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    const PhysicsWorld::Stats& s = physics.stats();
    pairs += s.touchingPairs;
    boxPairs += s.broadphasePairs;
    events += s.enters + s.exits;
    steps += 1;
  }
  state.counters["colliders"] = static_cast<double>(state.range(0));
  state.counters["touching"] = pairs / steps;
  state.counters["boxPairs"] = boxPairs / steps;
  state.counters["events"] = events / steps;
  // Time per touching pair (manual time is per iteration, i.e. per step).
  state.counters["perPair"] =
      benchmark::Counter(pairs, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TriggerPairStep)
    ->Arg(100)
    ->Arg(400)
    ->Arg(1600)
    ->Arg(6400)  // past the caches: shows the trend beyond the game's population
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The keeper walking among the crowd: a floor, a wall it slides along half of the time, a step.
void BM_CharacterMove(benchmark::State& state) {
  Log::SetQuiet(true);
  Crowd crowd(static_cast<int>(state.range(0)));
  World& world = crowd.world;
  GameObject* floor = world.CreateObject("floor");
  floor->transform()->SetPosition(Vec3(50, -0.5f, 50));
  floor->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
  GameObject* wall = world.CreateObject("wall");
  wall->transform()->SetPosition(Vec3(-3, 1.5f, 0));
  wall->AddComponent<BoxCollider>()->size = Vec3(1, 3, 40);
  GameObject* step = world.CreateObject("step");
  step->transform()->SetPosition(Vec3(-8, 0.1f, 6));
  step->AddComponent<BoxCollider>()->size = Vec3(4, 0.2f, 4);
  GameObject* keeper = world.CreateObject("keeper");
  keeper->transform()->SetPosition(Vec3(-8, 0.1f, 0));
  auto* cc = keeper->AddComponent<CharacterController>();
  cc->center = Vec3(0, 1, 0);
  PhysicsWorld& physics = world.Service<PhysicsWorld>();
  const float dt = 1.0f / 60.0f;
  float t = 0.0f, fall = 0.0f;
  // Walks a 5 m circle whose east side runs into the wall and whose north side crosses the step.
  auto frame = [&](bool timed) {
    t += dt;
    crowd.Move(dt);
    physics.PhysicsStep(dt);
    fall = cc->isGrounded() ? -2.0f : fall - 9.81f * dt;
    const Vec3 walk(4.0f * std::cos(0.8f * t), fall, 4.0f * std::sin(0.8f * t));
    const auto t0 = Clock::now();
    cc->Move(walk * dt);
    const auto t1 = Clock::now();
    return timed ? std::chrono::duration<double>(t1 - t0).count() : 0.0;
  };
  for (int i = 0; i < 120; ++i) frame(false);
  double grounded = 0, frames = 0;
  for (auto _ : state) {
    state.SetIterationTime(frame(true));
    grounded += cc->isGrounded();
    frames += 1;
  }
  state.counters["colliders"] = static_cast<double>(state.range(0));
  state.counters["grounded"] = grounded / frames;
}
BENCHMARK(BM_CharacterMove)
    ->Arg(0)
    ->Arg(1600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
