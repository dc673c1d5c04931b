// Session: start-up, frame stepping and the headless run.
#include "App/Session.h"

#include <cstdio>
#include <cmath>
#include <cstdlib>

#include "App/Autoplay.h"
#include "App/NavDebugOverlay.h"
#include "App/Window.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Services/Analytics.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameData/GameData.h"

namespace {
// A window needs a display server, unless SDL was told to draw offscreen.
bool HasDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::string(driver) == "offscreen") return false;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

bool WriteScreenshot(World& world, const AppOptions& o) {
  return RenderToPng(world, o.width, o.height, o.screenshotPath);
}
}  // namespace

Session::Session(AppOptions options) : options_(std::move(options)) {}

Session::~Session() {
  world_.reset();  // components may still save while they are torn down
  Analytics::SetSink(nullptr);  // writes what is still queued
  if (SettingsStore::Current() == store_.get()) SettingsStore::SetCurrent(nullptr);
  store_.reset();
}

int Session::Start() {
  const std::string savePath = options_.savePath.empty() ? SettingsStore::DefaultPath() : options_.savePath;
  try {
    store_ = std::make_unique<SettingsStore>(savePath);
  } catch (const StoreError& e) {
    std::fprintf(stderr, "wildkeeper: %s\n", e.what());
    return 3;
  }
  SettingsStore::SetCurrent(store_.get());
  Analytics::ConfigureForRun(options_.analytics, savePath);

  world_ = std::make_unique<World>();
  world_->Seed(options_.seed);
  AssetDatabase& db = world_->Service<AssetDatabase>();
  db.SetRoot(options_.contentDir.empty() ? std::string(WK_SOURCE_DIR) + "/Content" : options_.contentDir);
  world_->SetSceneLoader([this](World& w, const std::string& name) {
    w.Service<AssetDatabase>().LoadScene(w, name);
    if (!scenesVisited_.empty()) scenesVisited_ += ",";
    scenesVisited_ += name;
    Log::Info("[t=%.1fs] scene %s loaded (%zu objects)", w.time().time, name.c_str(), w.objects().size());
  });
  if (!options_.headless && !HasDisplay()) {
    // No display to open a window on: play a minute headless with the bot and leave a
    // screenshot and the summary, so a first run still shows what the game does.
    fallback_ = true;
    options_.headless = true;
    options_.autoplay = true;
    if (options_.seconds < 0) options_.seconds = 60;
    if (options_.screenshotPath.empty()) {
      options_.screenshotPath = "out/wildkeeper.png";
      options_.screenshotAt = options_.seconds;
    }
    Log::Info("no display found: playing %.0f s headless with the autoplay bot", options_.seconds);
  }
  if (options_.autoplay) bot_ = std::make_unique<Autoplay>(*world_);
  world_->Service<NavDebugOverlay>().enabled = options_.navDebug;
  try {
    // A bad layer table stops the start, like any other content error.
    world_->Service<PhysicsWorld>().LoadLayers(db);
    world_->LoadSceneNow(options_.scene);
  } catch (const ContentError& e) {
    std::fprintf(stderr, "wildkeeper: content error: %s\n", e.what());
    return 2;
  }
  return 0;
}

bool Session::StepFrame(float dt) {
  if (bot_) bot_->Feed();
  try {
    world_->Step(dt);
  } catch (const ContentError& e) {
    std::fprintf(stderr, "wildkeeper: content error: %s\n", e.what());
    failed_ = true;
    return false;
  }
  return true;
}

void Session::PrintProgress() const {
  const TimeState& t = world_->time();
  Log::Info("[t=%.1fs] frame %llu, scene %s, %zu objects; cash %s wood %s stone %s fibre %s; level %d%s%s",
            t.time, static_cast<unsigned long long>(t.frameCount), world_->sceneName().c_str(),
            world_->objects().size(), GameData::DoubleText(GameData::Get_Currency()).c_str(),
            GameData::DoubleText(GameData::Get_Wood()).c_str(), GameData::DoubleText(GameData::Get_Stone()).c_str(),
            GameData::DoubleText(GameData::Get_Fiber()).c_str(), GameData::Get_Level(), bot_ ? "; bot: " : "",
            bot_ ? bot_->activity().c_str() : "");
}

std::string Session::Summary() const {
  const TimeState& t = world_->time();
  Json j;
  j["seconds"] = std::round(t.time * 1000.0) / 1000.0;
  j["frames"] = t.frameCount;
  j["seed"] = options_.seed;
  j["scene"] = world_->sceneName();
  j["scenes_loaded"] = scenesVisited_;
  j["objects"] = world_->objects().size();
  Json saved = Json::object();
  // The store's keys in sorted order, so that two equal runs print equal summaries.
  const std::string dump = store_->Dump();
  size_t at = 0;
  while (at < dump.size()) {
    const size_t nl = dump.find('\n', at);
    const std::string line = dump.substr(at, nl - at);
    const size_t eq = line.find('=');
    if (eq != std::string::npos) saved[line.substr(0, eq)] = line.substr(eq + 1);
    at = nl == std::string::npos ? dump.size() : nl + 1;
  }
  j["saved"] = saved;
  if (bot_) {
    const AutoplayStats& b = bot_->stats();
    j["bot"] = {{"props", b.propsVisited}, {"piles", b.pilesVisited}, {"locks", b.locksVisited},
                {"upgrade_taps", b.upgradeTaps}, {"detours", b.detours}};
  }
  return j.dump();
}

int Session::RunHeadless() {
  const float dt = options_.speed / 60.0f;
  const double limit = options_.seconds < 0 ? 5.0 : options_.seconds;
  Input::SetScreenSize(options_.width, options_.height);
  bool shot = options_.screenshotPath.empty();
  while (world_->time().time + 1e-6 < limit) {
    Input::BeginFrame();
    if (!StepFrame(dt)) return 2;
    if (world_->time().time + 1e-6 >= nextProgress_) {
      PrintProgress();
      nextProgress_ += 10.0;
    }
    if (!shot && world_->time().time + 1e-6 >= options_.screenshotAt) {
      shot = true;
      if (!WriteScreenshot(*world_, options_)) return 4;
      Log::Info("[t=%.1fs] screenshot written to %s%s%s", world_->time().time, options_.screenshotPath.c_str(),
                bot_ ? "; bot: " : "", bot_ ? bot_->activity().c_str() : "");
    }
  }
  if (!shot) {
    if (!WriteScreenshot(*world_, options_)) return 4;
    Log::Info("screenshot written to %s", options_.screenshotPath.c_str());
  }
  std::printf("%s\n", Summary().c_str());
  std::fflush(stdout);
  return 0;
}


int Session::Run() {
  if (!options_.headless && HasDisplay()) {
    world_->Service<AudioSystem>().OpenMixer();
    return RunWindow(*world_, options_, [this](float dt) { return StepFrame(dt); });
  }
  const int rc = RunHeadless();
  if (fallback_ && rc == 0) Log::Info("screenshot: %s", options_.screenshotPath.c_str());
  return rc;
}
