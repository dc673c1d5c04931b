// Render benchmark: frames per second of the showcase scene at 540 x 960 offscreen, beside a
// clear-only frame in the same run, with the draw calls per frame; and the same scene with a
// crowd of extra models to show that batching keeps the call count flat. Then the UI of the
// gameplay scene: the per-frame input pass with no finger down and with one finger dragging,
// and the canvas drawing pass.
//
//   bench_render                          run the benchmarks
//   bench_render --screenshot FILE        write the showcase as a PNG and exit
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "App/Window.h"
#include "Engine/Core/Log.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Platform/GameWindow.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Render/ModelRenderer.h"
#include "Engine/Render/RenderTarget.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/UI/CanvasPass.h"
#include "Engine/UI/UISystem.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

struct Stage {
  GameWindow window;
  std::unique_ptr<World> world;
  RenderTarget target;
  bool ok = false;

  Stage() {
    if (!window.Open("bench_render", kWidth, kHeight, true)) return;
    world = std::make_unique<World>();
    auto& db = world->Service<AssetDatabase>();
    db.SetRoot(std::string(WK_SOURCE_DIR) + "/Content");
    db.LoadScene(*world, "Showcase");
    world->Step(1.0f / 60);
    ok = target.Create(kWidth, kHeight);
  }

  // Copies of every model in the scene, spread over a wider lawn behind it.
  int AddCrowd(int copiesPerModel) {
    std::vector<GameObject*> originals;
    for (GameObject* o : world->objects())
      if (o->GetComponent<ModelRenderer>()) originals.push_back(o);
    int added = 0;
    for (int c = 0; c < copiesPerModel; ++c)
      for (size_t i = 0; i < originals.size(); ++i) {
        GameObject* copy = Instantiate(originals[i]);
        copy->transform()->SetPosition(Vec3(-12.0f + static_cast<float>(i % 8) * 3.2f, 0,
                                            18.0f + static_cast<float>(c * 3 + static_cast<int>(i / 8)) * 4.0f));
        ++added;
      }
    world->Step(1.0f / 60);
    return added;
  }
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

void Frame(benchmark::State& state, bool clearOnly) {
  Stage& s = TheStage();
  if (!s.ok) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  Renderer& r = s.world->Service<Renderer>();
  s.target.Bind();
  for (auto _ : state) {
    if (clearOnly)
      r.RenderClearOnly(kWidth, kHeight);
    else
      r.Render(*s.world, kWidth, kHeight);
    glFinish();  // the frame counts only once the rasteriser is done with it
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = r.stats().drawCalls;
  state.counters["instances"] = r.stats().instances;
}

void BM_ClearOnly(benchmark::State& state) { Frame(state, true); }
void BM_Showcase(benchmark::State& state) { Frame(state, false); }
void BM_ShowcaseWithCrowd(benchmark::State& state) {
  static int added = TheStage().ok ? TheStage().AddCrowd(8) : 0;
  state.counters["extra_models"] = added;
  Frame(state, false);
}

BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Showcase)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ShowcaseWithCrowd)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The gameplay scene's HUD, loaded after the showcase stage (so it is the current World).
struct UiStage {
  std::unique_ptr<SettingsStore> store;
  std::unique_ptr<World> world;
  UiStage() {
    TheStage();  // the GL stage first: the World made last is the current one
    const std::string save = "/tmp/wk_bench_render_ui.db";
    std::remove(save.c_str());
    std::remove((save + "-wal").c_str());
    store = std::make_unique<SettingsStore>(save);
    SettingsStore::SetCurrent(store.get());
    world = std::make_unique<World>();
    auto& db = world->Service<AssetDatabase>();
    db.SetRoot(std::string(WK_SOURCE_DIR) + "/Content");
    world->Service<PhysicsWorld>().LoadLayers(db);
    Input::SetScreenSize(kWidth, kHeight);
    db.LoadScene(*world, "GamePlay");
    for (int f = 0; f < 10; ++f) {
      Input::BeginFrame();
      world->Step(1.0f / 60);
    }
  }
};

UiStage& TheUiStage() {
  static UiStage stage;
  return stage;
}

void BM_UIInputNoTouch(benchmark::State& state) {
  UISystem& ui = TheUiStage().world->Service<UISystem>();
  for (auto _ : state) {
    Input::BeginFrame();
    ui.ProcessInput();
  }
  state.counters["canvases"] = static_cast<double>(ui.canvases().size());
}

void BM_UIInputDrag(benchmark::State& state) {
  UISystem& ui = TheUiStage().world->Service<UISystem>();
  const Vec2 start(kWidth * 0.5f, kHeight * 0.3f);
  Input::BeginFrame();
  Input::FeedTouch(1, 0, start);
  ui.ProcessInput();
  float t = 0;
  for (auto _ : state) {
    Input::BeginFrame();
    t += 0.05f;
    Input::FeedTouch(1, 1, start + Vec2(std::cos(t), std::sin(t)) * 60.0f);
    ui.ProcessInput();
  }
  Input::BeginFrame();
  Input::FeedTouch(1, 3, start);
  ui.ProcessInput();
}

void BM_UIDraw(benchmark::State& state) {
  Stage& s = TheStage();
  if (!s.ok) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  TheUiStage();
  s.target.Bind();
  for (auto _ : state) {
    CanvasPass::Instance().DrawScreen(kWidth, kHeight);
    glFinish();
  }
  state.counters["draw_calls"] = CanvasPass::Instance().lastDrawCalls();
}

BENCHMARK(BM_UIInputNoTouch)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_UIInputDrag)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_UIDraw)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  Log::SetQuiet(true);
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0) {
      World world;
      auto& db = world.Service<AssetDatabase>();
      db.SetRoot(std::string(WK_SOURCE_DIR) + "/Content");
      db.LoadScene(world, "Showcase");
      for (int f = 0; f < 30; ++f) world.Step(1.0f / 60);  // let the effects get going
      const bool ok = RenderToPng(world, kWidth, kHeight, argv[i + 1]);
      std::printf("%s %s\n", ok ? "wrote" : "failed to write", argv[i + 1]);
      return ok ? 0 : 1;
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
