// Tweens of UI elements, built on the tweening library's getter/setter tweens:
//
//   UITween::DOFillAmount(bar, 0.75f, 0.3f).SetEase(Ease::OutQuad);
//   UITween::DOAnchorPos(icon, Vec2(0, 0), 0.35f).SetEase(Ease::InBack);
//
// A fill tween targets the Image; an anchored-position tween targets the element's Transform,
// so stopping the tweens of an object's transform (Tween::Pause(transform)) stops it too.
#pragma once

#include "Engine/Tween/Tween.h"

class Image;
class RectTransform;

class UITween {
 public:
  static TweenHandle DOFillAmount(Image* image, float end, float duration);
  static TweenHandle DOAnchorPos(RectTransform* rect, Vec2 end, float duration);
};
