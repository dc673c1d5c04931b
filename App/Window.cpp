// Window mode and screenshots: the glue between GameWindow, Renderer and the frame step.
#include "App/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "App/Session.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Input.h"
#include "Engine/Platform/GameWindow.h"
#include "Engine/Reflect/Json.h"
#include "Engine/Render/Gl.h"
#include "Engine/Render/RenderTarget.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/UI/PauseOverlay.h"
#include "GameData/GameData.h"
#include "Tags.h"

namespace {

// Frames drawn while paused: enough to redraw a covered window, cheap on a battery.
constexpr int kPausedFrameRate = 10;
// A long hitch (a debugger stop, a drag of the window) must not fling the game forward.
constexpr float kMaxFrameTime = 0.1f;

bool CaptureDefaultFramebuffer(int width, int height, const std::string& path) {
  RenderTarget::BindDefault();
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> gl(row * static_cast<size_t>(height)), image(gl.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
  for (int y = 0; y < height; ++y)  // GL's first row is the bottom one
    std::copy_n(&gl[static_cast<size_t>(height - 1 - y) * row], row, &image[static_cast<size_t>(y) * row]);
  return WritePng(path, width, height, image);
}

// WK_FRAME_LOG=FILE: every frame's real interval, and once a second the keeper's position, kept
// in memory and written when the window closes. For measuring the pacer and lining recordings
// up with where the keeper walked; nothing is written during play.
class WindowFrameLog {
 public:
  WindowFrameLog() {
    const char* path = std::getenv("WK_FRAME_LOG");
    if (!path || !*path) return;
    path_ = path;
    frames_.reserve(kReservedFrames);
    keeper_.reserve(kReservedFrames / 60);
  }
  bool enabled() const { return !path_.empty(); }

  void Frame(World& world, double interval) {
    if (!enabled()) return;
    realTime_ += interval;
    frames_.push_back({realTime_, interval, world.time().time});
    if (realTime_ < nextKeeperSample_) return;
    nextKeeperSample_ = realTime_ + 1.0;
    // Looked up anew each second: a retry reloads the scene and the old keeper is gone.
    for (GameObject* o : world.objects()) {
      if (o->tag() != Tags::Player || !o->activeInHierarchy()) continue;
      const Vec3 p = o->transform()->position();
      keeper_.push_back({realTime_, world.time().time, p.x, p.z});
      break;
    }
  }

  ~WindowFrameLog() {
    if (!enabled()) return;
    FILE* f = std::fopen(path_.c_str(), "w");
    if (!f) {
      Log::Warning("frame log: cannot write %s", path_.c_str());
      return;
    }
    std::fprintf(f, "# frame real_s interval_ms game_s | keeper real_s game_s x z\n");
    for (const FrameRow& r : frames_)
      std::fprintf(f, "frame %.6f %.4f %.4f\n", r.real, r.interval * 1000.0, r.game);
    for (const KeeperRow& k : keeper_)
      std::fprintf(f, "keeper %.3f %.3f %.2f %.2f\n", k.real, k.game, k.x, k.z);
    std::fclose(f);
  }

 private:
  static constexpr size_t kReservedFrames = 60 * 60 * 30;  // half an hour at 60 frames a second
  struct FrameRow {
    double real, interval, game;
  };
  struct KeeperRow {
    double real, game;
    float x, z;
  };
  std::string path_;
  std::vector<FrameRow> frames_;
  std::vector<KeeperRow> keeper_;
  double realTime_ = 0;
  double nextKeeperSample_ = 0;
};

// The keeper's ground position, the balances, whether the settings panel is open, the frame
// count and what the store file holds, as JSON, for the page.
std::string WindowStateReport(World& world) {
  Json j;
  j["time"] = world.time().time;
  j["frames"] = world.time().frameCount;
  j["scene"] = world.sceneName();
  j["settings_open"] = false;
  for (GameObject* o : world.objects()) {
    if (!o->activeInHierarchy()) continue;
    if (o->tag() == Tags::Player && !j.contains("keeper")) {
      const Vec3 p = o->transform()->position();
      j["keeper"] = {p.x, p.z};
    }
    if (o->name() == "Settings_Window") j["settings_open"] = true;
  }
  j["cash"] = GameData::Get_Currency();
  j["wood"] = GameData::Get_Wood();
  j["stone"] = GameData::Get_Stone();
  j["fibre"] = GameData::Get_Fiber();
  j["level"] = GameData::Get_Level();
  j["tutorial"] = GameData::Get_Tutorial();
  if (const SettingsStore* store = SettingsStore::Current()) {
    j["commits"] = store->commitCount();
    Json saved = Json::object();
    for (auto& [key, value] : store->SavedEntries()) saved[key] = value;
    j["saved"] = saved;
  }
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

namespace {
// Everything a window run keeps between frames. It is on the heap, not RunWindow's stack: in a
// browser RunFrames never returns, the page calls the frame, and the stack is reused.
struct WindowRun {
  WindowRun(World& w, const AppOptions& o, std::function<bool(float dt)> step)
      : world(w), opts(o), stepFrame(std::move(step)), renderer(w.Service<Renderer>()) {}
  World& world;
  const AppOptions& opts;
  std::function<bool(float dt)> stepFrame;
  Renderer& renderer;
  GameWindow window;
  PauseOverlay pauseSign;
  WindowFrameLog frameLog;
  bool shotTaken = false;
  int status = 0;
  float dt = 1.0f / 60.0f;

  bool Frame() {
    if (StopSignal()) return false;  // SIGINT or SIGTERM: the window closes as if the player had closed it
    Input::BeginFrame();
    if (!window.PumpEvents()) return false;
    if (!window.visible()) {
      GameWindow::IdleWhileHidden();
      window.WaitForNextFrame(0);  // the time away is not game time
      return true;
    }
    const int w = window.drawableWidth(), h = window.drawableHeight();
    renderer.SetScreenSize(w, h);
    if (!window.paused() && stepFrame && !stepFrame(dt)) {
      status = 2;  // a content error ends the run; the world is left half-built, so nothing is drawn
      return false;
    }
    pauseSign.shown = window.paused();
    renderer.Render(world, w, h);
    if (!shotTaken && world.time().time >= opts.screenshotAt) {
      shotTaken = true;
      if (!CaptureDefaultFramebuffer(w, h, opts.screenshotPath)) status = 1;
    }
    window.Present();
    if (opts.seconds >= 0 && world.time().time + 1e-6 >= opts.seconds)
      return false;  // --seconds ends a window run too
    const int target = world.time().targetFrameRate;
    const int fps = window.paused() ? kPausedFrameRate : (target > 0 ? target : 60);
    const double interval = window.WaitForNextFrame(fps);
    frameLog.Frame(world, interval);
    dt = std::min(static_cast<float>(interval), kMaxFrameTime);
    return true;
  }
};
}  // namespace

int RunWindow(World& world, const AppOptions& opts, std::function<bool(float dt)> stepFrame) {
  auto run = std::make_unique<WindowRun>(world, opts, std::move(stepFrame));
  if (!run->window.Open("Wildkeeper", opts.width, opts.height, false)) return 1;
  run->shotTaken = opts.screenshotPath.empty();
  run->window.WaitForNextFrame(0);  // the frame clock starts now, not at Open
  GameWindow::SetStateReport([w = &world] { return WindowStateReport(*w); });
  WindowRun* r = run.get();
  GameWindow::RunFrames([r] { return r->Frame(); });
  GameWindow::SetStateReport(nullptr);
  run->window.Close();
  return run->status;
}

bool RenderToPng(World& world, int width, int height, const std::string& path) {
  // Kept for the life of the process: later screenshots reuse the context.
  static std::unique_ptr<GameWindow> offscreen;
  if (!GameWindow::Current()) {
    offscreen = std::make_unique<GameWindow>();
    if (!offscreen->Open("Wildkeeper", width, height, true)) return false;
  }
  RenderTarget target;
  if (!target.Create(width, height)) return false;
  target.Bind();
  Renderer& renderer = world.Service<Renderer>();
  renderer.Render(world, width, height);
  const std::vector<uint8_t> rgba = target.ReadPixels();
  RenderTarget::BindDefault();
  return WritePng(path, width, height, rgba);
}
