// The window run mode and offscreen screenshots of the executable.
#pragma once

#include <functional>
#include <string>

#include "App/Options.h"

class World;

// Opens the resizable portrait window (opts.width x opts.height) and runs until it is closed:
// each frame pumps input, calls stepFrame(dt) unless the window lost focus, renders and paces
// to Time::targetFrameRate() (60 when unset). Nothing is drawn while minimised or hidden.
// With opts.screenshotPath set, the frame at opts.screenshotAt seconds of game time is also
// written as a PNG. A stepFrame that returns false (a content error, already reported) closes
// the window and the run exits 2. Returns the process exit status.
int RunWindow(World& world, const AppOptions& opts, std::function<bool(float dt)> stepFrame);

// Renders the world's current state offscreen at width x height and writes a PNG. Opens an
// invisible offscreen GL context (no display server needed) when no window is open.
bool RenderToPng(World& world, int width, int height, const std::string& path);
