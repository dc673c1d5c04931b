// The tweening library's entry points: timed changes of transforms and values, advanced every
// frame after the per-frame pass with the scaled frame time of the current World.
//
//   Tween::DOScale(backpack, 1.5f, 0.25f).SetEase(Ease::InOutQuad).SetLoops(2, LoopType::Yoyo);
//   Tween::To(image, [image] { return image->fill; }, [image](float v) { image->fill = v; }, 1.0f, 1.0f)
//       .SetEase(Ease::Linear);
//   Tween::PauseById(5);
//
// Every tween has a target (the Transform it moves, or the object given to To); the object that
// owns the target ends the tween, without its completion, when it is destroyed. Pausing ends a
// tween too: nothing resumes one. Start values are read when a tween starts after its delay.
// The default easing is OutQuad; a new tween first moves in the frame it was created in,
// unless a tween callback created it (then from the next frame).
#pragma once

#include <type_traits>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Transform.h"
#include "Engine/Tween/TweenHandle.h"

class Tween {
 public:
  // --- Transforms (the transform is the target) ------------------------------------------
  static TweenHandle DOMove(Transform* t, const Vec3& end, float duration);
  static TweenHandle DOLocalMove(Transform* t, const Vec3& end, float duration);
  // One local axis; the other two keep whatever they are given meanwhile.
  static TweenHandle DOLocalMoveX(Transform* t, float end, float duration);
  static TweenHandle DOLocalMoveY(Transform* t, float end, float duration);
  static TweenHandle DOLocalMoveZ(Transform* t, float end, float duration);
  // Hops along +Y of the space `end` is given in, `jumps` times, `power` high, landing on `end`.
  static TweenHandle DOJump(Transform* t, const Vec3& end, float power, int jumps, float duration);
  static TweenHandle DOLocalJump(Transform* t, const Vec3& end, float power, int jumps, float duration);
  // Euler degrees. Fast takes the shortest way; FastBeyond360 turns through the angles as given.
  static TweenHandle DORotate(Transform* t, const Vec3& endEuler, float duration,
                              RotateMode mode = RotateMode::Fast);
  static TweenHandle DOLocalRotate(Transform* t, const Vec3& endEuler, float duration,
                                   RotateMode mode = RotateMode::Fast);
  // Turns +Z towards a world point (read when the tween starts); with an axis constraint only that
  // Euler angle changes (Y: heading only).
  static TweenHandle DOLookAt(Transform* t, const Vec3& worldPoint, float duration,
                              AxisConstraint axis = AxisConstraint::None, const Vec3& up = Vec3(0, 1, 0));
  static TweenHandle DOScale(Transform* t, const Vec3& end, float duration);
  static TweenHandle DOScale(Transform* t, float end, float duration);
  // Shakes around the start value and ends exactly on it. `vibrato` swings per second,
  // `randomness` in degrees (0..180), strength per axis (degrees for rotation).
  static TweenHandle DOShakeScale(Transform* t, float duration, const Vec3& strength, int vibrato = 10,
                                  float randomness = 90.0f, bool fadeOut = true);
  static TweenHandle DOShakeScale(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                                  float randomness = 90.0f, bool fadeOut = true);
  static TweenHandle DOShakeRotation(Transform* t, float duration, const Vec3& strength, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);
  static TweenHandle DOShakeRotation(Transform* t, float duration, float strength = 90.0f, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);

