// Animator playback: parameters, transitions, cross-fades, pose blending and clip events.
#include "Engine/Animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"

// Runs a state machine over animation clips and writes the result to named part transforms as
// offsets from their rest pose. One step in Evaluate binds what changed, takes at most one
// transition, advances time, samples and blends, writes the parts and then runs the clip events
// that came due. Parameter values, track slots and event calls are lists indexed through the bound
// controller, so BindParameters, BindParts and BindEvents rebuild them in that order when it
// changes. A cross-fade starts from the state being left or from a snapshot, which is laid out by
// part slot.
WK_ENUM(Animator::CullingMode, {{"AlwaysAnimate", Animator::CullingMode::AlwaysAnimate},
                                 {"CullUpdateTransforms", Animator::CullingMode::CullUpdateTransforms}});

// Writing the controller field directly does not bind it. The difference between controller and
// bound_ is noticed at the next setter, Restart or Evaluate, through EnsureBound.
WK_REGISTER(Animator, Component) {
  t.Field("controller", &Animator::controller);
  t.Field("speed", &Animator::speed);
  t.Field("cullingMode", &Animator::cullingMode);
  t.Field("cullingRadius", &Animator::cullingRadius);
}

namespace {

constexpr float kEpsilon = 1e-4f;

// The two motions of a 1-D blend that bracket `v`, and the weight of the second.
struct BlendPick {
  int first = 0, second = 0;
  float weight = 0;
};

// Relies on motions sorted by ascending threshold. With thresholds 0, 1 and 3 and v = 2 it picks
// motions 1 and 2 with weight (2 - 1) / (3 - 1) = 0.5. Values outside the range, and states
// without a blend parameter, yield a single motion with weight 0.
BlendPick PickMotions(const AnimatorController::State& s, float v) {
  BlendPick b;
  const auto& m = s.motions;
  const int n = static_cast<int>(m.size());
  if (n <= 1 || s.blendParameter < 0 || v <= m.front().threshold) return b;
  if (v >= m.back().threshold) {
    b.first = b.second = n - 1;
    return b;
  }
  int i = 0;
  while (i + 1 < n && m[static_cast<size_t>(i + 1)].threshold <= v) ++i;
  b.first = i;
  b.second = std::min(i + 1, n - 1);
  const float span = m[static_cast<size_t>(b.second)].threshold - m[static_cast<size_t>(i)].threshold;
  b.weight = span > 0 ? (v - m[static_cast<size_t>(i)].threshold) / span : 0.0f;
  return b;
}

Quat Nlerp(const Quat& a, Quat b, float t) {
  // q and -q are the same rotation, so flipping the sign takes the shorter way round instead of
  // nearly a full turn.
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                             a.z + (b.z - a.z) * t));
}

// out may be the same object as a or b, because each field is computed from its own old value
// before it is overwritten. SampleState and Evaluate both blend in place this way.
void BlendInto(PartPose& out, const PartPose& a, const PartPose& b, float t) {
  out.position = a.position + (b.position - a.position) * t;
  out.rotation = Nlerp(a.rotation, b.rotation, t);
  out.scale = a.scale + (b.scale - a.scale) * t;
}

// Turns a normalized time, which counts passes, into seconds in the clip. For a 2 second clip,
// 2.25 gives 0.5 when it loops and 2, the last frame, when it does not.
float ClipTime(const AnimationClip& c, float normalized) {
  if (c.loop()) return (normalized - std::floor(normalized)) * c.length();
  return std::clamp(normalized, 0.0f, 1.0f) * c.length();
}

}  // namespace

// --- Parameters --------------------------------------------------------------------------

