// Image drawing: simple, nine-sliced and filled (horizontal, vertical, radial) quads.
#include "Engine/UI/Image.h"

#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/UIBatch.h"

// Turns a sprite and a rectangle into quads or triangles for the UI batch. Draw first fits the
// rectangle to the sprite's proportions if asked, then branches on the image type. DrawFilled
// crops along a line or builds a radial fan, and passes bordered sprites filled along a line on to
// DrawSliced. Without a sprite, the same paths run with a null texture and the full uv range.
void Image::SetNativeSize() {
  if (!sprite) return;
  if (RectTransform* rt = GetComponent<RectTransform>()) rt->SetSizeWithCurrentAnchors(sprite->nativeSize());
}

void Image::Draw(UIBatch& batch, const Rect& px, Vec2 pixelsPerUnit) const {
  const UITexture* tex = sprite ? sprite->texture() : nullptr;
  const Rect uv = sprite ? sprite->uv() : Rect(0, 0, 1, 1);
  Rect r = px;
  // Sliced images are left out because they are meant to stretch in the middle while their corners
  // keep their shape.
  if (preserveAspect && sprite && type != ImageType::Sliced) {
    const Vec2 n = sprite->nativeSize();
    const float aspect = n.x / n.y;
    // A square sprite in a 200 by 100 rect has aspect 1 against 2, so the width drops to 100 and x
    // moves by 50 to centre it.
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  switch (type) {
    case ImageType::Simple: batch.Quad(r, uv, color, tex); break;
    case ImageType::Sliced: DrawSliced(batch, r, pixelsPerUnit); break;
    case ImageType::Filled: DrawFilled(batch, r, uv, pixelsPerUnit); break;
  }
}

void Image::DrawSliced(UIBatch& batch, const Rect& px, Vec2 ppu) const {
  if (!sprite || sprite->border() == Vec4(0)) {
    batch.Quad(px, sprite ? sprite->uv() : Rect(0, 0, 1, 1), color, sprite ? sprite->texture() : nullptr);
    return;
  }
  const Vec4 b = sprite->border();
  // The border is ordered left, bottom, right, top, and is scaled from canvas units to screen
  // pixels.
  float l = b.x * ppu.x, bo = b.y * ppu.y, rr = b.z * ppu.x, t = b.w * ppu.y;
  // Borders wider than the rect shrink together, so small panels stay rounded, not inverted.
  if (l + rr > px.width && l + rr > 0) {
    // Two borders of 30 in a width of 40 give k = 2/3, so each becomes 20 and the middle column
    // has no width.
    const float k = px.width / (l + rr);
    l *= k;
    rr *= k;
  }
  if (bo + t > px.height && bo + t > 0) {
    const float k = px.height / (bo + t);
    bo *= k;
    t *= k;
  }
  const Vec4 bu = sprite->borderUv();
  // Four cuts on each axis bound the nine cells. The uv cuts ignore any shrinking above, so a
  // squeezed corner still shows its whole picture.
  const float xs[4] = {px.x, px.x + l, px.x + px.width - rr, px.x + px.width};
  const float ys[4] = {px.y, px.y + bo, px.y + px.height - t, px.y + px.height};
  const float us[4] = {0, bu.x, 1 - bu.z, 1};
  const float vs[4] = {0, bu.y, 1 - bu.w, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      batch.Quad(Rect(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]),
                 Rect(us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]), color, sprite->texture());
}

