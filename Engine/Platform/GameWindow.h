// The SDL window with its OpenGL ES 3.0 context, the event pump and frame pacing.
//
//   GameWindow window;
//   window.Open("Wildkeeper", 540, 960, /*offscreen=*/false);
//   GameWindow::RunFrames([&] { if (!window.PumpEvents()) return false;
//                               ...step unless window.paused()...; render; window.Present();
//                               window.WaitForNextFrame(60); return true; });
//
// Offscreen windows use SDL's offscreen driver (EGL, no display server; desktop only) and are never shown;
// draw them into a RenderTarget. The pump forwards mouse, touch and keys to Input with pixel
// positions whose origin is the bottom-left, y up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct SDL_Window;
union SDL_Event;

class GameWindow {
 public:
  GameWindow() = default;
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Opens the window and makes its context current. False (with a logged reason) on failure.
  bool Open(const char* title, int width, int height, bool offscreen);
  void Close();
  bool isOpen() const { return window_ != nullptr; }
  // The window whose context is current, or nullptr.
  static GameWindow* Current() { return current_; }

  // Handles every pending event. False once the user asked to quit or the window was destroyed
  // from outside (by the X server or another client).
  bool PumpEvents();
  // Runs when the connection to the X server is lost, just before the process exits with 0:
  // nothing can be drawn any more, so it only puts away what must not be lost.
  static void SetConnectionLostHook(std::function<void()> hook);
  // Whether a window can be shown: a display server on the desktop, always in a browser.
  static bool DisplayAvailable();
  // Calls `frame` once per frame until it returns false. On the desktop this returns when the
  // loop ends; in a browser it hands control back to the page at once and never returns
  // (the caller's locals stay alive), `frame` then runs on each animation frame.
  static void RunFrames(std::function<bool()> frame);
  // Called in place of a frame while the window is hidden or minimised.
  static void IdleWhileHidden();
  // What the game tells about itself when the page asks (the browser build's tests read the
  // keeper's position and balances this way): a JSON object, made only when asked.
  static void SetStateReport(std::function<std::string()> report);
  static std::string StateReport();
  // Shows the frame drawn into the default framebuffer.
  void Present();
  // Sleeps until the next frame is due, 1/targetFps after the previous one was due (no wait for
  // targetFps <= 0, which also starts the frame clock over), and returns the real seconds since
  // the previous call. In a browser it never sleeps: the page's animation frames pace the game.
  double WaitForNextFrame(int targetFps);
  // When the frame after one due at `due` is due, in performance-counter ticks, seen at `now`.
  // Frames keep to a fixed grid, so a sleep that wakes a little late does not push every later
  // frame back; a frame more than a whole period late starts the grid over from `now` instead of
  // hurrying to catch up. `due == 0` means no frame is due yet: the grid starts at `lastFrame`.
  static uint64_t NextFrameDue(uint64_t due, uint64_t lastFrame, uint64_t now, uint64_t period);

  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  // The window lost focus (or the app went to the background): the game should not advance.
  bool paused() const { return paused_; }
  // Minimised or hidden: nothing on screen, so drawing can stop.
  bool visible() const { return visible_; }
  bool offscreen() const { return offscreen_; }

  // Test hook: feeds one event through the same handling as the pump.
  void HandleEvent(const SDL_Event& e);

 private:
  void RefreshSize();

  static GameWindow* current_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  int windowWidth_ = 0, windowHeight_ = 0;
  bool paused_ = false;
  bool visible_ = true;
  bool offscreen_ = false;
  bool quit_ = false;
  uint64_t lastFrame_ = 0;
  uint64_t frameDue_ = 0;  // when the frame being waited for is due; 0 before the first
};
