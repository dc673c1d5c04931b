// Cost of the tween update pass with 5000 running tweens of mixed kinds, per tween and per
// frame, and proof that a running frame allocates nothing (every operator new is counted).
// Debian's Google Benchmark is a debug build, so the measured sections time themselves.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Tween/Tween.h"
#include "bench/support/AllocationCounter.h"

namespace {

constexpr int kTweens = 5000;
constexpr float kFrame = 1.0f / 60.0f;

const char* const kKindNames[12] = {"move",        "local move",     "local move Y", "local jump",
                                    "rotate",      "local rotate",   "look-at Y",    "scale",
                                    "shake scale", "shake rotation", "float",        "vec2 getter/setter"};

// A scene of 5000 objects, each with one endless tween; the kinds cycle through every kind
// (or all are of one kind).
struct Scene {
  World world;
  std::vector<Transform*> transforms;
  std::vector<float> values;
  std::vector<Vec2> anchors;
  std::vector<TweenHandle> handles;

  int onlyKind;

  explicit Scene(int kind = -1) : onlyKind(kind) {
    Log::SetQuiet(true);
    Tween::SetCapacity(kTweens, 100);
    values.assign(kTweens, 0.0f);
    anchors.assign(kTweens, Vec2(0.0f));
    handles.resize(kTweens);
    GameObject* root = world.CreateObject("root");
    for (int i = 0; i < kTweens; ++i) {
      Transform* t = world.CreateObject("obj", root->transform())->transform();
      t->SetLocalPosition(Vec3(static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100)));
      transforms.push_back(t);
      Start(i);
    }
  }

  void Start(int i) {
    Transform* t = transforms[static_cast<size_t>(i)];
    const float d = 0.5f + 0.01f * static_cast<float>(i % 50);
    float* v = &values[static_cast<size_t>(i)];
    Vec2* a = &anchors[static_cast<size_t>(i)];
    TweenHandle h;
    const int kind = onlyKind >= 0 ? onlyKind : i % 12;
    switch (kind) {
      case 0:
        h = Tween::DOMove(t, t->position() + Vec3(0, 2, 0), d);
        break;
      case 1:
        h = Tween::DOLocalMove(t, Vec3(1, 2, 3), d);
        break;
      case 2:
        h = Tween::DOLocalMoveY(t, 2.0f, d).SetEase(Ease::OutBounce);
        break;
      case 3:
        h = Tween::DOLocalJump(t, Vec3(0.0f), 2.0f, 1, d);
        break;
      case 4:
        h = Tween::DORotate(t, Vec3(0, 170, 0), d).SetEase(Ease::InOutQuad);
        break;
      case 5:
        h = Tween::DOLocalRotate(t, Vec3(-10, 0, 0), d);
        break;
      case 6:
        h = Tween::DOLookAt(t, Vec3(50, 0, 50), d, AxisConstraint::Y);
        break;
      case 7:
        h = Tween::DOScale(t, 1.5f, d).SetEase(Ease::OutBack);
        break;
      case 8:
        h = Tween::DOShakeScale(t, d, Vec3(0, 0.25f, 0), 40, 90.0f);
        break;
      case 9:
        h = Tween::DOShakeRotation(t, d, Vec3(2.5f, 0, 1.25f), 12, 12.0f);
        break;
      case 10:
        h = Tween::Float(0.0f, 1.0f, d, [v](float x) { *v = x; }).SetEase(Ease::InOutQuad);
        break;
      default:
        h = Tween::To(
                t, [a] { return *a; }, [a](Vec2 x) { *a = x; }, Vec2(100, 50), d)
                .SetEase(Ease::InBack);
        break;
    }
    h.SetLoops(-1, kind >= 8 ? LoopType::Restart : LoopType::Yoyo);
    handles[static_cast<size_t>(i)] = h;
  }
};

Scene& TheScene() {
  static std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  return *scene;
}

using Clock = std::chrono::steady_clock;

// The tween pass alone (TweenSystem::AfterUpdate), as the frame loop calls it.
void BM_TweenPass5000(benchmark::State& state) {
  Scene& s = TheScene();
  TweenSystem& sys = Tween::System();
  for (int i = 0; i < 60; ++i) s.world.Step(kFrame);  // warm up
  long news = 0;
  double seconds = 0.0;
  int64_t frames = 0;
  for (auto _ : state) {
    const long before = BenchAllocations();
    const auto t0 = Clock::now();
    sys.AfterUpdate(kFrame);
    sys.EndOfFrame();
    const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
    news += BenchAllocations() - before;
    state.SetIterationTime(dt);
    seconds += dt;
    ++frames;
  }
  state.counters["tweens"] = static_cast<double>(Tween::ActiveCount());
  state.counters["ns_per_tween"] = seconds * 1e9 / static_cast<double>(frames * kTweens);
  state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(news) / static_cast<double>(frames);
}
BENCHMARK(BM_TweenPass5000)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The same pass with 5000 tweens of a single kind, to see what each kind costs.
void BM_TweenPassOneKind(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  Scene s(kind);
  TweenSystem& sys = Tween::System();
  for (int i = 0; i < 60; ++i) s.world.Step(kFrame);
  double seconds = 0.0;
  int64_t frames = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    sys.AfterUpdate(kFrame);
    const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(dt);
    seconds += dt;
    ++frames;
  }
  state.SetLabel(kKindNames[kind]);
  state.counters["ns_per_tween"] = seconds * 1e9 / static_cast<double>(frames * kTweens);
}
BENCHMARK(BM_TweenPassOneKind)
    ->DenseRange(0, 11)
    ->UseManualTime()
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

// A whole World frame with nothing but the 5000 tweens: the pass plus the engine's frame work.
void BM_WorldFrame5000Tweens(benchmark::State& state) {
  Scene& s = TheScene();
  long news = 0;
  double seconds = 0.0;
  int64_t frames = 0;
  for (auto _ : state) {
    const long before = BenchAllocations();
    const auto t0 = Clock::now();
    s.world.Step(kFrame);
    const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
    news += BenchAllocations() - before;
    state.SetIterationTime(dt);
    seconds += dt;
    ++frames;
  }
  state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(news) / static_cast<double>(frames);
}
BENCHMARK(BM_WorldFrame5000Tweens)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

// Stopping the tweens of one object and starting a new one, as gameplay does on every hit,
// while 5000 others run.
void BM_PauseAndRestartAmong5000(benchmark::State& state) {
  Scene& s = TheScene();
  long news = 0;
  double seconds = 0.0;
  int64_t ops = 0;
  int i = 0;
  for (auto _ : state) {
    const long before = BenchAllocations();
    const auto t0 = Clock::now();
    for (int k = 0; k < 100; ++k, i = (i + 1) % kTweens) {
      Tween::Pause(s.transforms[static_cast<size_t>(i)]);
      s.handles[static_cast<size_t>(i)].Kill();  // the one tween without a target
      s.Start(i);
    }
    const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
    s.world.Step(kFrame);  // recycles the paused slots
    news += BenchAllocations() - before;
    state.SetIterationTime(dt);
    seconds += dt;
    ops += 100;
  }
  state.counters["ns_per_pause_and_start"] = seconds * 1e9 / static_cast<double>(ops);
  state.counters["allocs_per_frame"] = static_cast<double>(news) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PauseAndRestartAmong5000)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
