// The browser side of the platform: the page's animation frames drive the game, nothing
// sleeps, there is no display server to watch and no offscreen driver. After every frame that
// committed saved data the page is told, so it copies the save into IndexedDB (batched, and at
// once when the tab is hidden or closed).
#include <emscripten.h>

#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Platform/GameWindow.h"
#include "Engine/Platform/PlatformHooks.h"
#include "Engine/Storage/SettingsStore.h"

namespace {
struct WebLoop {
  std::function<bool()> frame;
  const SettingsStore* store = nullptr;
  uint64_t commitsSeen = ~uint64_t{0};
};

void TellPageAboutCommits(WebLoop& loop) {
  const SettingsStore* store = SettingsStore::Current();
  if (!store) return;
  if (store == loop.store && store->commitCount() == loop.commitsSeen) return;
  loop.store = store;
  loop.commitsSeen = store->commitCount();
  EM_ASM({
    if (Module.wkSaveChanged) Module.wkSaveChanged();
  });
}

void WebFrame(void* arg) {
  auto* loop = static_cast<WebLoop*>(arg);
  const bool more = loop->frame();
  TellPageAboutCommits(*loop);
  if (more) return;
  emscripten_cancel_main_loop();
  EM_ASM({
    if (Module.wkStopped) Module.wkStopped();
  });
}
}  // namespace

// The page asks the game how it is doing: Module.ccall("wk_state", "string", [], []).
extern "C" EMSCRIPTEN_KEEPALIVE const char* wk_state() {
  static std::string text;
  text = GameWindow::StateReport();
  return text.c_str();
}

namespace PlatformHooks {

void RunFrames(std::function<bool()> frame) {
  static WebLoop loop;  // lives as long as the page
  loop.frame = std::move(frame);
  // 0 frames a second: the browser's own animation frames pace the loop. Simulating an
  // endless loop leaves the caller's stack (the session) in place while the page runs it.
  emscripten_set_main_loop_arg(WebFrame, &loop, 0, 1);
}

void WatchWindow(SDL_Window*) {}

bool WindowDestroyed() {
  return false;
}

void SetConnectionLostHook(std::function<void()>) {}

bool UseOffscreenDriver() {
  Log::Error("GameWindow: offscreen drawing needs the desktop build");
  return false;
}

bool DisplayAvailable() {
  return true;
}

bool SleepBetweenFrames(double) {
  return false;
}

void IdleWhileHidden() {}

}  // namespace PlatformHooks
