// Load time of the gameplay scene, split into its parts, headless and in an offscreen window.
// Each run is a fresh child process (fonts and other process-wide caches start cold); the table
// shows the median of the runs in milliseconds:
//
//   parse    reading and parsing every JSON file the scene reaches (measured apart, before the
//            load, which then finds the files in the page cache as usual)
//   load     LoadSceneNow("GamePlay"): objects built, components created and enabled
//   frame    the first frame (first-frame calls; the navigation mesh comes from its cache)
//   nav      of which the navigation mesh build or cache read
//   draw     the first frame drawn, texture uploads included (window only); the Loading scene
//            has had the driver compile its shaders and the pictures painted meanwhile
//   draw2    the second frame drawn, for scale
//   icons, glyphs, sounds
//            of load + frame + draw: painting sprite icons, baking glyph atlases, synthesising
//            sounds (with how many of each)
//   ready    load + frame + draw
//   bar      the longest loading-bar frame after its first, preparation included (window only):
//            how long the bar may stand still while the first gameplay frame is got ready
//
//   bench_load [--runs N] [--json]
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Input.h"
#include "Engine/Navigation/NavigationSystem.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Platform/GameWindow.h"
#include "Engine/Platform/PrepareStats.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Render/RenderTarget.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Storage/SettingsStore.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kLoadingFrames = 50;  // the bar fills in 60
const char* const kColumns[] = {"parse",  "load", "frame", "nav",   "icons", "glyphs",
                                "sounds", "draw", "draw2", "ready", "bar"};
const char* const kCounts[] = {"n_icons", "n_glyphs", "n_sounds"};

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

std::string Root() {
  return std::string(WK_SOURCE_DIR) + "/Content";
}

// Every string of `doc` naming a content file, collected with the files those name in turn.
void Reach(const Json& doc, std::set<std::string>& files) {
  if (doc.is_string()) {
    const std::string& s = doc.get_ref<const std::string&>();
    if (s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0 && !files.count(s) &&
        std::filesystem::exists(Root() + "/" + s)) {
      files.insert(s);
      Reach(ParseJsonWithComments(AssetDatabase::ReadFile(Root() + "/" + s)), files);
    }
  } else if (doc.is_structured()) {
    for (const Json& v : doc) Reach(v, files);
  }
}

double ParseAll() {
  std::set<std::string> files = {"Scenes/GamePlay.scene.json", "Layers.json"};
  for (const std::string& f : std::set<std::string>(files))
    Reach(ParseJsonWithComments(AssetDatabase::ReadFile(Root() + "/" + f)), files);
  const auto t0 = Clock::now();
  size_t members = 0;
  for (const std::string& f : files)
    members += ParseJsonWithComments(AssetDatabase::ReadFile(Root() + "/" + f)).size();
  const auto t1 = Clock::now();
  return members ? Ms(t0, t1) : 0.0;
}

// One measured load in this process; prints "name=ms" pairs on one line. As in the game, the
// Loading scene runs first (in a window it is drawn, and it gets the GL pipeline and the
// pictures ready), then "GamePlay" is loaded, stepped once and, in a window, drawn once.
int Child(bool window) {
  Log::SetQuiet(true);
  std::map<std::string, double> f;
  f["parse"] = ParseAll();

  GameWindow win;
  RenderTarget target;
  if (window && (!win.Open("bench_load", kWidth, kHeight, true) || !target.Create(kWidth, kHeight))) {
    std::fprintf(stderr, "bench_load: no offscreen GL context\n");
    return 1;
  }
  const std::string save = "/tmp/wk_bench_load_" + std::to_string(getpid()) + ".db";
  {
    SettingsStore store(save);
    SettingsStore::SetCurrent(&store);
    World world;
    world.Seed(1);
    auto& db = world.Service<AssetDatabase>();
    db.SetRoot(Root());
    world.SetSceneLoader(
        [](World& w, const std::string& name) { w.Service<AssetDatabase>().LoadScene(w, name); });
    world.Service<PhysicsWorld>().LoadLayers(db);
    Input::SetScreenSize(kWidth, kHeight);
    Renderer* renderer = nullptr;
    if (window) {
      world.Service<AudioSystem>().OpenMixer();
      renderer = &world.Service<Renderer>();
      target.Bind();
    }
    world.LoadSceneNow("Loading");
    // Most of the loading bar's second, as the game runs it: in a window each frame is drawn,
    // and the loading scene prepares what the gameplay scene's first frame needs meanwhile.
    double worst = 0;
    for (int i = 0; i < kLoadingFrames; ++i) {
      const auto a = Clock::now();
      Input::BeginFrame();
      world.Step(1.0f / 60.0f);
      if (renderer) {
        renderer->Render(world, kWidth, kHeight);
        glFinish();  // as the window's buffer swap each frame: no frame's work left queued
      }
      if (i > 0) worst = std::max(worst, Ms(a, Clock::now()));
    }
    f["bar"] = worst;

    const PrepareCount icons = PrepareStats::icons, glyphs = PrepareStats::glyphs,
                       sounds = PrepareStats::sounds;
    const auto t0 = Clock::now();
    world.LoadSceneNow("GamePlay");
    const auto t1 = Clock::now();
    Input::BeginFrame();
    world.Step(1.0f / 60.0f);
    const auto t2 = Clock::now();
    f["load"] = Ms(t0, t1);
    f["frame"] = Ms(t1, t2);
    if (renderer) {
      renderer->Render(world, kWidth, kHeight);
      glFinish();  // the frame counts once the rasteriser is done with it
      const auto t3 = Clock::now();

      f["draw"] = Ms(t2, t3);
      f["ready"] = Ms(t0, t3);
      renderer->Render(world, kWidth, kHeight);
      glFinish();
      f["draw2"] = Ms(t3, Clock::now());
    } else {
      f["ready"] = Ms(t0, t2);
    }
    const NavigationSystem* nav = world.FindService<NavigationSystem>();
    f["nav"] = nav ? nav->lastBuildMilliseconds() : 0.0;
    f["icons"] = PrepareStats::icons.milliseconds - icons.milliseconds;
    f["glyphs"] = PrepareStats::glyphs.milliseconds - glyphs.milliseconds;
    f["sounds"] = PrepareStats::sounds.milliseconds - sounds.milliseconds;
    f["n_icons"] = PrepareStats::icons.count - icons.count;
    f["n_glyphs"] = PrepareStats::glyphs.count - glyphs.count;
    f["n_sounds"] = PrepareStats::sounds.count - sounds.count;
    world.UnloadScene();
    SettingsStore::SetCurrent(nullptr);
  }
  std::remove(save.c_str());
  std::remove((save + "-wal").c_str());
  std::remove((save + "-shm").c_str());
  for (const auto& [k, v] : f) std::printf("%s=%.4f ", k.c_str(), v);
  std::printf("\n");
  return 0;
}