  // --- Values through a getter and a setter ------------------------------------------------
  // The getter is read once, when the tween starts; the setter gets every step's value.
  // With a target (a component, transform, object or any pointer), Pause(target) ends the
  // tween, and so does the destruction of the object that owns a component/transform target.
  template <class T, class G, class S>
  static TweenHandle To(T* target, G getter, S setter, float end, float duration) {
    static_assert(std::is_invocable_r_v<float, G&>, "getter must return a float");
    return MakeValue(target, OwnerOf(target), IsComponent<T>(), WrapGetter<float>(std::move(getter)),
                     WrapSetter<float>(std::move(setter)), Vec4(end, 0, 0, 0), duration);
  }
  template <class T, class G, class S>
  static TweenHandle To(T* target, G getter, S setter, const Vec2& end, float duration) {
    static_assert(std::is_invocable_r_v<Vec2, G&>, "getter must return a Vec2");
    return MakeValue(target, OwnerOf(target), IsComponent<T>(), WrapGetter<Vec2>(std::move(getter)),
                     WrapSetter<Vec2>(std::move(setter)), Vec4(end, 0, 0), duration);
  }
  template <class T, class G, class S>
  static TweenHandle To(T* target, G getter, S setter, const Vec3& end, float duration) {
    static_assert(std::is_invocable_r_v<Vec3, G&>, "getter must return a Vec3");
    return MakeValue(target, OwnerOf(target), IsComponent<T>(), WrapGetter<Vec3>(std::move(getter)),
                     WrapSetter<Vec3>(std::move(setter)), Vec4(end, 0), duration);
  }
  // Without a target: reachable by id only (and ended when the scene unloads).
  template <class G, class S, class E>
  static TweenHandle To(G getter, S setter, const E& end, float duration) {
    return To(static_cast<void*>(nullptr), std::move(getter), std::move(setter), end, duration);
  }
  // A value running from `from` to `to`, handed to `onValue` every step.
  template <class F>
  static TweenHandle Float(float from, float to, float duration, F onValue) {
    return MakeFloat(from, to, duration, WrapSetter<float>(std::move(onValue)));
  }

  // --- Control ---------------------------------------------------------------------------
  // End every tween on the target without their completions; return how many ended.
  static int Pause(const void* target);
  static int Pause(const Transform* t) { return Pause(static_cast<const void*>(t)); }
  // An object's tweens: those on the object itself and on its transform.
  static int Pause(const GameObject* obj);
  static int PauseById(int id);
  static void KillAll();
  static bool IsTweening(const void* target);
  static bool IsTweeningId(int id);
  static int ActiveCount();
  // Preallocates the pool (the game asks for 5000 tweens; sequences are not pooled separately).
  static void SetCapacity(int tweens, int sequences);

  static TweenSystem& System();

 private:
  template <class T>
  static constexpr bool IsComponent() {
    return std::is_base_of_v<Component, std::remove_cv_t<T>>;
  }
  template <class T>
  static GameObject* OwnerOf(T* p) {
    using U = std::remove_cv_t<T>;
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<Component, U> || std::is_same_v<U, Transform>)
      return const_cast<U*>(p)->gameObject();
    else if constexpr (std::is_same_v<U, GameObject>)
      return const_cast<U*>(p);
    else
      return nullptr;
  }
  template <class V, class G>
  static InlineFunction<Vec4()> WrapGetter(G g) {
    return [g = std::move(g)]() mutable {
      if constexpr (std::is_same_v<V, float>)
        return Vec4(static_cast<float>(g()), 0, 0, 0);
      else if constexpr (std::is_same_v<V, Vec2>)
        return Vec4(Vec2(g()), 0, 0);
      else
        return Vec4(Vec3(g()), 0);
    };
  }
  template <class V, class S>
  static InlineFunction<void(const Vec4&)> WrapSetter(S s) {
    static_assert(std::is_invocable_v<S&, V>, "setter must take the tweened value");
    return [s = std::move(s)](const Vec4& v) mutable {
      if constexpr (std::is_same_v<V, float>)
        s(v.x);
      else if constexpr (std::is_same_v<V, Vec2>)
        s(Vec2(v));
      else
        s(Vec3(v));
    };
  }
  static TweenHandle MakeValue(const void* target, GameObject* owner, bool componentTarget,
                               InlineFunction<Vec4()> getter, InlineFunction<void(const Vec4&)> setter,
                               const Vec4& end, float duration);
  static TweenHandle MakeFloat(float from, float to, float duration,
                               InlineFunction<void(const Vec4&)> setter);
};
