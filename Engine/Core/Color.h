// RGBA colour with components in [0, 1]; authored as [r, g, b], [r, g, b, a] or "#rrggbb[aa]".
#pragma once

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
};