void Image::DrawFilled(UIBatch& batch, const Rect& px, const Rect& uv, Vec2 ppu) const {
  const float amount = Math::Clamp01(fillAmount);
  if (amount <= 0.0f) return;
  const UITexture* tex = sprite ? sprite->texture() : nullptr;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect r = px, u = uv;
    if (fillMethod == FillMethod::Horizontal) {
      // Rect and uv are cut by the same share, so the picture is uncovered, not squeezed. At
      // amount 0.25 and origin 1, a 200 wide rect starts 150 further right.
      r.width *= amount;
      u.width *= amount;
      if (fillOrigin == 1) {
        r.x = px.x + px.width - r.width;
        u.x = uv.x + uv.width - u.width;
      }
    } else {
      r.height *= amount;
      u.height *= amount;
      if (fillOrigin == 1) {
        r.y = px.y + px.height - r.height;
        u.y = uv.y + uv.height - u.height;
      }
    }
    // A bordered sprite (a rounded bar) is sliced over the filled part, so its ends keep their
    // shape at every amount instead of the whole sprite being stretched along the bar.
    if (sprite && sprite->border() != Vec4(0))
      DrawSliced(batch, r, ppu);
    else
      batch.Quad(r, u, color, tex);
    return;
  }
  // Radial: a fan from the centre, split at the rect corners so every triangle has a
  // straight outer edge.
  const Vec2 c = px.center();
  const float hw = px.width * 0.5f, hh = px.height * 0.5f;
  // An empty rect would make uvOf divide by zero.
  if (hw <= 0 || hh <= 0) return;
  // Start angles for bottom, right, top and left, counterclockwise from the positive x axis.
  const float origins[4] = {-0.5f * Math::Pi, 0.0f, 0.5f * Math::Pi, Math::Pi};
  const float a0 = origins[std::clamp(fillOrigin, 0, 3)];
  const float dir = fillClockwise ? -1.0f : 1.0f;
  const float sweep = amount * 2.0f * Math::Pi;
  float steps[6];
  int n = 0;
  steps[n++] = 0.0f;
  const float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
  for (float ca : corners) {
    // Turns each corner's angle into the distance swept from the start, in [0, 2 pi). In a square
    // filled clockwise from the top to 0.5, the corners fall at 45, 135, 225 and 315 degrees; the
    // first two lie inside the 180 degree sweep, so the fan has three triangles.
    float s = std::fmod(dir * (ca - a0), 2.0f * Math::Pi);
    if (s < 0) s += 2.0f * Math::Pi;
    if (s > 1e-5f && s < sweep) steps[n++] = s;
  }
  steps[n++] = sweep;
  // The corners were added in a fixed order, not in sweep order, and the fan needs rising steps.
  for (int i = 1; i < n; ++i)  // at most six entries
    for (int j = i; j > 0 && steps[j - 1] > steps[j]; --j) std::swap(steps[j - 1], steps[j]);
  auto boundary = [&](float s) {
    const float a = a0 + dir * s;
    const Vec2 d(std::cos(a), std::sin(a));
    // The ray leaves through whichever side it meets first; the huge value rules out sides it runs
    // almost parallel to.
    const float t = std::min(std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f,
                             std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f);
    return c + d * t;
  };
  // Maps positions linearly, so the picture stays in place while the fan opens.
  auto uvOf = [&](Vec2 p) {
    return Vec2(uv.x + (p.x - px.x) / px.width * uv.width, uv.y + (p.y - px.y) / px.height * uv.height);
  };
  const Vec2 uc = uvOf(c);
  for (int i = 0; i + 1 < n; ++i) {
    const Vec2 p0 = boundary(steps[i]), p1 = boundary(steps[i + 1]);
    batch.Triangle(c, p0, p1, uc, uvOf(p0), uvOf(p1), color, tex);
  }
}

WK_ENUM(ImageType, {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
WK_ENUM(FillMethod, {{"Horizontal", FillMethod::Horizontal},
                     {"Vertical", FillMethod::Vertical},
                     {"Radial360", FillMethod::Radial360}});

WK_REGISTER(Image, Graphic) {
  t.Field("sprite", &Image::sprite);
  t.Field("imageType", &Image::type);  // "type" names the component itself
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("fillOrigin", &Image::fillOrigin);
  t.Field("fillAmount", &Image::fillAmount);
  t.Field("fillClockwise", &Image::fillClockwise);
  t.Field("preserveAspect", &Image::preserveAspect);
  t.Operation("SetNativeSize", &Image::SetNativeSize);
}
