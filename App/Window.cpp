// Window mode and screenshots: the glue between GameWindow, Renderer and the frame step.
#include "App/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <memory>

#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Input.h"
#include "Engine/Platform/GameWindow.h"
#include "Engine/Render/RenderTarget.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/PauseOverlay.h"

namespace {

// Frames drawn while paused: enough to redraw a covered window, cheap on a battery.
constexpr int kPausedFrameRate = 10;
constexpr Uint32 kHiddenSleepMs = 100;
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

}  // namespace

int RunWindow(World& world, const AppOptions& opts, std::function<bool(float dt)> stepFrame) {
  GameWindow window;
  if (!window.Open("Wildkeeper", opts.width, opts.height, false)) return 1;
  Renderer& renderer = world.Service<Renderer>();
  PauseOverlay pauseSign;
  bool shotTaken = opts.screenshotPath.empty();
  int status = 0;
  float dt = 1.0f / 60.0f;
  window.WaitForNextFrame(0);  // the frame clock starts now, not at Open
  for (;;) {
    Input::BeginFrame();
    if (!window.PumpEvents()) break;
    if (!window.visible()) {
      SDL_Delay(kHiddenSleepMs);
      window.WaitForNextFrame(0);  // the time away is not game time
      continue;
    }
    const int w = window.drawableWidth(), h = window.drawableHeight();
    renderer.SetScreenSize(w, h);
    if (!window.paused() && stepFrame && !stepFrame(dt)) {
      status = 2;  // a content error ends the run; the world is left half-built, so nothing is drawn
      break;
    }
    pauseSign.shown = window.paused();
    renderer.Render(world, w, h);
    if (!shotTaken && world.time().time >= opts.screenshotAt) {
      shotTaken = true;
      if (!CaptureDefaultFramebuffer(w, h, opts.screenshotPath)) status = 1;
    }
    window.Present();
    if (opts.seconds >= 0 && world.time().time + 1e-6 >= opts.seconds)
      break;  // --seconds ends a window run too
    const int target = world.time().targetFrameRate;
    const int fps = window.paused() ? kPausedFrameRate : (target > 0 ? target : 60);
    dt = std::min(static_cast<float>(window.WaitForNextFrame(fps)), kMaxFrameTime);
  }
  window.Close();
  return status;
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
