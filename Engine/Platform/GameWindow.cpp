// GameWindow: SDL set-up, event translation and pacing.
#include "Engine/Platform/GameWindow.h"

#include <SDL2/SDL.h>

#include "Engine/Core/Log.h"
#include "Engine/Input/Input.h"
#include "Engine/Platform/PlatformHooks.h"

// Owns an SDL window with its OpenGL ES context, turns SDL events into Input calls and window
// state, and paces the frame loop. Open must succeed first: it creates window and context, resets
// the state flags and starts the frame clock. In each turn of the loop PumpEvents hands events one
// by one to HandleEvent, Present shows the picture and WaitForNextFrame sleeps and measures the
// time. RefreshSize keeps the window and drawable sizes that HandleEvent needs to convert pointer
// positions. What differs between platforms goes through PlatformHooks.
GameWindow* GameWindow::current_ = nullptr;

void GameWindow::SetConnectionLostHook(std::function<void()> hook) {
  PlatformHooks::SetConnectionLostHook(std::move(hook));
}

bool GameWindow::DisplayAvailable() {
  return PlatformHooks::DisplayAvailable();
}

void GameWindow::RunFrames(std::function<bool()> frame) {
  PlatformHooks::RunFrames(std::move(frame));
}

void GameWindow::IdleWhileHidden() {
  PlatformHooks::IdleWhileHidden();
}

namespace {
// Built on first use, so a report can be set even while other globals are still being initialised.
std::function<std::string()>& StateReportFunction() {
  static std::function<std::string()> report;
  return report;
}
}  // namespace

void GameWindow::SetStateReport(std::function<std::string()> report) {
  StateReportFunction() = std::move(report);
}

std::string GameWindow::StateReport() {
  // Without a report the caller still gets valid JSON, an empty object.
  return StateReportFunction() ? StateReportFunction()() : std::string("{}");
}

GameWindow::~GameWindow() {
  Close();
}

bool GameWindow::Open(const char* title, int width, int height, bool offscreen) {
  // Opening an open window succeeds and ignores the new title, size and offscreen flag.
  if (window_) return true;
  offscreen_ = offscreen;
  // SDL picks its video driver when the subsystem starts, so the offscreen hint must come before
  // SDL_InitSubSystem. If video already runs, the driver in use stays.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // Screenshots and tests must work without a display server.
    if (offscreen && !PlatformHooks::UseOffscreenDriver()) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Error("GameWindow: SDL video does not start: %s", SDL_GetError());
      return false;
    }
  }
  // SDL reads these attributes while it creates the window and context; set any later they would
  // not apply to this window.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= offscreen ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    Log::Error("GameWindow: no window: %s", SDL_GetError());
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Log::Error("GameWindow: no OpenGL ES 3.0 context: %s", SDL_GetError());
    // Back to the closed state, so isOpen() is false and a later Open starts afresh.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Pacing is ours (the target frame rate), not the display's.
  SDL_GL_SetSwapInterval(0);
  current_ = this;
  paused_ = false;
  visible_ = true;
  quit_ = false;
  if (!offscreen) PlatformHooks::WatchWindow(window_);
  RefreshSize();
  // The clock starts after the set-up, so the first WaitForNextFrame does not count the time spent
  // creating the window.
  lastFrame_ = SDL_GetPerformanceCounter();
  return true;
}

void GameWindow::Close() {
  if (!window_) return;
  // Closing an older window must not clear the pointer to one opened after it.
  if (current_ == this) current_ = nullptr;
  // The context is released, then deleted, before the window it draws to goes. SDL itself stays
  // initialised for a later Open.
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

void GameWindow::RefreshSize() {
  SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  // Without a usable drawable size, one window point counts as one pixel.
  if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
    drawableWidth_ = windowWidth_;
    drawableHeight_ = windowHeight_;
  }
  Input::SetScreenSize(drawableWidth_, drawableHeight_);
}

