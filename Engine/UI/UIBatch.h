// Draws the UI: textured, tinted triangles in screen pixels (origin bottom-left), batched per
// texture into one stream buffer. The canvas pass and the overlay share one instance.
//
//   UIBatch& b = UIBatch::Shared();
//   b.Begin(width, height);
//   b.Quad(rect, uvRect, colour, &texture);
//   b.End();
// Vertex storage keeps its capacity between frames, so a steady UI allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Core/Color.h"
#include "Engine/UI/Rect.h"

class UITexture;

struct UIVertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
};

class UIBatch {
 public:
  static UIBatch& Shared();

  void Begin(int width, int height);
  void Quad(const Rect& px, const Rect& uv, const Color& c, const UITexture* tex);
  // A triangle with per-corner positions and texture coordinates.
  void Triangle(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 t0, Vec2 t1, Vec2 t2, const Color& c,
                const UITexture* tex);
  void End();
  // Multiplies the colour of everything drawn until the next call (a pressed button's tint).
  void SetTint(const Color& c) { tint_ = c; }

  // Draw calls issued since the last Begin (the renderer's statistics).
  int drawCalls() const { return drawCalls_; }

 private:
  void Use(const UITexture* tex);
  void Flush();
  void EnsureGL();

  std::vector<UIVertex> vertices_;
  const UITexture* texture_ = nullptr;
  int width_ = 1, height_ = 1;
  int drawCalls_ = 0;
  Color tint_{1, 1, 1, 1};
  unsigned program_ = 0, vbo_ = 0, vao_ = 0;
  int screenLoc_ = -1;
  uint32_t generation_ = 0;
  bool begun_ = false;
};
