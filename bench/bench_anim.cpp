// Animator cost: a frame of 100 walking bipeds on the keeper's plain set against an empty
// frame of the same world, both timed in this run. Prints the cost per animated character.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "App/Window.h"
#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/Model.h"
#include "Engine/Render/ModelRenderer.h"

namespace {

// Both the number of bipeds built per scene and the divisor that turns the frame difference into a
// cost per character, so changing it keeps the printed figure per character.
constexpr int kCharacters = 100;

// Builds one rig of 20 named objects under a fresh model object, without mesh or animator, so that
// still and animated scenes can share the same hierarchy. The plan is static because it is the
// same for every biped.
GameObject* Biped(World& world, int index) {
  static const std::vector<std::pair<const char*, const char*>> plan = {{"Root", ""},
                                                                        {"Hips", "Root"},
                                                                        {"Spine", "Hips"},
                                                                        {"Chest", "Spine"},
                                                                        {"Neck", "Chest"},
                                                                        {"Head", "Neck"},
                                                                        {"Arm_L", "Chest"},
                                                                        {"Forearm_L", "Arm_L"},
                                                                        {"Hand_L", "Forearm_L"},
                                                                        {"Arm_R", "Chest"},
                                                                        {"Forearm_R", "Arm_R"},
                                                                        {"Hand_R", "Forearm_R"},
                                                                        {"Tool_Mount", "Hand_R"},
                                                                        {"Backpack_Mount", "Chest"},
                                                                        {"Leg_L", "Hips"},
                                                                        {"Shin_L", "Leg_L"},
                                                                        {"Foot_L", "Shin_L"},
                                                                        {"Leg_R", "Hips"},
                                                                        {"Shin_R", "Leg_R"},
                                                                        {"Foot_R", "Shin_R"}};
  GameObject* model = world.CreateObject("Keeper" + std::to_string(index));
  std::map<std::string, Transform*> made;
  // A parent must stand before its children in the plan: made.at throws for a name not yet
  // created. An empty parent name hangs the bone on the model itself, as for Root.
  for (const auto& [name, parent] : plan)
    made[name] = world.CreateObject(name, *parent ? made.at(parent) : model->transform())->transform();
  return model;
}

// A world of bipeds whose only switch is whether they get animators. The still variant loads the
// controller and creates the same objects too, so subtracting its frame time leaves the animators'
// share.
struct Scene {
  World world;
  std::vector<Animator*> animators;
  explicit Scene(bool animate) {
    auto& db = world.Service<AssetDatabase>();
    db.SetRoot(std::string(WK_SOURCE_DIR) + "/Content");
    auto* set = db.Load<AnimatorController>("Controllers/Keeper_Base.controller.json");
    for (int i = 0; i < kCharacters; ++i) {
      GameObject* m = Biped(world, i);
      if (!animate) continue;
      auto* a = m->AddComponent<Animator>();
      a->SetController(set);
      // The values spread evenly: character 0 gets 0.2, character 50 gets 0.6 and character 99
      // gets 0.992, so 1.0 is never reached.
      a->SetFloat("Blend", 0.2f + 0.8f * static_cast<float>(i) / kCharacters);  // idle to run, all blending
      animators.push_back(a);
    }
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);  // warm-up: binding, first poses
  }
};

// Mean microseconds per World::Step over `frames`, best of a few rounds.
double TimeFrames(Scene& s, int frames) {
  double best = 1e30;
  // Each round averages over its own frames and the lowest average wins, which drops rounds slowed
  // by other work on the machine. With 2000 frames, a round of 30000 us counts as 15 us per frame.
  for (int round = 0; round < 5; ++round) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) s.world.Step(1.0f / 60);
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::micro>(t1 - t0).count() / frames);
  }
  return best;
}

// The scene is built and warmed up before the state loop, so only the steps are timed.
void BM_EmptyFrame(benchmark::State& state) {
  Scene s(false);
  for (auto _ : state) s.world.Step(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame);

void BM_Frame100Animated(benchmark::State& state) {
  Scene s(true);
  for (auto _ : state) s.world.Step(1.0f / 60);
  state.counters["characters"] = kCharacters;
}
BENCHMARK(BM_Frame100Animated);

}  // namespace

