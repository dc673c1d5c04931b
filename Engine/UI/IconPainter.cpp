// IconPainter: signed-distance shapes with one-pixel anti-aliasing, composited "over".
#include "Engine/UI/IconPainter.h"

#include <cmath>

#include "Engine/UI/Font.h"

namespace {

// Rasterises a JSON list of shapes into a premultiplied float image. Paint walks the list once for
// outlines, drawn as grown shapes, and once for the colours. PaintShape checks one entry and hands
// Fill a distance function, negative inside the shape, whose value becomes the coverage given to
// Blend; glyphs skip Fill and blend samples of the font atlas. Errors come back as strings, empty
// for success, and the first one ends the work. Check takes the same route with dry_ set, so
// nothing is drawn.
float SdPolygon(const std::vector<Vec2>& v, Vec2 p) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec2 e = v[j] - v[i];
    const Vec2 w = p - v[i];
    const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    // Squared distances are compared, so one square root at the end is enough.
    d = std::min(d, glm::dot(b, b));
    // The sign flips for each edge crossed to the right of p, so an odd count leaves it negative,
    // meaning inside, for either winding. Using >= at one end and < at the other counts a vertex
    // shared by two edges once.
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// The length must match exactly and is tested before anything is written; a non-number further on
// leaves `out` partly filled.
bool Numbers(const Json& v, size_t n, float* out) {
  if (!v.is_array() || v.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

// "#rrggbb", "#rrggbbaa" or [r, g, b(, a)]; anything else is an authoring error, named here.
std::string ReadColor(const Json& v, Color* out) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    // Tested before std::stoi runs, because that would accept a sign or a leading blank and throw
    // where it finds no digits.
    const bool hexDigits =
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' && hexDigits) {
      // "#ff8000" reads 255, 128 and 0 at positions 1, 3 and 5, giving 1, about 0.502 and 0.
      auto hex = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
      *out = Color(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f);
      return "";
    }
    return "colour \"" + s + "\" is not #rrggbb or #rrggbbaa";
  }
  // Three numbers leave the last entry at 1, so the colour is opaque.
  float c[4] = {0, 0, 0, 1};
  if (v.is_array() && (Numbers(v, 3, c) || Numbers(v, 4, c))) {
    *out = Color(c[0], c[1], c[2], c[3]);
    return "";
  }
  return "a colour must be \"#rrggbb\", \"#rrggbbaa\" or 3 or 4 numbers";
}

}  // namespace

IconPainter::IconPainter(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height * 4, 0.0f) {}

// The colour comes in unmultiplied and is multiplied by its alpha here. Opaque white at coverage
// 0.5 on an empty pixel gives 0.5 in all four channels, and a second such blend gives 0.75. Pixels
// off the canvas are dropped, so shapes may hang over the edge.
void IconPainter::Blend(int x, int y, const Color& c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f) return;
  float* d = &px_[(static_cast<size_t>(y) * width_ + x) * 4];
  const float a = c.a * coverage;
  d[0] = c.r * a + d[0] * (1 - a);
  d[1] = c.g * a + d[1] * (1 - a);
  d[2] = c.b * a + d[2] * (1 - a);
  d[3] = a + d[3] * (1 - a);
}