bool GameWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  // The hook only reports a flag, so it is polled here after the queue is empty. The quit_ test
  // keeps the message to a single line; quit_ then stays set until the next successful Open.
  if (PlatformHooks::WindowDestroyed() && !quit_) {
    Log::Info("GameWindow: the window was destroyed from outside; closing");
    quit_ = true;
  }
  return !quit_;
}

void GameWindow::HandleEvent(const SDL_Event& e) {
  // Window points to drawable pixels, flipped so y grows upwards.
  const float sx =
      windowWidth_ > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_) : 1.0f;
  const float sy =
      windowHeight_ > 0 ? static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_) : 1.0f;
  // With a 540x960 window and a 1080x1920 drawable both scales are 2, so a click at (100, 200)
  // becomes (200, 1920 - 400) = (200, 1520).
  auto pixels = [&](int x, int y) {
    return Vec2(static_cast<float>(x) * sx, static_cast<float>(drawableHeight_) - static_cast<float>(y) * sy);
  };
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      paused_ = true;
      visible_ = false;
      Input::ReleaseAll();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      paused_ = false;
      visible_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Losing focus pauses the game but leaves visible_ alone, since the window may still be
          // on screen.
          paused_ = true;
          Input::ReleaseAll();  // a finger or key held while focus left never reports its release
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          paused_ = false;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          visible_ = false;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED:
          visible_ = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          // HandleEvent can be called without an open window, and RefreshSize needs one.
          if (window_) RefreshSize();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; SDL's mouse copies of them would count twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      Input::FeedMouseButton(e.type == SDL_MOUSEBUTTONDOWN, pixels(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Input::FeedMouseMove(pixels(e.motion.x, e.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are normalised to the window, top-left origin.
      const Vec2 p(e.tfinger.x * static_cast<float>(drawableWidth_),
                   (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight_));
      const int phase = e.type == SDL_FINGERDOWN ? 0 : e.type == SDL_FINGERMOTION ? 1 : 3;
      Input::FeedTouch(static_cast<int>(e.tfinger.fingerId), phase, p);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is dropped, so a held key feeds one press and one release.
      if (e.key.repeat) break;
      Input::FeedKey(static_cast<int>(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    default:
      break;
  }
}

void GameWindow::Present() {
  if (window_ && !offscreen_) SDL_GL_SwapWindow(window_);
}

// With period 16 and due 100 the next frame is due at 116. Seen at 120 it stays 116: no wait, and
// the following one aims at 132. Seen at 140, past 116 + 16, the grid restarts at 140.
uint64_t GameWindow::NextFrameDue(uint64_t due, uint64_t lastFrame, uint64_t now, uint64_t period) {
  const uint64_t next = due != 0 ? due + period : lastFrame + period;
  return now > next + period ? now : next;
}

double GameWindow::WaitForNextFrame(int targetFps) {
  const uint64_t freq = SDL_GetPerformanceFrequency();
  if (targetFps > 0) {
    const uint64_t period = freq / static_cast<uint64_t>(targetFps);
    frameDue_ = NextFrameDue(frameDue_, lastFrame_, SDL_GetPerformanceCounter(), period);
    // The remaining time is worked out anew after each sleep, so one that ends early is followed
    // by another. A false from the hook means the platform does the pacing, and waiting here would
    // never end.
    for (;;) {
      const uint64_t at = SDL_GetPerformanceCounter();
      if (at >= frameDue_) break;
      const double left = static_cast<double>(frameDue_ - at) / static_cast<double>(freq);
      if (!PlatformHooks::SleepBetweenFrames(left)) break;
    }
  } else {
    // Zero makes the next paced frame start its grid from lastFrame_ instead of an outdated due
    // time.
    frameDue_ = 0;
  }
  // Read after the wait, so the result covers the whole frame, work and sleep together.
  const uint64_t now = SDL_GetPerformanceCounter();
  const double dt = static_cast<double>(now - lastFrame_) / static_cast<double>(freq);
  lastFrame_ = now;
  return dt;
}