void Animator::BindParameters(AnimatorController* next) {
  // Keep what the game has set where the new set has a parameter of the same name. The
  // scratch list keeps its storage, so swapping between known sets allocates nothing.
  std::vector<float>& values = swapValues_;
  values.clear();
  if (next) {
    values.reserve(next->parameters().size());
    for (const auto& p : next->parameters()) {
      // Values are matched by name hash, not by position, since the two controllers may order
      // their parameters differently. This has to run while values_ and bound_ still describe the
      // old set.
      float v = p.defaultValue;
      if (bound_) {
        const int old = bound_->FindParameter(p.hash);
        if (old >= 0) v = values_[static_cast<size_t>(old)];
      }
      // The name may have had another type in the old set, so the value is brought to the new one:
      // 2.6 becomes 1 for a bool and 3 for an int.
      if (p.type == AnimatorController::ParamType::Bool || p.type == AnimatorController::ParamType::Trigger)
        v = v != 0 ? 1.0f : 0.0f;
      if (p.type == AnimatorController::ParamType::Int) v = std::round(v);
      values.push_back(v);
    }
  }
  // Blending in needs a pose that was really written and parts to carry it; otherwise the new set
  // starts with a cut. If the parts were rebound since the last written pose, pose_ no longer
  // matches the slots, and the snapshot that BindParts already rearranged is kept.
  const bool blendIn = evaluated_ && bound_ && next && next->swapFade() > 0 && partsBound_;
  if (blendIn && poseCurrent_) snapshot_ = pose_;
  values_.swap(values);
  bound_ = next;
  controller = next;
  active_ = Playback{};
  source_ = Playback{};
  fading_ = false;
  fadeFromSnapshot_ = false;
  pendingCount_ = 0;
  if (next) active_.state = next->defaultState();
  if (blendIn) {
    fading_ = true;
    fadeFromSnapshot_ = true;
    fadeElapsed_ = 0;
    fadeDuration_ = next->swapFade();
  }
  // Before the first binding this is left to Evaluate, which calls BindParts when partsBound_ is
  // false. With no next controller it still runs, to return the old parts to rest.
  if (partsBound_ || !next) BindParts();  // at once, so the snapshot follows the parts
}

int Animator::Param(uint32_t id) const { return bound_ ? bound_->FindParameter(id) : -1; }

void Animator::WarnUnknown(uint32_t id) const {
  if (std::find(warned_.begin(), warned_.end(), id) != warned_.end()) return;
  warned_.push_back(id);
  Log::Warning("Animator on '%s': the controller has no parameter with hash %u",
               gameObject() ? gameObject()->name().c_str() : "?", id);
}

void Animator::EnsureBound() {
  if (controller != bound_) BindParameters(controller);
}

// The other setters end up here, so binding and the unknown-name warning are handled in one place.
// Binding comes first because the index from Param is valid only for the values_ of bound_.
void Animator::SetFloat(uint32_t id, float v) {
  EnsureBound();
  const int i = Param(id);
  if (i < 0) return WarnUnknown(id);
  values_[static_cast<size_t>(i)] = v;
}

void Animator::SetInteger(uint32_t id, int v) { SetFloat(id, static_cast<float>(v)); }

void Animator::SetBool(uint32_t id, bool v) { SetFloat(id, v ? 1.0f : 0.0f); }

// The trigger stays at 1 until a transition that tests it is taken, ResetTrigger clears it or the
// animator restarts.
void Animator::SetTrigger(uint32_t id) { SetFloat(id, 1.0f); }

void Animator::ResetTrigger(uint32_t id) {
  EnsureBound();
  const int i = Param(id);
  if (i >= 0) values_[static_cast<size_t>(i)] = 0;
}

// A const getter cannot bind, so while a newly assigned controller waits to be bound it reads 0,
// as it does for an unknown parameter. HasParameter asks the assigned controller itself and needs
// no binding.
float Animator::GetFloat(uint32_t id) const {
  const int i = controller == bound_ ? Param(id) : -1;
  return i < 0 ? 0.0f : values_[static_cast<size_t>(i)];
}

int Animator::GetInteger(uint32_t id) const { return static_cast<int>(std::lround(GetFloat(id))); }

bool Animator::GetBool(uint32_t id) const { return GetFloat(id) != 0; }

bool Animator::HasParameter(uint32_t id) const {
  return controller && controller->FindParameter(id) >= 0;
}

void Animator::SetController(AnimatorController* c) {
  // Both pointers are compared because controller may have been assigned directly, leaving bound_
  // on the old set.
  if (c == bound_ && c == controller) return;
  controller = c;
  BindParameters(c);
}

// --- Binding -------------------------------------------------------------------------------