// The first-play cost of every sound of the content: how long a window run may stall once
// when a sound plays for the first time.
int SoundsReport() {
  Log::SetQuiet(true);
  World world;
  auto& db = world.Service<AssetDatabase>();
  db.SetRoot(Root());
  double total = 0, longest = 0;
  std::string longestName;
  int clips = 0;
  for (const auto& e : std::filesystem::directory_iterator(Root() + "/Sounds")) {
    const AudioClip* clip = db.Load<AudioClip>("Sounds/" + e.path().filename().string());
    const auto t0 = Clock::now();
    (void)clip->samples().size();
    const double ms = Ms(t0, Clock::now());
    total += ms;
    ++clips;
    if (ms > longest) {
      longest = ms;
      longestName = clip->name();
    }
  }
  std::printf("synthesis on first play: %d sounds, %.2f ms in all, longest %.2f ms (%s)\n", clips, total,
              longest, longestName.c_str());
  return 0;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

// Runs `runs` children of one mode and returns the median of each column.
std::map<std::string, double> RunMode(const char* self, const char* mode, int runs) {
  std::map<std::string, std::vector<double>> all;
  for (int i = 0; i <= runs; ++i) {  // run 0 warms the caches (navigation mesh, page cache)
    const std::string cmd = std::string("\"") + self + "\" --child " + mode;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) break;
    char line[4096] = {};
    const bool got = std::fgets(line, sizeof line, p) != nullptr;
    pclose(p);
    if (!got || i == 0) continue;
    std::istringstream in(line);
    std::string kv;
    while (in >> kv) {
      const size_t eq = kv.find('=');
      if (eq != std::string::npos) all[kv.substr(0, eq)].push_back(std::atof(kv.c_str() + eq + 1));
    }
  }
  std::map<std::string, double> med;
  for (const auto& [k, v] : all) med[k] = Median(v);
  return med;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 9;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--child") == 0 && i + 1 < argc)
      return Child(std::strcmp(argv[i + 1], "window") == 0);
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    if (std::strcmp(argv[i], "--json") == 0) json = true;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const char* modes[] = {"headless", "window"};
  if (!json) {
    std::printf("gameplay scene load, median of %d runs, milliseconds\n%-9s", runs, "mode");
    for (const char* c : kColumns) std::printf(" %8s", c);
    std::printf("   prepared: icons glyphs sounds\n");
  }
  for (const char* mode : modes) {
    const auto med = RunMode(argv[0], mode, runs);
    if (json) {
      std::printf("{\"mode\":\"%s\",\"runs\":%d", mode, runs);
      for (const char* c : kColumns) std::printf(",\"%s_ms\":%.3f", c, med.count(c) ? med.at(c) : 0.0);
      for (const char* c : kCounts) std::printf(",\"%s\":%.0f", c + 2, med.count(c) ? med.at(c) : 0.0);
      std::printf("}\n");
    } else {
      std::printf("%-9s", mode);
      for (const char* c : kColumns) std::printf(" %8.2f", med.count(c) ? med.at(c) : 0.0);
      std::printf("            %5.0f  %5.0f  %5.0f\n", med.count("n_icons") ? med.at("n_icons") : 0.0,
                  med.count("n_glyphs") ? med.at("n_glyphs") : 0.0,
                  med.count("n_sounds") ? med.at("n_sounds") : 0.0);
    }
  }
  if (!json) SoundsReport();
  return 0;
}