// With --strip DIR: renders frames of the keeper walking, the keeper chopping and a deer
// running into DIR/<name>_<n>.png, to look at the motions.
int Strip(const std::string& dir) {
  constexpr int kStripFrames = 6;
  struct Shot {
    const char* name;
    const char* model;
    const char* controller;
    const char* param;
    float value;
  };
  // Each row pairs a model and controller with the one float parameter that selects its motion.
  const Shot shots[] = {{"keeper_walk", "Keeper", "Keeper_Base", "Blend", 0.5f},
                        {"keeper_chop", "Keeper", "Keeper_Prop", "Blend", 0.0f},
                        {"deer_run", "Deer", "Animal_Wild", "Walkable", 5.0f}};
  for (const Shot& shot : shots) {
    // A fresh world per shot keeps the previous actor out of the picture.
    World world;
    auto& db = world.Service<AssetDatabase>();
    db.SetRoot(std::string(WK_SOURCE_DIR) + "/Content");
    GameObject* cam = world.CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition(Vec3(3.2f, 1.8f, 2.2f));
    cam->transform()->LookAt(Vec3(0, 0.8f, 0));
    cam->AddComponent<Camera>();
    GameObject* sun = world.CreateObject("Sun");
    sun->transform()->SetEulerAngles(Vec3(50, -30, 0));
    sun->AddComponent<Light>();
    // The actor stays unbuilt until its model and controller are assigned; FinishBuild must come
    // after both.
    GameObject* actor = world.CreateUnbuilt(shot.model);
    actor->AddComponent<ModelRenderer>()->model =
        db.Load<Model>(std::string("Models/") + shot.model + ".model.json");
    auto* animator = actor->AddComponent<Animator>();
    animator->controller =
        db.Load<AnimatorController>(std::string("Controllers/") + shot.controller + ".controller.json");
    world.FinishBuild(actor);
    world.Step(1.0f / 60);
    animator->SetFloat(shot.param, shot.value);
    // Only the deer shot matches. Its float is written before the trigger is set, so both are in
    // place for the next step.
    if (std::string(shot.param) == "Walkable") animator->SetTrigger("Shift");
    // Half a second of simulated time passes before the first picture.
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);
    for (int f = 0; f < kStripFrames; ++f) {
      const std::string path = dir + "/" + shot.name + "_" + std::to_string(f) + ".png";
      // The first failed write ends the whole run with exit code 1; pictures already written stay.
      if (!RenderToPng(world, 360, 360, path)) {
        std::fprintf(stderr, "bench_anim: cannot write %s\n", path.c_str());
        return 1;
      }
      // Six pictures thus span 0.5 s of motion.
      for (int i = 0; i < 6; ++i) world.Step(1.0f / 60);  // 0.1 s between frames
    }
    std::printf("%s: %d frames, 0.1 s apart, in %s/%s_0.png to _%d.png\n", shot.name, kStripFrames,
                dir.c_str(), shot.name, kStripFrames - 1);
  }
  return 0;
}

int main(int argc, char** argv) {
  Log::SetQuiet(true);
  // Strip mode needs exactly these two arguments and skips all timing.
  if (argc == 3 && std::string(argv[1]) == "--strip") return Strip(argv[2]);
  {
    // Both scenes exist before either is timed, and the enclosing block destroys them before the
    // registered benchmarks build their own.
    Scene empty(false), animated(true);
    const double e = TimeFrames(empty, 2000);
    const double a = TimeFrames(animated, 2000);
    std::printf("empty frame (100 unanimated bipeds): %.2f us\n", e);
    std::printf("frame with %d animated bipeds:        %.2f us\n", kCharacters, a);
    // For example, 50 us empty and 250 us animated give 2 us per character.
    std::printf("animator update per character:        %.3f us\n", (a - e) / kCharacters);
  }
  // This comes after the comparison above, which therefore runs whatever benchmark flags are
  // passed.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
