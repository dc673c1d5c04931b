// An axis-aligned rectangle: its minimum corner and its size. Canvas and screen rectangles have
// the origin at the bottom-left with y up; overlay rectangles say so where they differ.
#pragma once

#include "Engine/Core/Math.h"

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

  Vec2 min() const { return Vec2(x, y); }
  Vec2 max() const { return Vec2(x + width, y + height); }
  Vec2 size() const { return Vec2(width, height); }
  Vec2 center() const { return Vec2(x + width * 0.5f, y + height * 0.5f); }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};
