// What differs between the desktop and the browser under GameWindow: the frame loop, watching
// the window's display server, offscreen drawing and sleeping between frames. Engine/Platform/
// Desktop and Engine/Platform/Web each define these; a build compiles one of the two.
#pragma once

#include <functional>

struct SDL_Window;

namespace PlatformHooks {
// Runs `frame` until it returns false. The desktop loops here; the browser calls it once per
// animation frame and this returns at once, handing control back to the page.
void RunFrames(std::function<bool()> frame);
// Starts watching the display server for a window destroyed from outside (X11 only).
void WatchWindow(SDL_Window* window);
// True once the watched window was destroyed from outside.
bool WindowDestroyed();
// Runs when the display connection is lost, just before the process exits with 0.
void SetConnectionLostHook(std::function<void()> hook);
// Prepares SDL for an invisible offscreen GL context; false (logged) where there is none.
bool UseOffscreenDriver();
// Whether a window can be shown at all (a display server, or a page).
bool DisplayAvailable();
// Waits `seconds` of real time before the next frame; false, at once, where the browser
// paces the frames itself.
bool SleepBetweenFrames(double seconds);
// Waits a while with the window hidden, drawing nothing.
void IdleWhileHidden();
}  // namespace PlatformHooks
