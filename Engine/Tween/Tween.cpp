// Creation of each kind of tween and the library-wide controls, on the current World's system.
#include "Engine/Tween/Tween.h"

#include <algorithm>

#include "Engine/Core/World.h"

namespace {

// Turns each public call into one pool slot filled with the tween's kind, end value and options,
// and returns a handle to it. The calls on a transform check for null, let Make allocate the slot,
// then write what their kind needs; MakeValue and MakeFloat fill a slot without a transform.
// Nothing moves here: the start value of a transform tween is read later by the system, which also
// does all the stepping. The control calls at the end pass straight through to the same system.
Vec4 FromQuat(const Quat& q) {
  return Vec4(q.x, q.y, q.z, q.w);
}

// A freshly allocated slot on its way to becoming a handle. The state pointer stays good if the
// pool grows, because slots live in separately allocated chunks.
struct Made {
  TweenSystem* system;
  uint32_t index;
  TweenState* state;
  TweenHandle handle() const { return TweenHandle(system, index, state->generation); }
};

// The transform serves as both the thing moved and the target that Pause matches, and its object
// becomes the owner whose destruction ends the tween. A negative duration becomes 0, which
// finishes in the step that starts it.
Made Make(TweenKind kind, Transform* t, float duration) {
  TweenSystem& sys = Tween::System();
  const uint32_t index = sys.Allocate(kind, t, t, t ? t->gameObject() : nullptr);
  TweenState& s = sys.State(index);
  s.duration = std::max(0.0f, duration);
  return {&sys, index, &s};
}

// Only x of the end value is used, whichever axis is meant; the system picks the component to
// write from `axis`.
TweenHandle MoveAxis(Transform* t, AxisConstraint axis, float end, float duration) {
  if (!t) return {};
  Made m = Make(TweenKind::LocalMoveAxis, t, duration);
  m.state->axis = axis;
  m.state->to.x = end;
  return m.handle();
}

TweenHandle Jump(TweenKind kind, Transform* t, const Vec3& end, float power, int jumps, float duration) {
  if (!t) return {};
  Made m = Make(kind, t, duration);
  m.state->to = Vec4(end, 0.0f);
  // Packs the hop height into x and the hop count into y, where the system's Jump step reads them.
  // Fewer than one jump counts as one.
  m.state->param = Vec3(power, static_cast<float>(std::max(1, jumps)), 0.0f);
  return m.handle();
}

TweenHandle Rotate(TweenKind kind, Transform* t, const Vec3& endEuler, float duration, RotateMode mode) {
  if (!t) return {};
  Made m = Make(kind, t, duration);
  // Decides how from and to are read from here on: quaternions for Fast, plain Euler degrees
  // otherwise. A quaternion cannot tell a 360 degree turn from none, so FastBeyond360 must keep
  // the angles.
  m.state->quatValues = mode == RotateMode::Fast;
  m.state->to = m.state->quatValues ? FromQuat(Math::Euler(endEuler)) : Vec4(endEuler, 0.0f);
  return m.handle();
}

// No end value is written, since a shake swings around its start value and returns to it. The
// strength goes into param, one component per axis.
TweenHandle Shake(TweenKind kind, Transform* t, float duration, const Vec3& strength, int vibrato,
                  float randomness, bool fadeOut) {
  if (!t) return {};
  Made m = Make(kind, t, duration);
  m.state->param = strength;
  // At least one swing per second, so zero or negative input still shakes.
  m.state->vibrato = static_cast<float>(std::max(1, vibrato));
  m.state->randomness = std::clamp(randomness, 0.0f, 180.0f);
  m.state->fadeOut = fadeOut;
  // Marks from as a quaternion; the system leaves out the turn preparation for this kind because
  // there is no end rotation.
  m.state->quatValues = kind == TweenKind::ShakeRotation;
  m.state->ease = Ease::Linear;  // a shake spreads its swings evenly unless told otherwise
  return m.handle();
}

}  // namespace

// Each call looks up the current World, so one must exist; a handle keeps the system it was
// created on.
TweenSystem& Tween::System() {
  return World::Current()->Service<TweenSystem>();
}

TweenHandle Tween::DOMove(Transform* t, const Vec3& end, float duration) {
  if (!t) return {};
  Made m = Make(TweenKind::Move, t, duration);
  m.state->to = Vec4(end, 0.0f);
  return m.handle();
}

TweenHandle Tween::DOLocalMove(Transform* t, const Vec3& end, float duration) {
  if (!t) return {};
  Made m = Make(TweenKind::LocalMove, t, duration);
  m.state->to = Vec4(end, 0.0f);
  return m.handle();
}

TweenHandle Tween::DOLocalMoveX(Transform* t, float end, float duration) {
  return MoveAxis(t, AxisConstraint::X, end, duration);
}
TweenHandle Tween::DOLocalMoveY(Transform* t, float end, float duration) {
  return MoveAxis(t, AxisConstraint::Y, end, duration);
}
TweenHandle Tween::DOLocalMoveZ(Transform* t, float end, float duration) {
  return MoveAxis(t, AxisConstraint::Z, end, duration);
}

