// Penner's easing equations, written for normalised time, and the authored names of the curves.
#include "Engine/Tween/Ease.h"

#include <cmath>

#include "Engine/Reflect/Registry.h"

// Ties each curve's authored name to its enum value, then turns normalised time into eased
// progress. Evaluate settles both ends first and picks a formula in one switch; the bounce curves
// and two of the elastic ones go through the helpers below, with the In form mirrored from the Out
// form. Nothing is stored between calls, so a result depends on the curve and the time alone. A
// new curve needs an enum value, a name here and a case in Evaluate, since a value without a case
// comes out linear.
WK_ENUM(Ease, {{"Linear", Ease::Linear},
               {"InSine", Ease::InSine},
               {"OutSine", Ease::OutSine},
               {"InOutSine", Ease::InOutSine},
               {"InQuad", Ease::InQuad},
               {"OutQuad", Ease::OutQuad},
               {"InOutQuad", Ease::InOutQuad},
               {"InCubic", Ease::InCubic},
               {"OutCubic", Ease::OutCubic},
               {"InOutCubic", Ease::InOutCubic},
               {"InQuart", Ease::InQuart},
               {"OutQuart", Ease::OutQuart},
               {"InOutQuart", Ease::InOutQuart},
               {"InQuint", Ease::InQuint},
               {"OutQuint", Ease::OutQuint},
               {"InOutQuint", Ease::InOutQuint},
               {"InExpo", Ease::InExpo},
               {"OutExpo", Ease::OutExpo},
               {"InOutExpo", Ease::InOutExpo},
               {"InCirc", Ease::InCirc},
               {"OutCirc", Ease::OutCirc},
               {"InOutCirc", Ease::InOutCirc},
               {"InElastic", Ease::InElastic},
               {"OutElastic", Ease::OutElastic},
               {"InOutElastic", Ease::InOutElastic},
               {"InBack", Ease::InBack},
               {"OutBack", Ease::OutBack},
               {"InOutBack", Ease::InOutBack},
               {"InBounce", Ease::InBounce},
               {"OutBounce", Ease::OutBounce},
               {"InOutBounce", Ease::InOutBounce}});

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
// About 2.595. Both halves of InOutBack use it, which makes their slopes agree where they join at
// t = 0.5.
constexpr float kBackInOut = kBack * 1.525f;

// Each branch re-centres t on the bottom of its dip and adds the height of that dip, so
// neighbouring arcs meet at 1. At t = 2/2.75 the second arc gives 7.5625 * (0.5/2.75)^2 + 0.75 =
// 0.25 + 0.75. The constants depend on each other: changing one opens a jump at a joint.
float OutBounce(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// Elastic with amplitude 1 and period 0.3 (0.45 for in-out), as Penner's defaults.
float OutElastic(float t) {
  // s is a quarter period, so at t = 0 the sine is sin(-pi/2) = -1 and the result is 0.
  constexpr float p = 0.3f, s = p / 4.0f;
  return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) + 1.0f;
}

}  // namespace

namespace Easing {

float Evaluate(Ease ease, float t) {
  // The ends are returned outright because some formulas only come near them: InExpo would give
  // 2^-10, about 0.001, at t = 0. This also keeps the square roots of the Circ curves away from
  // negative arguments.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      // Both halves give 0.5 at t = 0.5, as in the other in-out curves: 2 * 0.25, and -1 + 3 *
      // 0.5.
      return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 2.0f * t - 2.0f;
      return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      const float u = t - 1.0f;
      // An even power loses the sign of u, so it is subtracted from 1; the odd powers of OutCubic
      // and OutQuint stay negative and are added.
      return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      const float u = t - 1.0f;
      return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint: {
      const float u = t - 1.0f;
      return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.0f * t * t * t * t * t;
      const float u = 2.0f * t - 2.0f;
      return 0.5f * u * u * u * u * u + 1.0f;
    }
    case Ease::InExpo:
      return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
      return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                      : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: {
      const float u = t - 1.0f;
      return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Ease::InElastic:
      // Mirrors the Out curve in both time and value.
      return 1.0f - OutElastic(1.0f - t);
    case Ease::OutElastic:
      return OutElastic(t);
    case Ease::InOutElastic: {
      constexpr float p = 0.45f, s = p / 4.0f;
      // u runs from -1 to 1, and both branches reach 0.5 at u = 0.
      const float u = 2.0f * t - 1.0f;
      if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * kPi) / p);
      return 0.5f * std::pow(2.0f, -10.0f * u) * std::sin((u - s) * (2.0f * kPi) / p) + 1.0f;
    }
    case Ease::InBack:
      // Negative while t is below kBack / (kBack + 1), about 0.63, with its lowest value near -0.1
      // at t = 0.42.
      return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
    }
    case Ease::InOutBack: {
      const float u = 2.0f * t;
      if (u < 1.0f) return 0.5f * (u * u * ((kBackInOut + 1.0f) * u - kBackInOut));
      const float w = u - 2.0f;
      return 0.5f * (w * w * ((kBackInOut + 1.0f) * w + kBackInOut) + 2.0f);
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half plays a whole bounce at double speed and half height; at t = 0.25 the first half
      // is 0.5 * (1 - OutBounce(0.5)).
      return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
  }
  return t;
}

}  // namespace Easing
