// Easing curves of the tweening library (Robert Penner's equations, back overshoot 1.70158).
// Authored data names them as spelled here: "Linear", "InOutQuad", "InBack", "OutBounce"...
#pragma once

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

namespace Easing {
// Eased progress for t in [0, 1]; 0 maps to 0 and 1 to 1. Back and elastic curves leave [0, 1]
// on the way (InBack dips below 0 early, OutBack overshoots 1 late).
float Evaluate(Ease ease, float t);
}  // namespace Easing