void Animator::Rebind() {
  if (controller != bound_) {
    BindParameters(controller);
  }
  BindParts();
}

// Gives each distinct part name one slot and maps every clip track to a slot. The old parts and
// snapshot are copied first, since parts_ and snapshot_ are overwritten while old entries are
// still being looked up by transform.
void Animator::BindParts() {
  std::array<Part, kMaxParts> old = parts_;
  const int oldCount = partCount_;
  const Pose oldSnapshot = snapshot_;
  partCount_ = 0;
  // The slot lists keep their storage across swaps (inner lists are reassigned, not rebuilt).
  for (auto& slots : trackSlots_) slots.clear();

  if (bound_ && gameObject()) {
    // Every part the controller's clips name, found once per swap, nearest to this object first.
    std::vector<std::pair<const std::string*, int>>& slotOf = slotScratch_;
    std::vector<Transform*>& queue = searchScratch_;
    slotOf.clear();
    auto find = [&](const std::string& name) -> Transform* {
      queue.clear();
      queue.push_back(transform());
      for (size_t head = 0; head < queue.size(); ++head) {  // breadth first over a flat list
        Transform* t = queue[head];
        if (t->gameObject()->name() == name) return t;
        for (Transform* c : t->children()) queue.push_back(c);
      }
      return nullptr;
    };
    bool capped = false;
    if (trackSlots_.size() < bound_->clips().size()) trackSlots_.resize(bound_->clips().size());
    for (size_t ci = 0; ci < bound_->clips().size(); ++ci) {
      const AnimationClip* clip = bound_->clips()[ci];
      if (!clip) continue;
      trackSlots_[ci].assign(clip->tracks().size(), -1);
      for (size_t ti = 0; ti < clip->tracks().size(); ++ti) {
        const auto& track = clip->tracks()[ti];
        auto it = std::find_if(slotOf.begin(), slotOf.end(),
                               [&](const auto& e) { return *e.first == track.part; });
        int slot = -1;
        if (it != slotOf.end()) {
          slot = it->second;
        } else {
          Transform* t = find(track.part);
          // A name that is not found, or comes after the slots run out, is remembered with slot -1
          // as well, so later tracks of that name do not repeat the search.
          if (t && partCount_ < kMaxParts) {
            slot = partCount_++;
            Part& p = parts_[static_cast<size_t>(slot)];
            p = Part{};
            p.transform = t;
            // A part seen before keeps its rest pose; the current pose is animated, not rest.
            bool known = false;
            for (int o = 0; o < oldCount; ++o) {
              if (old[static_cast<size_t>(o)].transform == t) {
                p = old[static_cast<size_t>(o)];
                // Channels are gathered anew from the new clips' tracks; a stale bit would make
                // WritePose write something no current clip animates.
                p.channels = 0;
                snapshot_[static_cast<size_t>(slot)] = oldSnapshot[static_cast<size_t>(o)];
                known = true;
                break;
              }
            }
            if (!known) {
              // The first binding captures the rest pose from the transform as it stands, so this
              // must happen before the animator writes to the part.
              p.restPosition = t->localPosition();
              p.restRotation = t->localRotation();
              p.restScale = t->localScale();
              snapshot_[static_cast<size_t>(slot)] = PartPose{};
            }
          } else if (t) {
            capped = true;
          }
          slotOf.emplace_back(&track.part, slot);
        }
        if (slot >= 0) {
          trackSlots_[ci][ti] = static_cast<int8_t>(slot);
          parts_[static_cast<size_t>(slot)].channels |= track.channels;
        }
      }
    }
    if (capped)
      Log::Warning("Animator on '%s': more than %d animated parts; the rest stay still",
                   gameObject()->name().c_str(), kMaxParts);
  }

  // Parts the new set does not animate go back to their rest pose.
  for (int o = 0; o < oldCount; ++o) {
    // Comparison is by transform, because a part that stays may have moved to another slot.
    // Without the reset, a part dropped by the new set would stay frozen in its last animated
    // pose.
    const Part& p = old[static_cast<size_t>(o)];
    bool still = false;
    for (int n = 0; n < partCount_ && !still; ++n) still = parts_[static_cast<size_t>(n)].transform == p.transform;
    if (still || !p.transform) continue;
    p.transform->SetLocalPosition(p.restPosition);
    p.transform->SetLocalRotation(p.restRotation);
    p.transform->SetLocalScale(p.restScale);
  }
  partsBound_ = true;
  // pose_ still has the old slot order, so it must not be copied into the snapshot until the next
  // written pose.
  poseCurrent_ = false;
  BindEvents();
}

