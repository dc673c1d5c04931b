// The wild area at full population (14 animals of each species roaming, fleeing and attacking)
// while the autoplay bot hunts: frame median and 99th percentile, heap allocations per frame,
// and what keeping the animals' body colliders on their animated bodies costs per animal per
// frame (measured twice: the components' own time, and the frame with them switched off).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "App/Session.h"
#include "Engine/Core/Log.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "GamePlay/Animal/Animal_Production_Manager.h"
#include "GamePlay/Animal/Skin_Collider_Update.h"
#include "bench/support/AllocationCounter.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
  double median = 0, p99 = 0, allocs = 0;
  int allocatingFrames = 0;
};

Figures Sorted(std::vector<double>& us, long news, int allocatingFrames) {
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[us.size() * 99 / 100],
          static_cast<double>(news) / static_cast<double>(us.size()), allocatingFrames};
}

void Step(Session& s) {
  Input::BeginFrame();
  s.StepFrame(1.0f / 60.0f);
}

}  // namespace

int main() {
  Log::SetQuiet(true);
  const std::string save = "/tmp/wk_bench_hunt.db";
  std::remove(save.c_str());
  std::remove((save + "-wal").c_str());
  Session session(HeadlessGamePlay(save, true, 11));
  if (session.Start() != 0) return 1;
  World& world = session.world();
  // 65 s fill the ceiling of 14 per species; by 150 s the bot carries what it may (and has gone
  // back to gathering), every pool holds what it will ever need and the population is full.
  for (int i = 0; i < 60 * 150; ++i) Step(session);

  std::vector<Animal_Production_Manager*> producers;
  std::vector<Skin_Collider_Update*> skins;
  for (GameObject* obj : world.objects()) {
    if (obj->isTemplate()) continue;
    if (auto* pm = obj->GetComponent<Animal_Production_Manager>()) producers.push_back(pm);
  }
  int animals = 0;
  for (auto* pm : producers) {
    animals += pm->AnimalCount();
    for (GameObject* a : pm->_AnimalsList)
      if (auto* s = a->GetComponent<Skin_Collider_Update>()) skins.push_back(s);
  }

  const int frames = 60 * 40;
  std::vector<double> us;
  us.reserve(frames);
  std::vector<double> skinUs;
  skinUs.reserve(frames);
  long news = BenchAllocations();
  int rebuildsBefore = 0;
  for (auto* s : skins) rebuildsBefore += s->_Rebuilds;
  int allocating = 0;
  for (int i = 0; i < frames; ++i) {
    const long before = BenchAllocations();
    const auto t0 = Clock::now();
    Step(session);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    allocating += BenchAllocations() != before;
  }
  const Figures on = Sorted(us, BenchAllocations() - news, allocating);
  int rebuilds = -rebuildsBefore;
  for (auto* s : skins) rebuilds += s->_Rebuilds;
  const PhysicsWorld::Stats stats = world.Service<PhysicsWorld>().stats();
  const size_t objects = world.objects().size();

  // The components' own time: one more pass of every animal's body follow per frame.
  for (int i = 0; i < frames; ++i) {
    Step(session);
    const auto t0 = Clock::now();
    for (auto* s : skins)
      if (s->isActiveAndEnabled()) s->Update();
    skinUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  std::sort(skinUs.begin(), skinUs.end());

  // The frame without them (the boxes stay where they are).
  for (auto* s : skins) s->SetEnabled(false);
  us.clear();
  news = BenchAllocations();
  allocating = 0;
  for (int i = 0; i < frames; ++i) {
    const long before = BenchAllocations();
    const auto t0 = Clock::now();
    Step(session);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    allocating += BenchAllocations() != before;
  }
  const Figures off = Sorted(us, BenchAllocations() - news, allocating);

  const double n = std::max<size_t>(skins.size(), 1);
  std::printf("wild area at full population, bot hunting, %d frames per row\n", frames);
  std::printf("animals %d, objects %zu, colliders %d, broadphase pairs %d, touching %d\n", animals, objects,
              stats.colliders, stats.broadphasePairs, stats.touchingPairs);
  std::printf("%-34s %10s %10s %13s %18s\n", "", "median us", "p99 us", "allocs/frame", "frames allocating");
  std::printf("%-34s %10.1f %10.1f %13.3f %18d\n", "frame, body colliders following", on.median, on.p99,
              on.allocs, on.allocatingFrames);
  std::printf("%-34s %10.1f %10.1f %13.3f %18d\n", "frame, body colliders still", off.median, off.p99,
              off.allocs, off.allocatingFrames);
  std::printf("body follow, own time per animal per frame: %.3f us (median of %zu animals' pass)\n",
              skinUs[skinUs.size() / 2] / n, skins.size());
  std::printf("body follow, frame difference per animal: %.3f us\n", (on.median - off.median) / n);
  std::printf("box moves per animal per second: %.2f (tolerance 5 cm)\n",
              static_cast<double>(rebuilds) / n / (frames / 60.0));
  return 0;
}
