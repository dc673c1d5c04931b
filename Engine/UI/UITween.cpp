// UITween: fill amount and anchored position through Tween::To.
#include "Engine/UI/UITween.h"

#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"

// Wraps element properties in getter/setter tweens. The fill target is clamped to 0..1, so an end
// of 1.5 stops at 1.
TweenHandle UITween::DOFillAmount(Image* image, float end, float duration) {
  return Tween::To(
      image, [image] { return image->GetFillAmount(); }, [image](float v) { image->SetFillAmount(v); },
      Math::Clamp01(end), duration);
}

// The lambdas hold the raw rect, so it must outlive the tween.
TweenHandle UITween::DOAnchorPos(RectTransform* rect, Vec2 end, float duration) {
  return Tween::To(
      rect->transform(), [rect] { return rect->anchoredPosition; }, [rect](Vec2 v) { rect->anchoredPosition = v; },
      end, duration);
}