TweenHandle Tween::DOJump(Transform* t, const Vec3& end, float power, int jumps, float duration) {
  return Jump(TweenKind::Jump, t, end, power, jumps, duration);
}
TweenHandle Tween::DOLocalJump(Transform* t, const Vec3& end, float power, int jumps, float duration) {
  return Jump(TweenKind::LocalJump, t, end, power, jumps, duration);
}

TweenHandle Tween::DORotate(Transform* t, const Vec3& endEuler, float duration, RotateMode mode) {
  return Rotate(TweenKind::Rotate, t, endEuler, duration, mode);
}
TweenHandle Tween::DOLocalRotate(Transform* t, const Vec3& endEuler, float duration, RotateMode mode) {
  return Rotate(TweenKind::LocalRotate, t, endEuler, duration, mode);
}

TweenHandle Tween::DOLookAt(Transform* t, const Vec3& worldPoint, float duration, AxisConstraint axis,
                            const Vec3& up) {
  if (!t) return {};
  Made m = Make(TweenKind::LookAt, t, duration);
  // The end rotation cannot be known yet: the system works it out from this point and the
  // transform's position when the tween starts.
  m.state->param = worldPoint;
  m.state->axis = axis;
  m.state->up = up;
  m.state->quatValues = true;
  return m.handle();
}

TweenHandle Tween::DOScale(Transform* t, const Vec3& end, float duration) {
  if (!t) return {};
  Made m = Make(TweenKind::Scale, t, duration);
  m.state->to = Vec4(end, 0.0f);
  return m.handle();
}
TweenHandle Tween::DOScale(Transform* t, float end, float duration) {
  return DOScale(t, Vec3(end), duration);
}

TweenHandle Tween::DOShakeScale(Transform* t, float duration, const Vec3& strength, int vibrato,
                                float randomness, bool fadeOut) {
  return Shake(TweenKind::ShakeScale, t, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle Tween::DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness,
                                bool fadeOut) {
  return Shake(TweenKind::ShakeScale, t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}
TweenHandle Tween::DOShakeRotation(Transform* t, float duration, const Vec3& strength, int vibrato,
                                   float randomness, bool fadeOut) {
  return Shake(TweenKind::ShakeRotation, t, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle Tween::DOShakeRotation(Transform* t, float duration, float strength, int vibrato,
                                   float randomness, bool fadeOut) {
  return Shake(TweenKind::ShakeRotation, t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

// Builds the slot behind the To overloads, whose values of one to three floats all arrive as a
// Vec4. With no owner, the tween is not tied to any object's lifetime.
TweenHandle Tween::MakeValue(const void* target, GameObject* owner, bool componentTarget,
                             InlineFunction<Vec4()> getter, InlineFunction<void(const Vec4&)> setter,
                             const Vec4& end, float duration) {
  TweenSystem& sys = System();
  const uint32_t index = sys.Allocate(TweenKind::Value, nullptr, target, owner);
  TweenState& s = sys.State(index);
  s.duration = std::max(0.0f, duration);
  // Has to be read before the getter is moved into the slot below, which leaves the parameter
  // empty.
  s.hasGetter = static_cast<bool>(getter);
  // Asks for the extra check that the component itself still exists, which needs an owner to
  // search.
  s.ownerIsComponentTarget = componentTarget && owner;
  s.to = end;
  TweenCallbacks& cb = sys.Callbacks(index);
  cb.getter = std::move(getter);
  cb.setter = std::move(setter);
  return TweenHandle(&sys, index, s.generation);
}

// The start value is known now and no getter is installed, so it survives the start of the tween.
// Having no target, the tween can be found by id or handle only.
TweenHandle Tween::MakeFloat(float from, float to, float duration, InlineFunction<void(const Vec4&)> setter) {
  TweenSystem& sys = System();
  const uint32_t index = sys.Allocate(TweenKind::Value, nullptr, nullptr, nullptr);
  TweenState& s = sys.State(index);
  s.duration = std::max(0.0f, duration);
  s.from = Vec4(from, 0, 0, 0);
  s.to = Vec4(to, 0, 0, 0);
  sys.Callbacks(index).setter = std::move(setter);
  return TweenHandle(&sys, index, s.generation);
}

// Ends the matching tweens for good and returns how many there were.
int Tween::Pause(const void* target) {
  return System().KillTarget(target);
}

// Covers tweens on the object and on its transform, but not those whose target is another
// component of the object.
int Tween::Pause(const GameObject* obj) {
  if (!obj) return 0;
  return System().KillTarget(obj, obj->transform());
}

int Tween::PauseById(int id) {
  return System().KillId(id);
}
void Tween::KillAll() {
  System().KillAll();
}
bool Tween::IsTweening(const void* target) {
  return System().IsTweening(target);
}
bool Tween::IsTweeningId(int id) {
  return System().IsTweeningId(id);
}
int Tween::ActiveCount() {
  return System().activeCount();
}

// Only ever grows the pool, rounded up to whole chunks; the second argument has no effect.
void Tween::SetCapacity(int tweens, int /*sequences*/) {
  System().Reserve(tweens);
}
