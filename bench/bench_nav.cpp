// Navigation costs on a field the size of the gameplay scene (200 x 200 m, 40 box obstacles):
// mesh build time per partition, cache load time, and the crowd's per-frame cost at 50, 200
// and 800 walking agents, over the whole field and at a constant density (the smaller crowds
// in the middle of the field, where paths are shorter and obstacles fewer). Manual timing (the
// packaged benchmark library is a debug build).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Navigation/NavMeshBuilder.h"
#include "Engine/Navigation/NavMesh_Agent.h"
#include "Engine/Navigation/NavMesh_Obstacle.h"
#include "Engine/Navigation/NavMesh_Settings.h"
#include "Engine/Navigation/NavMesh_Surface.h"
#include "Engine/Navigation/NavigationSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Field {
  std::vector<NavMeshBox> ground, obstacles;
};

// The same field every run: 40 boxes of 2-8 m scattered over the ground.
Field MakeField() {
  Field f;
  f.ground.push_back({Mat4(1.0f), Vec3(0, -0.5f, 0), Vec3(200, 1, 200)});
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> pos(-90, 90), size(2, 8), turn(0, 90);
  for (int i = 0; i < 40; ++i) {
    Mat4 m = glm::translate(Mat4(1.0f), Vec3(pos(rng), 0, pos(rng)));
    m = glm::rotate(m, turn(rng) * Math::Deg2Rad, Vec3(0, 1, 0));
    f.obstacles.push_back({m, Vec3(0, 1, 0), Vec3(size(rng), 2, size(rng))});
  }
  return f;
}

void BenchBuild(const Field& field) {
  const struct {
    const char* name;
    NavMeshPartition partition;
  } kinds[] = {{"watershed", NavMeshPartition::Watershed},
               {"monotone", NavMeshPartition::Monotone},
               {"layers", NavMeshPartition::Layers}};
  for (const auto& k : kinds) {
    NavMeshBuildSettings s;
    s.partition = k.partition;
    std::vector<double> times;
    size_t bytes = 0;
    for (int i = 0; i < 5; ++i) {
      std::vector<unsigned char> data;
      std::string error;
      const auto t0 = Clock::now();
      if (!NavMeshBuilder::Build(s, field.ground, field.obstacles, data, error)) {
        std::printf("build failed: %s\n", error.c_str());
        return;
      }
      times.push_back(Ms(t0, Clock::now()));
      bytes = data.size();
    }
    std::printf("mesh build, 200x200 m, 40 obstacles, 0.3 m cells, %-9s: %7.1f ms median of 5 (%zu KB)\n", k.name,
                Median(times), bytes / 1024);
  }
}

// A world holding the field as scene components.
void PopulateWorld(World& world, const Field& field) {
  auto* g = world.CreateObject("Ground")->AddComponent<NavMesh_Surface>();
  g->size = field.ground[0].size;
  g->centre = field.ground[0].centre;
  for (const NavMeshBox& b : field.obstacles) {
    GameObject* o = world.CreateObject("Rock");
    o->transform()->SetPosition(Vec3(b.localToWorld[3]));
    o->transform()->SetRotation(glm::quat_cast(b.localToWorld));
    auto* ob = o->AddComponent<NavMesh_Obstacle>();
    ob->size = b.size;
    ob->centre = b.centre;
  }
  world.CreateObject("Navigation")->AddComponent<NavMesh_Settings>();
}

void BenchCacheLoad(const Field& field) {
  const std::string dir = "/tmp";
  std::vector<double> times;
  for (int i = 0; i < 5; ++i) {
    World world;
    world.SetSceneLoader([&](World& w, const std::string&) { PopulateWorld(w, field); });
    auto& nav = world.Service<NavigationSystem>();
    nav.SetCacheDirectory(dir);
    world.LoadSceneNow("BenchField");
    nav.Build();
    if (i > 0 && nav.meshSource() == NavigationSystem::MeshSource::Cache) times.push_back(nav.lastBuildMilliseconds());
  }
  std::remove((dir + "/BenchField.navmesh.bin").c_str());
  if (!times.empty()) std::printf("mesh load from the scene cache: %7.2f ms median\n", Median(times));
}

// `spread` is the radius the walkers start and roam in: the whole field, or one that grows with
// the count so that the density, and with it each agent's share of avoidance work, stays put.
void BenchCrowd(const Field& field, int count, float spread) {
  World world;
  PopulateWorld(world, field);
  auto& nav = world.Service<NavigationSystem>();
  if (!nav.Build()) return;
  world.Seed(99);
  std::vector<NavMesh_Agent*> agents;
  for (int i = 0; i < count; ++i) {
    Vec3 p;
    nav.RandomPointInRadius(Vec3(0, 0, 0), spread, p);
    GameObject* o = world.CreateObject("Walker");
    o->transform()->SetPosition(p);
    auto* a = o->AddComponent<NavMesh_Agent>();
    a->speed = 3.5f;
    agents.push_back(a);
  }
  auto retarget = [&](NavMesh_Agent* a) {
    Vec3 goal;
    if (nav.RandomPointInRadius(Vec3(0, 0, 0), spread, goal)) a->SetDestination(goal);
  };
  for (NavMesh_Agent* a : agents) retarget(a);
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 120; ++i) world.Step(dt);  // warm-up: paths planned, crowd spread out

  std::vector<double> frames;
  frames.reserve(600);
  for (int i = 0; i < 600; ++i) {
    // Arrived walkers pick a new goal outside the timed part, so the crowd keeps moving.
    for (NavMesh_Agent* a : agents)
      if (!a->pathPending() && glm::length(a->velocity()) < 0.05f) retarget(a);
    const auto t0 = Clock::now();
    world.Step(dt);
    frames.push_back(Ms(t0, Clock::now()));
  }
  const double median = Median(frames);
  double mean = 0;
  for (double f : frames) mean += f;
  mean /= static_cast<double>(frames.size());
  std::printf(
      "crowd frame, %4d agents within %4.1f m: median %6.3f ms, mean %6.3f ms, %5.2f us per agent (median)\n",
      count, spread, median, mean, median * 1000.0 / count);
}

}  // namespace

int main() {
  Log::SetQuiet(true);
  const Field field = MakeField();
  BenchBuild(field);
  BenchCacheLoad(field);
  for (int n : {50, 200, 800}) BenchCrowd(field, n, 95.0f);
  for (int n : {50, 200, 800}) BenchCrowd(field, n, 95.0f * std::sqrt(static_cast<float>(n) / 800.0f));
  return 0;
}
