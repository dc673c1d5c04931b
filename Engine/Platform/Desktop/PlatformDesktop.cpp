// The desktop side of the platform: a frame loop of our own, the X11 window watch, SDL's
// offscreen driver for screenshots without a display server, and sleeping between frames.
#include <X11/Xlib.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "Engine/Core/Log.h"
#include "Engine/Platform/PlatformHooks.h"

namespace {
// The X side of a window that the server or another client can destroy under us. Xlib's own
// handlers exit with code 1 on the first error about it, or when the connection goes.
unsigned long gameWindow_xWindow = 0;
bool gameWindow_destroyed = false;
XErrorHandler gameWindow_prevXError = nullptr;
std::function<void()>& GameWindow_LostHook() {
  static std::function<void()> hook;
  return hook;
}

int GameWindow_OnXError(Display* display, XErrorEvent* e) {
  if ((e->error_code == BadWindow || e->error_code == BadDrawable) && gameWindow_xWindow &&
      e->resourceid == gameWindow_xWindow) {
    gameWindow_destroyed = true;  // the pump ends the run
    return 0;
  }
  return gameWindow_prevXError ? gameWindow_prevXError(display, e) : 0;
}

int GameWindow_OnXConnectionLost(Display*) {
  Log::Info("GameWindow: the display connection was lost; closing");
  if (GameWindow_LostHook()) GameWindow_LostHook()();
  std::fflush(nullptr);
  _exit(0);
}
}  // namespace

namespace PlatformHooks {

void RunFrames(std::function<bool()> frame) {
  while (frame()) {
  }
}

void WatchWindow(SDL_Window* window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  gameWindow_xWindow = info.info.x11.window;
  gameWindow_destroyed = false;
  static bool installed = false;
  if (!installed) {
    installed = true;
    gameWindow_prevXError = XSetErrorHandler(GameWindow_OnXError);
    XSetIOErrorHandler(GameWindow_OnXConnectionLost);
  }
}

bool WindowDestroyed() {
  return gameWindow_destroyed;
}

void SetConnectionLostHook(std::function<void()> hook) {
  GameWindow_LostHook() = std::move(hook);
}

bool UseOffscreenDriver() {
  // Screenshots and tests must work without a display server.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  return true;
}

bool DisplayAvailable() {
  // A window needs a display server, unless SDL was told to draw offscreen.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::string(driver) == "offscreen") return false;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

bool SleepBetweenFrames(double seconds) {
  // A nanosecond sleep wakes within a few tens of microseconds here, so the whole wait
  // sleeps; spinning the tail of every frame would keep a core busy while the game idles.
  std::this_thread::sleep_for(std::chrono::nanoseconds(static_cast<int64_t>(seconds * 1e9)));
  return true;
}

void IdleWhileHidden() {
  SDL_Delay(100);
}

}  // namespace PlatformHooks
