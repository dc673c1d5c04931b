// The engine service that owns and advances every tween (order 300, after the per-frame pass).
// Game code uses the Tween facade and TweenHandle; this class holds the slot pool behind them.
//
// Slots live in fixed-size chunks that never move, so a callback may start or kill tweens
// (its own too) while it runs. Slots ended during the update pass are recycled after it.
// Each slot carries a generation that grows when its tween ends, so stale handles do nothing.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Core/World.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/InlineFunction.h"
#include "Engine/Tween/TweenOptions.h"

class Component;
class GameObject;
class Transform;

using TweenCallback = InlineFunction<void()>;

enum class TweenKind : uint8_t {
  Move,
  LocalMove,
  LocalMoveAxis,
  Jump,
  LocalJump,
  Rotate,
  LocalRotate,
  LookAt,
  Scale,
  ShakeScale,
  ShakeRotation,
  Value,  // float / Vec2 / Vec3 through a getter and a setter, or from a given start value
};

enum class TweenPhase : uint8_t { Free, Waiting, Running, Dead };

// Everything the update pass reads for one tween.
struct TweenState {
  uint32_t generation = 1;
  TweenPhase phase = TweenPhase::Free;
  TweenKind kind = TweenKind::Value;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  AxisConstraint axis = AxisConstraint::None;
  bool fadeOut = true;
  bool hasGetter = false;   // Value: read the start value when the tween starts
  bool quatValues = false;  // from/to hold quaternions (x, y, z, w)
  bool ownerIsComponentTarget = false;
  int id = INT_MIN;  // INT_MIN: no id
  int loops = 1;     // -1: endless
  int loopIndex = 0;
  float duration = 0.0f;
  float delay = 0.0f;
  double elapsed = 0.0;  // within the delay, then within the current loop
  Transform* transform = nullptr;
  const void* target = nullptr;
  GameObject* owner = nullptr;      // object whose destruction ends the tween
  uint32_t activePos = 0;           // index in the active lists
  Vec4 from{0.0f}, to{0.0f};        // current loop's ends
  Vec3 turnAxis{0.0f, 1.0f, 0.0f};  // quaternion ends: the turn from `from` to `to`, found once
  float turnAngle = 0.0f;
  Vec3 param{0.0f};           // jump: (power, jumps, -); shake: strength; look-at: world point
  Vec3 up{0.0f, 1.0f, 0.0f};  // look-at up vector
  float vibrato = 10.0f;
  float randomness = 90.0f;
  uint32_t seed = 0;
  // Shake: the random direction and the segment being travelled, so a frame costs a lerp.
  int shakeSegment = -1;
  Vec3 shakeBase{0.0f}, shakeA{0.0f}, shakeB{0.0f};
};

// Callables of one tween, kept apart from the state so the update pass stays compact.
struct TweenCallbacks {
  TweenCallback onStart, onUpdate, onComplete;
  InlineFunction<Vec4()> getter;
  InlineFunction<void(const Vec4&)> setter;
};

class TweenSystem : public EngineSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;

  int order() const override { return 300; }
  void AfterUpdate(float dt) override;
  void EndOfFrame() override;
  void OnSceneUnloaded() override;

  // Preallocates room for `tweens` tweens; more are still accepted, at the cost of an allocation.
  void Reserve(int tweens);

  // A fresh slot, already counted as active; the caller fills its state and callbacks.
  uint32_t Allocate(TweenKind kind, Transform* transform, const void* target, GameObject* owner);
  TweenState& State(uint32_t index) { return chunks_[index >> kChunkShift]->states[index & kChunkMask]; }
  const TweenState& State(uint32_t index) const {
    return chunks_[index >> kChunkShift]->states[index & kChunkMask];
  }
  TweenCallbacks& Callbacks(uint32_t index) {
    return chunks_[index >> kChunkShift]->callbacks[index & kChunkMask];
  }
  // The slot's state when `generation` still names a waiting or running tween, else null.
  TweenState* Live(uint32_t index, uint32_t generation);
  void SetId(uint32_t index, int id);

  // Ends tweens without their completion. Return how many ended.
  void Kill(uint32_t index);
  int KillTarget(const void* target);
  int KillTarget(const void* a, const void* b);  // either of two targets (an object and its transform)
  int KillId(int id);
  void KillAll();

  bool IsTweening(const void* target) const;
  bool IsTweeningId(int id) const;
  int activeCount() const;

 private:
  static constexpr uint32_t kChunkShift = 8;
  static constexpr uint32_t kChunkSize = 1u << kChunkShift;
  static constexpr uint32_t kChunkMask = kChunkSize - 1;
  struct Chunk {
    TweenState states[kChunkSize];
    TweenCallbacks callbacks[kChunkSize];
  };

  void AddChunk();
  void Advance(uint32_t index, float dt);
  bool Begin(uint32_t index);  // false when onStart ended the tween
  void Apply(TweenState& s, TweenCallbacks& cb, float t);
  void NextLoop(TweenState& s);
  void Finish(uint32_t index);
  void MarkDead(TweenState& s);
  void Compact();
  bool OwnerGone(const TweenState& s) const;

  World* world_;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<uint32_t> free_;              // slots ready for reuse (popped from the back)
  std::vector<uint32_t> active_;            // slots waiting or running, in creation order
  std::vector<const void*> activeTargets_;  // parallel to active_, for quick pause by target
  std::vector<int> activeIds_;              // parallel to active_
  std::vector<GameObject*> scratch_;
  bool inPass_ = false;
  bool dirty_ = false;  // some active slot is dead and awaits compaction
  bool grewWarned_ = false;
};