// Looks up the receivers of each clip event once, so firing needs no search by name. Raising the
// generation tells a DispatchEvents further up the call stack that its indices are out of date.
void Animator::BindEvents() {
  ++bindGeneration_;
  eventCalls_.clear();
  for (auto& b : eventBindings_) b.clear();  // storage kept for the next swap
  boundComponentCount_ = gameObject() ? gameObject()->components().size() : 0;
  if (!bound_ || !gameObject()) return;
  if (eventBindings_.size() < bound_->clips().size()) eventBindings_.resize(bound_->clips().size());
  for (size_t ci = 0; ci < bound_->clips().size(); ++ci) {
    const AnimationClip* clip = bound_->clips()[ci];
    if (!clip) continue;
    for (const auto& e : clip->events()) {
      EventBinding b;
      // An event without receivers still gets an entry, with begin equal to end, because
      // eventBindings_ is indexed by the event's position in its clip.
      b.begin = static_cast<uint32_t>(eventCalls_.size());
      for (const auto& c : gameObject()->components()) {
        if (!c->type()) continue;
        if (const Operation* op = c->type()->FindOperation(e.call)) eventCalls_.push_back({c.get(), op});
      }
      b.end = static_cast<uint32_t>(eventCalls_.size());
      eventBindings_[ci].push_back(b);
    }
  }
}

// --- Lifecycle -------------------------------------------------------------------------------

void Animator::Awake() {
  // Reserving first lets the initial binding fill the storage that later swaps reuse.
  ReserveBindLists();
  EnsureBound();
}

void Animator::ReserveBindLists() {
  // Sized for the largest set the content holds, so switching sets during play (the keeper
  // taking up a tool) reuses this storage instead of growing it.
  const AnimatorController::Footprint& f = AnimatorController::largestLoaded();
  values_.reserve(f.parameters);
  swapValues_.reserve(f.parameters);
  slotScratch_.reserve(f.partNames);
  if (trackSlots_.size() < f.clips) trackSlots_.resize(f.clips);
  for (auto& slots : trackSlots_) slots.reserve(f.tracksPerClip);
  if (eventBindings_.size() < f.clips) eventBindings_.resize(f.clips);
  for (auto& bindings : eventBindings_) bindings.reserve(f.eventsPerClip);
  eventCalls_.reserve(f.events * (gameObject() ? gameObject()->components().size() : 1));
}

// Clears playback but keeps the part bindings and their rest poses, so a re-enabled object does
// not take its last animated pose for its rest pose.
void Animator::Restart() {
  EnsureBound();
  if (bound_) {
    for (size_t i = 0; i < values_.size(); ++i) values_[i] = bound_->parameters()[i].defaultValue;
    active_ = Playback{};
    active_.state = bound_->defaultState();
  }
  source_ = Playback{};
  fading_ = false;
  fadeFromSnapshot_ = false;
  pendingCount_ = 0;
  // With no pose counted as written, the next transition cuts instead of fading from the pose of
  // the object's previous use.
  evaluated_ = false;
}

void Animator::OnEnable() {
  Restart();
  if (World* w = world()) w->Service<AnimationSystem>().Add(this);
}

void Animator::OnDisable() {
  if (World* w = world())
    if (auto* s = w->FindService<AnimationSystem>()) s->Remove(this);
}