template <class Dist>
void IconPainter::Fill(float x0, float y0, float x1, float y1, const Color& c, Dist dist) {
  // By now the caller has read the shape's numbers, so a dry run has already met their errors.
  if (dry_) return;
  // The bounds are widened by a pixel on each side so the soft edge is not cut off, then clipped
  // to the canvas.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  const int ix1 = std::min(width_ - 1, static_cast<int>(std::ceil(x1)) + 1);
  const int iy1 = std::min(height_ - 1, static_cast<int>(std::ceil(y1)) + 1);
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      const float d = dist(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
      // Distance is taken at the pixel centre: on the edge the coverage is 0.5, a quarter pixel
      // inside it is 0.75, and half a pixel outside it is 0.
      Blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
}

// The first key found in the order tested decides the shape, so an entry with both "circle" and
// "box" is a circle. `grow` pushes the edge outwards in pixels and is 0 in the colour pass. A
// "radius" or "angle" that is no number counts as 0 and is not reported.
std::string IconPainter::PaintShape(const Json& s, float grow, const Color& color) {
  if (!s.is_object()) return "a shape must be an object";
  const float radius = s.contains("radius") && s["radius"].is_number() ? s["radius"].get<float>() : 0.0f;
  const float angle = s.contains("angle") && s["angle"].is_number() ? s["angle"].get<float>() : 0.0f;
  float v[8];
  if (s.contains("circle")) {
    if (!Numbers(s["circle"], 3, v)) return "circle needs [cx, cy, r]";
    const Vec2 c(v[0], v[1]);
    const float r = v[2] + grow;
    Fill(c.x - r, c.y - r, c.x + r, c.y + r, color, [&](Vec2 p) { return glm::length(p - c) - r; });
  } else if (s.contains("ellipse")) {
    if (!Numbers(s["ellipse"], 4, v)) return "ellipse needs [cx, cy, rx, ry]";
    const Vec2 c(v[0], v[1]), r(v[2] + grow, v[3] + grow);
    // An approximate distance, exact when both radii are equal; the smaller radius scales it back
    // to pixels.
    Fill(c.x - r.x, c.y - r.y, c.x + r.x, c.y + r.y, color,
         [&](Vec2 p) { return (glm::length((p - c) / r) - 1.0f) * std::min(r.x, r.y); });
  } else if (s.contains("box")) {
    if (!Numbers(s["box"], 4, v)) return "box needs [cx, cy, w, h]";
    const Vec2 c(v[0], v[1]), half(v[2] * 0.5f + grow, v[3] * 0.5f + grow);
    // The corner radius is held to the smaller half size: a 40 by 20 box with radius 50 uses 10
    // and gets round ends.
    const float r = std::min(radius + grow, std::min(half.x, half.y));
    const float ca = std::cos(angle * Math::Deg2Rad), sa = std::sin(angle * Math::Deg2Rad);
    // Half the diagonal reaches the corners at any angle.
    const float ext = glm::length(half);
    Fill(c.x - ext, c.y - ext, c.x + ext, c.y + ext, color, [&](Vec2 p) {
      const Vec2 d = p - c;
      // Turns the point back by the angle, so the test below can treat the box as upright.
      const Vec2 l(ca * d.x + sa * d.y, -sa * d.x + ca * d.y);
      const Vec2 q = glm::abs(l) - (half - Vec2(r));
      return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    });
  } else if (s.contains("capsule")) {
    if (!Numbers(s["capsule"], 5, v)) return "capsule needs [x0, y0, x1, y1, r]";
    const Vec2 a(v[0], v[1]), b(v[2], v[3]);
    const float r = v[4] + grow;
    Fill(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, color,
         [&](Vec2 p) {
           const Vec2 pa = p - a, ba = b - a;
           // The lower limit avoids dividing by zero when both ends coincide; the capsule is then
           // a circle.
           const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
           return glm::length(pa - ba * h) - r;
         });
  } else if (s.contains("ring")) {
    if (!Numbers(s["ring"], 4, v)) return "ring needs [cx, cy, r, thickness]";
    const Vec2 c(v[0], v[1]);
    // The band is centred on r: radius 10 with thickness 4 covers 8 to 12, and `grow` widens it
    // both ways.
    const float r = v[2], t = v[3] * 0.5f + grow;
    Fill(c.x - r - t, c.y - r - t, c.x + r + t, c.y + r + t, color,
         [&](Vec2 p) { return std::fabs(glm::length(p - c) - r) - t; });
  } else if (s.contains("polygon") || s.contains("star")) {
    std::vector<Vec2> pts;
    if (s.contains("polygon")) {
      const Json& a = s["polygon"];
      if (!a.is_array() || a.size() < 6 || a.size() % 2) return "polygon needs [x0, y0, x1, y1, ...]";
      for (size_t i = 0; i < a.size(); i += 2) {
        if (!a[i].is_number() || !a[i + 1].is_number()) return "polygon needs numbers";
        pts.emplace_back(a[i].get<float>(), a[i + 1].get<float>());
      }
    } else {
      if (!Numbers(s["star"], 5, v)) return "star needs [cx, cy, outerR, innerR, points]";
      const int n = std::max(3, static_cast<int>(v[4]));
      // Outer and inner points alternate, starting at the top for angle 0. Five points make ten
      // vertices, 36 degrees apart.
      for (int i = 0; i < 2 * n; ++i) {
        const float a = (90.0f + angle) * Math::Deg2Rad + static_cast<float>(i) * Math::Pi / static_cast<float>(n);
        const float r = (i % 2 == 0) ? v[2] : v[3];
        pts.emplace_back(v[0] + r * std::cos(a), v[1] + r * std::sin(a));
      }
    }
    Vec2 lo = pts[0], hi = pts[0];
    for (const Vec2& p : pts) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const float g = grow + radius;
    // Subtracting the radius rounds the corners by moving the whole edge outwards, so the shape
    // gets bigger by it, whereas a box keeps its size.
    Fill(lo.x - g, lo.y - g, hi.x + g, hi.y + g, color, [&](Vec2 p) { return SdPolygon(pts, p) - radius - grow; });
  } else if (s.contains("glyph")) {
    if (!s["glyph"].is_string() || !s.contains("at") || !Numbers(s["at"], 2, v) || !s.contains("size") ||
        !s["size"].is_number())
      return "glyph needs \"glyph\", \"at\": [cx, cy] and \"size\"";
    // Glyphs do not pass through Fill, so the dry run has to stop here, before any font is
    // touched.
    if (dry_) return "";
    const bool bold = s.contains("bold") && s["bold"].is_boolean() && s["bold"].get<bool>();
    const Font& font = bold ? Font::Bold() : Font::Regular();
    const std::string text = s["glyph"].get<std::string>();
    const char* p = text.c_str();
    const Glyph& gl = font.Find(Font::NextCodepoint(p));
    const float scale = s["size"].get<float>() / Font::kBakeSize;
    const UITexture& atlas = font.atlas();
    const float gw = gl.width * scale, gh = gl.height * scale;
    const float x0 = v[0] - gw * 0.5f, y0 = v[1] - gh * 0.5f;
    const auto& apx = atlas.pixels();
    auto sample = [&](float u, float w) {  // bilinear alpha in atlas pixels
      // The half-pixel shift puts texel centres on whole numbers, so fx and fy are the weights of
      // the next column and row.
      const float ax = gl.uv.x * atlas.width() + u - 0.5f, ay = gl.uv.y * atlas.height() + w - 0.5f;
      const int ix = static_cast<int>(std::floor(ax)), iy = static_cast<int>(std::floor(ay));
      const float fx = ax - static_cast<float>(ix), fy = ay - static_cast<float>(iy);
      auto at = [&](int x, int y) {
        x = std::clamp(x, 0, atlas.width() - 1);
        y = std::clamp(y, 0, atlas.height() - 1);
        return static_cast<float>(apx[(static_cast<size_t>(y) * atlas.width() + x) * 4 + 3]) / 255.0f;
      };
      return (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) +
             (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
    };
    const int steps = grow > 0 ? 8 : 1;  // an outline: the glyph stamped around a circle
    for (int k = 0; k < steps; ++k) {
      const float a = static_cast<float>(k) * 2.0f * Math::Pi / static_cast<float>(steps);
      const Vec2 off = grow > 0 ? Vec2(std::cos(a), std::sin(a)) * grow : Vec2(0);
      for (int y = std::max(0, static_cast<int>(y0 + off.y) - 1); y < std::min(height_, static_cast<int>(y0 + gh + off.y) + 2); ++y)
        for (int x = std::max(0, static_cast<int>(x0 + off.x) - 1); x < std::min(width_, static_cast<int>(x0 + gw + off.x) + 2); ++x) {
          const float u = (static_cast<float>(x) + 0.5f - x0 - off.x) / scale;
          const float w = (static_cast<float>(y) + 0.5f - y0 - off.y) / scale;
          // One texel of margin lets the edge fade out; anything further off belongs to other
          // parts of the atlas.
          if (u < -1 || w < -1 || u > gl.width + 1 || w > gl.height + 1) continue;
          Blend(x, y, color, sample(u, w));
        }
    }
  } else {
    return "unknown shape (circle, ellipse, box, capsule, ring, polygon, star, glyph)";
  }
  return "";
}

// All outlines go down before any colour, so no outline covers a neighbour's fill. An entry that
// is not an object counts as outlined, and PaintShape reports it. On an error, shapes painted
// earlier stay in the buffer.
std::string IconPainter::Paint(const Json& shapes, float outline, const Color& outlineColor) {
  if (!shapes.is_array()) return "\"shapes\" must be an array";
  auto outlined = [](const Json& s) { return !(s.contains("outline") && s["outline"].is_boolean() && !s["outline"].get<bool>()); };
  if (outline > 0) {
    for (const Json& s : shapes)
      if (outlined(s)) {
        std::string err = PaintShape(s, outline, outlineColor);
        if (!err.empty()) return err;
      }
  }
  for (const Json& s : shapes) {
    Color color(1, 1, 1, 1);
    if (s.is_object() && s.contains("color")) {
      std::string err = ReadColor(s["color"], &color);
      if (!err.empty()) return err;
    }
    std::string err = PaintShape(s, 0.0f, color);
    if (!err.empty()) return err;
  }
  return "";
}

// The one-pixel canvas is never drawn on.
std::string IconPainter::Check(const Json& shapes) {
  IconPainter dry(1, 1);
  dry.dry_ = true;
  return dry.Paint(shapes, 1.0f, Color(0, 0, 0, 1));
}

std::vector<uint8_t> IconPainter::ToRGBA8() const {
  std::vector<uint8_t> out(px_.size());
  // Clamping keeps the cast in range, and adding 0.5 rounds to nearest: 0.5 becomes 128.
  for (size_t i = 0; i < px_.size(); ++i)
    out[i] = static_cast<uint8_t>(std::clamp(px_[i], 0.0f, 1.0f) * 255.0f + 0.5f);
  return out;
}
