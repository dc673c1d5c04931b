// Helpers of the UI tests: a scene built from JSON text, touches fed through Input, and UI
// frames rendered offscreen and read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "Engine/Input/Input.h"
#include "Engine/Platform/GameWindow.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Render/RenderTarget.h"
#include "Engine/UI/CanvasPass.h"
#include "Engine/UI/Overlay.h"

inline void BuildSceneFromText(World& world, const std::string& json) {
  AssetDatabase& db = world.Service<AssetDatabase>();
  db.SetRoot(WK_SOURCE_DIR "/Content");
  db.BuildScene(world, "test.scene.json", ParseJsonWithComments(json));
}

// One frame of input: BeginFrame, the given feeds, then one world step.
template <class Feeds>
void InputFrame(World& world, Feeds feeds) {
  Input::BeginFrame();
  feeds();
  world.Step(1.0f / 60.0f);
}
inline void IdleFrame(World& world) {
  InputFrame(world, [] {});
}

// An offscreen GL context for the whole test run; false when the machine has none.
inline bool EnsureGl() {
  static GameWindow* window = nullptr;
  static bool tried = false;
  if (!tried) {
    tried = true;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    window = new GameWindow();  // kept to the end of the process with its context
    if (!window->Open("ui-test", 64, 64, true)) window = nullptr;
  }
  return window != nullptr;
}

// The canvases and the overlay of World::Current() drawn over transparent black, top row first.
struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // The pixel at (x, y) measured from the bottom-left, as the UI places things.
  const uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
  }
};

inline Frame RenderUi(int w, int h) {
  Frame f;
  f.width = w;
  f.height = h;
  RenderTarget target;
  if (!target.Create(w, h)) return f;
  target.Bind();
  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  CanvasPass::Instance().DrawScreen(w, h);
  Overlay::Pass().DrawScreen(w, h);
  f.rgba = target.ReadPixels();
  RenderTarget::BindDefault();
  return f;
}
