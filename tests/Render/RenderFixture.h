// Shared by the render tests: one offscreen GL context for the whole run and a helper that
// renders a world into an image.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Core/World.h"
#include "Engine/Platform/GameWindow.h"
#include "Engine/Render/RenderTarget.h"
#include "Engine/Render/Renderer.h"

struct RenderedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first
  // Pixel at (x, y) with y counted from the bottom, as screen points are.
  const uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  }
};

inline bool EnsureOffscreenContext() {
  static std::unique_ptr<GameWindow> window;
  if (GameWindow::Current()) return true;
  window = std::make_unique<GameWindow>();
  return window->Open("render tests", 64, 64, true);
}

inline RenderedImage RenderImage(World& world, int width, int height) {
  RenderedImage img;
  img.width = width;
  img.height = height;
  RenderTarget target;
  if (!target.Create(width, height)) return img;
  target.Bind();
  world.Service<Renderer>().Render(world, width, height);
  img.rgba = target.ReadPixels();
  RenderTarget::BindDefault();
  return img;
}
