// Paints icons and panel shapes into RGBA pixels at load time: anti-aliased circles, ellipses,
// rounded boxes, capsules, polygons, stars, rings and font glyphs, with an optional cartoon
// outline drawn behind every shape. Coordinates are pixels with the origin at the bottom-left.
//
// Authored shape list (each entry one shape, "color" on each, "outline": false to skip it):
//   {"circle": [cx, cy, r]}                 {"ellipse": [cx, cy, rx, ry]}
//   {"box": [cx, cy, w, h], "radius": r, "angle": deg}
//   {"capsule": [x0, y0, x1, y1, r]}        {"ring": [cx, cy, r, thickness]}
//   {"polygon": [x0, y0, x1, y1, ...], "radius": r}
//   {"star": [cx, cy, outerR, innerR, points], "radius": r, "angle": deg}
//   {"glyph": "$", "at": [cx, cy], "size": px, "bold": true}
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/Color.h"
#include "Engine/Reflect/Json.h"

class IconPainter {
 public:
  IconPainter(int width, int height);

  // Paints every shape of `shapes`; with outline > 0 an outline of that width goes behind them.
  // Returns an empty string, or what is wrong with the list.
  std::string Paint(const Json& shapes, float outline, const Color& outlineColor);
  // Premultiplied RGBA8 (as every UI texture), first row at the bottom.
  std::vector<uint8_t> ToRGBA8() const;
  // What Paint would say about `shapes`, without painting anything (load-time validation).
  static std::string Check(const Json& shapes);

 private:
  std::string PaintShape(const Json& shape, float grow, const Color& color);
  template <class Dist>
  void Fill(float x0, float y0, float x1, float y1, const Color& c, Dist dist);
  void Blend(int x, int y, const Color& c, float coverage);

  int width_, height_;
  std::vector<float> px_;  // premultiplied RGBA
  bool dry_ = false;       // only read the shapes (Check)
};
