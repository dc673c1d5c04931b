// Plays a controller on the parts of a model: the parts are the objects below this one (or
// this one) whose names the controller's clips use, found once when the controller is bound.
// Parameters drive the controller's transitions; clip events call the named operation on every
// live component of this object. The animation system evaluates every enabled animator after
// the per-frame pass, so values set in Update show in the same frame.
//
//   animator->SetFloat(kBlend, 0.5f);          // kBlend = Animator::StringToHash("Blend")
//   animator->SetTrigger("Start");             // names work too; they are hashed, not searched
//   animator->SetController(propSet);          // swap the animation set; matching parameters keep their values
//
// Enabling the animator again (a pooled object coming back) restarts it: default state and the
// controller's default parameter values.
//
// With cullingMode CullUpdateTransforms, an animator whose object is out of the main camera's
// view (no point within cullingRadius of it can be seen) keeps playing, switching states and
// firing its events, but neither samples its clips nor writes its parts: the parts keep their
// last pose, and the first frame back in view writes the current one. Walkers far from the
// keeper then cost only their state machine.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Component.h"

struct Operation;

class Animator : public Component {
 public:
  // At most this many part transforms are written by one animator; further parts are ignored
  // (reported once at bind).
  static constexpr int kMaxParts = 32;

  // Authored: the controller the animator starts with, and a playback speed multiplier.
  AnimatorController* controller = nullptr;
  float speed = 1.0f;
  enum class CullingMode { AlwaysAnimate, CullUpdateTransforms };
  CullingMode cullingMode = CullingMode::AlwaysAnimate;
  float cullingRadius = 4.0f;  // metres around the object that must all be out of view

  static uint32_t StringToHash(std::string_view name) { return AnimatorHash(name); }

  // Swaps the animation set. The same controller again changes nothing; a new one starts in its
  // default state, blending in from the current pose over the controller's swap fade.
  void SetController(AnimatorController* c);
  AnimatorController* runtimeAnimatorController() const { return controller; }

  // Unknown parameter names are ignored (and reported once per name).
  void SetFloat(uint32_t id, float v);
  void SetInteger(uint32_t id, int v);
  void SetBool(uint32_t id, bool v);
  void SetTrigger(uint32_t id);
  void ResetTrigger(uint32_t id);
  float GetFloat(uint32_t id) const;
  int GetInteger(uint32_t id) const;
  bool GetBool(uint32_t id) const;
  bool HasParameter(uint32_t id) const;
  void SetFloat(std::string_view n, float v) { SetFloat(StringToHash(n), v); }
  void SetInteger(std::string_view n, int v) { SetInteger(StringToHash(n), v); }
  void SetBool(std::string_view n, bool v) { SetBool(StringToHash(n), v); }
  void SetTrigger(std::string_view n) { SetTrigger(StringToHash(n)); }
  void ResetTrigger(std::string_view n) { ResetTrigger(StringToHash(n)); }
  float GetFloat(std::string_view n) const { return GetFloat(StringToHash(n)); }
  int GetInteger(std::string_view n) const { return GetInteger(StringToHash(n)); }
  bool GetBool(std::string_view n) const { return GetBool(StringToHash(n)); }

  // Playback, as seen from outside. The "current" state is the one being entered while a
  // cross-fade runs.
  int currentState() const { return active_.state; }
  bool IsInState(std::string_view name) const;
  const char* currentStateName() const;
  float normalizedTime() const { return active_.normalized; }
  bool IsInTransition() const { return fading_; }
  // 0..1 progress of the running cross-fade; 1 when none runs.
  float transitionProgress() const;
  int boundPartCount() const { return partCount_; }
  // The transform bound to a part name, or null.
  Transform* BoundPart(std::string_view name) const;

  // Finds the parts and event receivers again (a model rebuilt below the animator).
  void Rebind();
  // One step of playback; the animation system calls it for every enabled animator. Without
  // `writePose` (culled) the parts are left as they are.
  void Evaluate(float dt, bool writePose = true);
  // The last step left the parts alone (see cullingMode).
  bool wasCulled() const { return culled_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Playback {
    int state = -1;
    float normalized = 0;  // loops counted: 2.5 is half-way through the third pass
    bool fresh = true;     // not advanced yet: events at the very start are still due
  };
  struct Part {
    Transform* transform = nullptr;
    Vec3 restPosition{0};
    Quat restRotation{1, 0, 0, 0};
    Vec3 restScale{1};
    uint8_t channels = 0;
  };
  struct EventCall {
    Component* component;
    const Operation* op;
  };
  struct EventBinding {
    uint32_t begin = 0, end = 0;  // range in eventCalls_
  };
  struct PendingEvent {
    uint32_t clip, event;
  };
  using Pose = std::array<PartPose, kMaxParts>;

  void ReserveBindLists();
  void BindParameters(AnimatorController* next);
  void BindParts();
  void BindEvents();
  void EnsureBound();
  void Restart();
  int Param(uint32_t id) const;
  bool ConditionsHold(const AnimatorController::Transition& t, float normalized) const;
  void StartTransition(const AnimatorController::Transition& t);
  bool CheckTransitions();
  float StateLength(int state) const;
  void Advance(Playback& p, float dt, bool fireEvents);
  void QueueEvents(uint32_t clip, float fromTime, float toTime, float length, bool loop);
  void SampleState(const Playback& p, Pose& out);
  void WritePose();
  void DispatchEvents();
  void WarnUnknown(uint32_t id) const;

  AnimatorController* bound_ = nullptr;  // the controller parameters and parts belong to
  std::vector<float> values_;
  std::vector<float> swapValues_;                                  // scratch of BindParameters
  std::vector<std::pair<const std::string*, int>> slotScratch_;    // scratch of BindParts
  std::vector<Transform*> searchScratch_;                          // scratch of BindParts
  bool partsBound_ = false;
  Playback active_, source_;
  bool fading_ = false;
  bool fadeFromSnapshot_ = false;
  float fadeElapsed_ = 0, fadeDuration_ = 0;
  bool evaluated_ = false;    // a pose has been written since the last restart
  bool poseCurrent_ = false;  // pose_ is laid out by the current parts
  bool culled_ = false;

  std::array<Part, kMaxParts> parts_{};
  int partCount_ = 0;
  std::vector<std::vector<int8_t>> trackSlots_;  // [clip][track] -> part slot, -1 when unbound
  std::vector<EventCall> eventCalls_;
  std::vector<std::vector<EventBinding>> eventBindings_;  // [clip][event]
  size_t boundComponentCount_ = 0;
  uint32_t bindGeneration_ = 0;

  std::array<PendingEvent, 16> pending_{};
  int pendingCount_ = 0;

  Pose pose_{}, snapshot_{}, scratchA_{}, scratchB_{};
  mutable std::vector<uint32_t> warned_;
};