// --- Playback --------------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorController::Transition& t, float normalized) const {
  // A negative exit time means there is none. Normalized time counts passes, so on a looping state
  // an exit time of 0.9 still holds at 1.2 and the remaining conditions can be met later.
  if (t.exitTime >= 0 && normalized < t.exitTime) return false;
  for (const auto& c : t.conditions) {
    const float v = values_[static_cast<size_t>(c.parameter)];
    bool ok = false;
    switch (c.test) {
      case AnimatorController::Test::True: ok = v != 0; break;
      case AnimatorController::Test::False: ok = v == 0; break;
      // Numbers are compared with a tolerance, while bools and triggers count as true for any
      // value but 0.
      case AnimatorController::Test::Equals: ok = std::fabs(v - c.value) < kEpsilon; break;
      case AnimatorController::Test::NotEqual: ok = std::fabs(v - c.value) >= kEpsilon; break;
      case AnimatorController::Test::Greater: ok = v > c.value; break;
      case AnimatorController::Test::Less: ok = v < c.value; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Resets only the triggers this transition tests; others stay set for later transitions. Then it
// chooses what to fade from: nothing for a cut, a snapshot when a fade is already running, or the
// state being left.
void Animator::StartTransition(const AnimatorController::Transition& t) {
  for (const auto& c : t.conditions)
    if (bound_->parameters()[static_cast<size_t>(c.parameter)].type == AnimatorController::ParamType::Trigger)
      values_[static_cast<size_t>(c.parameter)] = 0;
  Playback next;
  next.state = t.to;
  if (t.fade <= 0 || !evaluated_) {
    fading_ = false;
    fadeFromSnapshot_ = false;
  } else if (fading_) {
    // Interrupting a cross-fade: fade on from the pose as it stands now.
    if (poseCurrent_) snapshot_ = pose_;
    fadeFromSnapshot_ = true;
  } else {
    // The source keeps its time and goes on playing during the fade, so it has to be copied before
    // active_ is replaced.
    source_ = active_;
    fading_ = true;
    fadeFromSnapshot_ = false;
  }
  fadeElapsed_ = 0;
  fadeDuration_ = t.fade;
  active_ = next;
}

// Any-state transitions come before those of the current state, and within each group the first in
// the list that holds wins. An any-state transition into the current state is skipped unless
// toSelf is set, or a condition that stays true would restart the state on every step.
bool Animator::CheckTransitions() {
  const auto& ts = bound_->transitions();
  for (const auto& t : ts) {
    if (t.from != AnimatorController::kAnyState) continue;
    if (t.to == active_.state && !t.toSelf) continue;
    if (ConditionsHold(t, active_.normalized)) {
      StartTransition(t);
      return true;
    }
  }
  for (const auto& t : ts) {
    if (t.from != active_.state) continue;
    if (ConditionsHold(t, active_.normalized)) {
      StartTransition(t);
      return true;
    }
  }
  return false;
}

// Both motions of a blend share one normalized time, so their lengths are blended too: 1.0 s and
// 0.6 s at weight 0.5 make a pass of 0.8 s. A null clip counts as length 0.
float Animator::StateLength(int state) const {
  const auto& s = bound_->states()[static_cast<size_t>(state)];
  const BlendPick b = PickMotions(s, s.blendParameter >= 0 ? values_[static_cast<size_t>(s.blendParameter)] : 0);
  auto len = [&](int m) {
    const AnimationClip* c = bound_->clips()[static_cast<size_t>(s.motions[static_cast<size_t>(m)].clip)];
    return c ? c->length() : 0.0f;
  };
  return len(b.first) * (1 - b.weight) + len(b.second) * b.weight;
}

// Queues the events in the span after fromN up to and including toN, so adjoining steps neither
// repeat nor skip one. For a looping clip with an event at a quarter of its length, a step from
// 0.9 to 1.3 tries 0.25 in pass 0, then fires 1.25 in pass 1. Time that stands still or runs
// backwards queues nothing.
void Animator::QueueEvents(uint32_t clip, float fromN, float toN, float /*length*/, bool loop) {
  const AnimationClip* c = bound_->clips()[clip];
  if (!c || c->events().empty() || toN <= fromN) return;
  const int firstPass = loop ? static_cast<int>(std::floor(std::max(fromN, 0.0f))) : 0;
  // A long frame step still fires each pass, up to a few: a stall must not flood the game.
  const int lastPass = loop ? std::min(static_cast<int>(std::floor(toN)), firstPass + 3) : 0;
  for (int pass = firstPass; pass <= lastPass; ++pass) {
    for (size_t e = 0; e < c->events().size(); ++e) {
      const float at = static_cast<float>(pass) + c->events()[e].time / c->length();
      // Events beyond the fixed size of pending_ are dropped.
      if (at > fromN && at <= toN && pendingCount_ < static_cast<int>(pending_.size()))
        pending_[static_cast<size_t>(pendingCount_++)] = {clip, static_cast<uint32_t>(e)};
    }
  }
}

// A state of zero length stays where it is and remains fresh. A source state being faded out
// advances without firing, so only the state being entered causes events.
void Animator::Advance(Playback& p, float dt, bool fireEvents) {
  const float len = StateLength(p.state);
  if (len <= 0) return;
  const auto& s = bound_->states()[static_cast<size_t>(p.state)];
  // A state just entered also fires the events that sit at its very start.
  const float from = p.fresh ? -1e-6f : p.normalized;
  p.fresh = false;
  p.normalized += dt * s.speed / len;
  if (!fireEvents) return;
  // Of a blend, only the motion that weighs most fires: footsteps of walk and run never double.
  const BlendPick b = PickMotions(s, s.blendParameter >= 0 ? values_[static_cast<size_t>(s.blendParameter)] : 0);
  const auto& m = s.motions[static_cast<size_t>(b.weight > 0.5f ? b.second : b.first)];
  const AnimationClip* c = bound_->clips()[static_cast<size_t>(m.clip)];
  if (c) QueueEvents(static_cast<uint32_t>(m.clip), from, p.normalized, c->length(), c->loop());
}

// The result holds offsets from rest, not local transforms. scratchB_ is used for the second
// motion, so out must be another buffer.
void Animator::SampleState(const Playback& p, Pose& out) {
  const auto& s = bound_->states()[static_cast<size_t>(p.state)];
  const BlendPick b = PickMotions(s, s.blendParameter >= 0 ? values_[static_cast<size_t>(s.blendParameter)] : 0);
  auto sample = [&](int motion, Pose& dst) {
    // Parts this clip has no track for keep the default offset, instead of a leftover from the
    // buffer's last use.
    for (int i = 0; i < partCount_; ++i) dst[static_cast<size_t>(i)] = PartPose{};
    const int ci = s.motions[static_cast<size_t>(motion)].clip;
    const AnimationClip* c = bound_->clips()[static_cast<size_t>(ci)];
    if (!c) return;
    const float t = ClipTime(*c, p.normalized);
    const auto& slots = trackSlots_[static_cast<size_t>(ci)];
    for (size_t ti = 0; ti < slots.size(); ++ti)
      if (slots[ti] >= 0) c->SampleTrack(ti, t, dst[static_cast<size_t>(slots[ti])]);
  };
  // Near either end of the blend one motion is enough, which saves sampling the other clip.
  if (b.weight < kEpsilon || b.first == b.second) {
    sample(b.first, out);
  } else if (b.weight > 1 - kEpsilon) {
    sample(b.second, out);
  } else {
    sample(b.first, out);
    sample(b.second, scratchB_);
    for (int i = 0; i < partCount_; ++i)
      BlendInto(out[static_cast<size_t>(i)], out[static_cast<size_t>(i)], scratchB_[static_cast<size_t>(i)], b.weight);
  }
}

// Adds each offset to the rest pose rather than to the current transform, so results do not pile
// up from frame to frame.
void Animator::WritePose() {
  for (int i = 0; i < partCount_; ++i) {
    const Part& p = parts_[static_cast<size_t>(i)];
    const PartPose& d = pose_[static_cast<size_t>(i)];
    Transform* t = p.transform;
    // Only what some clip animates, and only on change: every write dirties the subtree.
    if (p.channels & AnimationClip::kRotation) {
      const Quat q = p.restRotation * d.rotation;
      if (q != t->localRotation()) t->SetLocalRotation(q);
    }
    if (p.channels & AnimationClip::kPosition) {
      const Vec3 v = p.restPosition + d.position;
      if (v != t->localPosition()) t->SetLocalPosition(v);
    }
    if (p.channels & AnimationClip::kScale) {
      const Vec3 v = p.restScale * d.scale;
      if (v != t->localScale()) t->SetLocalScale(v);
    }
  }
}

void Animator::DispatchEvents() {
  if (pendingCount_ == 0) return;
  // The queue is copied and emptied before any handler runs, so a handler that steps or restarts
  // this animator cannot disturb the loop.
  std::array<PendingEvent, 16> events = pending_;
  const int count = pendingCount_;
  pendingCount_ = 0;
  const uint32_t generation = bindGeneration_;
  for (int i = 0; i < count; ++i) {
    // A handler may swap the set, disable this animator or its object: stop there.
    if (generation != bindGeneration_ || !isActiveAndEnabled()) return;
    const EventBinding b = eventBindings_[events[static_cast<size_t>(i)].clip][events[static_cast<size_t>(i)].event];
    for (uint32_t k = b.begin; k < b.end; ++k) {
      if (generation != bindGeneration_ || !isActiveAndEnabled()) return;
      // Copied by value, because the operation may rebind and refill eventCalls_ while it runs.
      const EventCall call = eventCalls_[k];
      if (call.component->isActiveAndEnabled()) call.op->call(call.component);
    }
  }
}

void Animator::Evaluate(float dt, bool writePose) {
  EnsureBound();
  if (!bound_ || bound_->states().empty()) return;
  if (!partsBound_) BindParts();
  // A change in the number of components means the recorded event receivers no longer match the
  // object.
  if (gameObject()->components().size() != boundComponentCount_) BindEvents();
  if (active_.state < 0) active_.state = bound_->defaultState();

  // Transitions see the time reached by the previous step, so an exit time passed in this step
  // takes effect in the next one.
  CheckTransitions();
  const float step = dt * speed;
  Advance(active_, step, true);
  if (fading_) {
    if (!fadeFromSnapshot_) Advance(source_, step, false);
    // The fade runs on scaled time: at speed 2 a 0.4 s fade takes 0.2 s, and at speed 0 it stands
    // still.
    fadeElapsed_ += step;
  }

  culled_ = !writePose;
  if (culled_) {
    // Out of view: time, states and events go on; the cross-fade ends when it would have.
    if (fading_ && (fadeDuration_ <= 0 || fadeElapsed_ >= fadeDuration_)) fading_ = fadeFromSnapshot_ = false;
    DispatchEvents();
    return;
  }
  SampleState(active_, scratchA_);
  if (fading_ && fadeDuration_ > 0) {
    const float t = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
    // The source is sampled straight into pose_, which then serves as both input and output of the
    // blend below.
    if (!fadeFromSnapshot_) SampleState(source_, pose_);
    const Pose& from = fadeFromSnapshot_ ? snapshot_ : pose_;
    for (int i = 0; i < partCount_; ++i)
      BlendInto(pose_[static_cast<size_t>(i)], from[static_cast<size_t>(i)], scratchA_[static_cast<size_t>(i)], t);
    if (t >= 1) {
      fading_ = false;
      fadeFromSnapshot_ = false;
    }
  } else {
    fading_ = false;
    for (int i = 0; i < partCount_; ++i) pose_[static_cast<size_t>(i)] = scratchA_[static_cast<size_t>(i)];
  }
  WritePose();
  // Set only once a pose is written. An animator culled ever since its restart therefore cuts
  // between states.
  evaluated_ = true;
  poseCurrent_ = true;
  // Handlers run last, since they may swap the controller or disable the animator, and nothing
  // after this depends on the old binding.
  DispatchEvents();
}

// --- Queries ---------------------------------------------------------------------------------

bool Animator::IsInState(std::string_view name) const {
  const char* n = currentStateName();
  return n && name == n;
}

const char* Animator::currentStateName() const {
  if (!bound_ || active_.state < 0) return nullptr;
  return bound_->states()[static_cast<size_t>(active_.state)].name.c_str();
}

float Animator::transitionProgress() const {
  if (!fading_ || fadeDuration_ <= 0) return 1.0f;
  return std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
}

Transform* Animator::BoundPart(std::string_view name) const {
  for (int i = 0; i < partCount_; ++i)
    if (parts_[static_cast<size_t>(i)].transform->gameObject()->name() == name)
      return parts_[static_cast<size_t>(i)].transform;
  return nullptr;
}
