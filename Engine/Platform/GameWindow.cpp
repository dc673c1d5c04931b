// GameWindow: SDL set-up, event translation and pacing.
#include "Engine/Platform/GameWindow.h"

#include <chrono>
#include <thread>

#include <X11/Xlib.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <cstdio>
#include <cstring>

#include "Engine/Core/Log.h"
#include "Engine/Input/Input.h"

// Owns an SDL window with an OpenGL ES context, turns SDL events into Input calls and state flags,
// and paces frames against SDL's performance counter. Open has to succeed before anything is
// drawn; after that each turn of the loop pumps events, reads the flags, presents and waits. X11
// error handlers belong to the whole process, so what they learn reaches the window through
// file-level variables that PumpEvents polls. Sizes are kept both in window points and in drawable
// pixels, because mouse events use the first and Input is given the second.
GameWindow* GameWindow::current_ = nullptr;

namespace {
// The X side of a window that the server or another client can destroy under us. Xlib's own
// handlers exit with code 1 on the first error about it, or when the connection goes.
unsigned long gameWindow_xWindow = 0;
bool gameWindow_destroyed = false;
XErrorHandler gameWindow_prevXError = nullptr;
// A function-local static exists from its first use, so the hook can be set before any window has
// been opened.
std::function<void()>& GameWindow_LostHook() {
  static std::function<void()> hook;
  return hook;
}

int GameWindow_OnXError(Display* display, XErrorEvent* e) {
  // Errors about any other resource go to the handler that was installed before. An id of 0 means
  // that no X11 window is being watched.
  if ((e->error_code == BadWindow || e->error_code == BadDrawable) && gameWindow_xWindow &&
      e->resourceid == gameWindow_xWindow) {
    gameWindow_destroyed = true;  // the pump ends the run
    return 0;
  }
  return gameWindow_prevXError ? gameWindow_prevXError(display, e) : 0;
}

// Xlib ends the process itself if this handler returns, so the last work is done here. _exit skips
// static destructors and exit handlers, and it does not flush stdio either, hence the fflush
// before it.
int GameWindow_OnXConnectionLost(Display*) {
  Log::Info("GameWindow: the display connection was lost; closing");
  if (GameWindow_LostHook()) GameWindow_LostHook()();
  std::fflush(nullptr);
  _exit(0);
}

void GameWindow_WatchX11(SDL_Window* window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  SDL_SysWMinfo info;
  // SDL reads this version to learn which struct layout the caller was built with, so it must be
  // filled in before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  gameWindow_xWindow = info.info.x11.window;
  gameWindow_destroyed = false;
  // Installing twice would hand back GameWindow_OnXError as its own previous handler, and an
  // unrelated X error would then recurse without end.
  static bool installed = false;
  if (!installed) {
    installed = true;
    gameWindow_prevXError = XSetErrorHandler(GameWindow_OnXError);
    XSetIOErrorHandler(GameWindow_OnXConnectionLost);
  }
}
}  // namespace

void GameWindow::SetConnectionLostHook(std::function<void()> hook) {
  GameWindow_LostHook() = std::move(hook);
}

GameWindow::~GameWindow() {
  Close();
}

bool GameWindow::Open(const char* title, int width, int height, bool offscreen) {
  // On a window that is already open the new title, size and offscreen flag are ignored.
  if (window_) return true;
  offscreen_ = offscreen;
  // SDL picks its video driver when the subsystem starts, so the hint goes first; if video is
  // already running, its driver stays.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // Screenshots and tests must work without a display server.
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Error("GameWindow: SDL video does not start: %s", SDL_GetError());
      return false;
    }
  }
  // GL attributes affect windows and contexts created after them, so they are set before
  // SDL_CreateWindow.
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
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Pacing is ours (the target frame rate), not the display's.
  SDL_GL_SetSwapInterval(0);
  current_ = this;
  // Reset here so that a window opened again after Close does not start out paused, hidden or
  // already quitting.
  paused_ = false;
  visible_ = true;
  quit_ = false;
  if (!offscreen) GameWindow_WatchX11(window_);
  RefreshSize();
  // Gives the first WaitForNextFrame a starting point; measured from 0, its result would be a huge
  // time step.
  lastFrame_ = SDL_GetPerformanceCounter();
  return true;
}

void GameWindow::Close() {
  if (!window_) return;
  // If another window was opened later it holds current_, and closing this one must not clear
  // that.
  if (current_ == this) current_ = nullptr;
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

void GameWindow::RefreshSize() {
  SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  // Falls back to one pixel per point when SDL reports no usable drawable size, for instance 540
  // by 960 for a 540 by 960 window.
  if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
    drawableWidth_ = windowWidth_;
    drawableHeight_ = windowHeight_;
  }
  Input::SetScreenSize(drawableWidth_, drawableHeight_);
}

bool GameWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  // Testing quit_ keeps the message to a single line, since the destroyed flag stays set on later
  // calls.
  if (gameWindow_destroyed && !quit_) {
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
  // With a 540x960 window and a 1080x1920 drawable both factors are 2, so the point (100, 60)
  // becomes (200, 1920 - 120) = (200, 1800).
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
          paused_ = true;
          Input::ReleaseAll();  // a finger or key held while focus left never reports its release
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          paused_ = false;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          // Visibility and pause are tracked apart: a window that loses focus may still be on
          // screen, so it pauses but goes on being drawn.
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
      // Auto-repeat is dropped, so a held key reaches Input as one press and one release.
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

uint64_t GameWindow::NextFrameDue(uint64_t due, uint64_t lastFrame, uint64_t now, uint64_t period) {
  // With a period of 100 and a frame due at 1000, the next is due at 1100. Seen at 1150 it stays
  // 1100, so there is no wait and the following frame is still due at 1200. Seen at 1250, past
  // 1200, the grid restarts at 1250.
  const uint64_t next = due != 0 ? due + period : lastFrame + period;
  return now > next + period ? now : next;
}

double GameWindow::WaitForNextFrame(int targetFps) {
  const uint64_t freq = SDL_GetPerformanceFrequency();
  if (targetFps > 0) {
    const uint64_t period = freq / static_cast<uint64_t>(targetFps);
    frameDue_ = NextFrameDue(frameDue_, lastFrame_, SDL_GetPerformanceCounter(), period);
    // The counter is read again after each sleep, because the nanosecond count is cut to a whole
    // number and may end just short of the due tick.
    for (;;) {
      const uint64_t at = SDL_GetPerformanceCounter();
      if (at >= frameDue_) break;
      // A nanosecond sleep wakes within a few tens of microseconds here, so the whole wait
      // sleeps; spinning the tail of every frame would keep a core busy while the game idles.
      const double left = static_cast<double>(frameDue_ - at) / static_cast<double>(freq);
      std::this_thread::sleep_for(std::chrono::nanoseconds(static_cast<int64_t>(left * 1e9)));
    }
  } else {
    // Forgets the old grid, so that a later call with a target starts from lastFrame_ and not from
    // a long-past due time.
    frameDue_ = 0;
  }
  // Read after the wait, so the returned seconds cover the sleep as well as the work of the frame.
  const uint64_t now = SDL_GetPerformanceCounter();
  const double dt = static_cast<double>(now - lastFrame_) / static_cast<double>(freq);
  lastFrame_ = now;
  return dt;
}
