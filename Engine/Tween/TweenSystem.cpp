// Slot pool and update pass of the tweening library.
#include "Engine/Tween/TweenSystem.h"

#include <algorithm>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"

namespace {

// Frame times are sums of floats; a tween whose end lies within this of the clock counts as done.
constexpr double kTimeEpsilon = 1e-5;

// The Vec4 holds x, y, z, w, while the Quat constructor takes w first.
Quat ToQuat(const Vec4& v) {
  return Quat(v.w, v.x, v.y, v.z);
}
Vec4 FromQuat(const Quat& q) {
  return Vec4(q.x, q.y, q.z, q.w);
}

// Exact at both ends, so a finished tween lands on its end value to the last bit.
template <class V>
V LerpExact(const V& a, const V& b, float e) {
  if (e == 0.0f) return a;
  if (e == 1.0f) return b;
  return a + (b - a) * e;
}

// The shortest turn between the two ends, as an axis and an angle, so each step is one sincos.
void PrepareTurn(TweenState& s) {
  // The turn is relative to the start rotation, so Turn has to multiply it on the right of from.
  Quat rel = glm::inverse(ToQuat(s.from)) * ToQuat(s.to);
  // q and -q are the same rotation; taking the one with w >= 0 keeps the angle within 180 degrees.
  if (rel.w < 0.0f) rel = -rel;
  const float sinHalf = std::sqrt(rel.x * rel.x + rel.y * rel.y + rel.z * rel.z);
  // With almost no turn there is no axis to normalise, so a fixed one stands in and avoids
  // dividing by zero.
  if (sinHalf < 1e-7f) {
    s.turnAngle = 0.0f;
    s.turnAxis = Vec3(0.0f, 1.0f, 0.0f);
    return;
  }
  // For a quarter turn sinHalf and w are both about 0.707, atan2 gives pi/4, and doubling it gives
  // pi/2.
  s.turnAngle = 2.0f * std::atan2(sinHalf, rel.w);
  s.turnAxis = Vec3(rel.x, rel.y, rel.z) / sinHalf;
}

// Spherical interpolation along the prepared turn; exact at both ends.
Quat Turn(const TweenState& s, float e) {
  if (e == 0.0f) return ToQuat(s.from);
  if (e == 1.0f) return ToQuat(s.to);
  const float half = 0.5f * e * s.turnAngle;
  const Quat step(std::cos(half), s.turnAxis * std::sin(half));
  // Normalising keeps rounding errors from giving a rotation that is not of unit length.
  return glm::normalize(ToQuat(s.from) * step);
}

// None shares the default with Y, so callers that treat None differently must test for it first.
int AxisIndex(AxisConstraint a) {
  switch (a) {
    case AxisConstraint::X:
      return 0;
    case AxisConstraint::Z:
      return 2;
    default:
      return 1;
  }
}

// Stateless random numbers for shakes: the same seed and index give the same value every frame.
uint32_t Hash(uint32_t seed, uint32_t i) {
  uint32_t h = seed ^ (i * 0x9E3779B9u);
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}
float Hash01(uint32_t seed, uint32_t i) {
  // Keeps the top 24 bits, which a float holds exactly, so the result covers 0 to 1 with both ends
  // included.
  return static_cast<float>(Hash(seed, i) >> 8) / 16777215.0f;
}
// A uniform height z and a uniform angle around the axis give directions spread evenly over the
// sphere. Each i uses up two hash indices, 2i and 2i + 1.
Vec3 HashUnit(uint32_t seed, uint32_t i) {
  const float z = Hash01(seed, 2 * i) * 2.0f - 1.0f;
  const float phi = Hash01(seed, 2 * i + 1) * 2.0f * Math::Pi;
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return Vec3(r * std::cos(phi), r * std::sin(phi), z);
}

// Vibrato is swings per second, so 10 over 0.5 s gives 5 points. At least 2 are needed: the last
// is always zero, and the fade divides by n - 1.
int ShakePoints(const TweenState& s) {
  return std::max(2, static_cast<int>(s.vibrato * s.duration));
}

// Offset of shake point i of n. Points swing to alternate sides of a random direction, turned
// by up to `randomness` degrees each; every axis stays within its strength, and with fade-out
// the swings shrink linearly. The last point is zero, so the shake ends on the start value.
Vec3 ShakePoint(const TweenState& s, int i, int n) {
  if (i < 0 || i >= n - 1) return Vec3(0.0f);
  const Vec3& base = s.shakeBase;
  // A direction at right angles to the base, so turning around it tilts the base by exactly the
  // angle drawn. The two fallbacks cover a cross product that vanishes because its inputs are
  // parallel.
  Vec3 side = glm::cross(base, HashUnit(s.seed, 1000u + static_cast<uint32_t>(i)));
  if (glm::dot(side, side) < 1e-8f) side = glm::cross(base, Vec3(0.0f, 1.0f, 0.0f));
  if (glm::dot(side, side) < 1e-8f) side = Vec3(1.0f, 0.0f, 0.0f);
  const float angle = (Hash01(s.seed, 5000u + static_cast<uint32_t>(i)) * 2.0f - 1.0f) * s.randomness;
  Vec3 u = glm::angleAxis(angle * Math::Deg2Rad, glm::normalize(side)) * base;
  if (i & 1) u = -u;
  // Scaling by the largest component among the axes in use makes one of them reach its full
  // strength while the others stay within theirs. Axes of zero strength are left out and do not
  // move.
  float m = 0.0f;
  for (int k = 0; k < 3; ++k)
    if (s.param[k] != 0.0f) m = std::max(m, std::fabs(u[k]));
  Vec3 w(0.0f);
  for (int k = 0; k < 3; ++k) {
    if (s.param[k] == 0.0f) continue;
    // If the direction has almost nothing along the axes in use, the swing simply alternates
    // between full plus and full minus.
    const float dir = m > 1e-4f ? u[k] / m : ((i & 1) ? -1.0f : 1.0f);
    w[k] = s.param[k] * dir;
  }
  // With 5 points the factors are 1, 0.75, 0.5, 0.25 and 0.
  const float fade = s.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
  return w * fade;
}

// Progress is cut into n equal segments, segment j running from point j - 1 to point j. With n = 5
// and e = 0.5, pos is 2.5, which is halfway from point 1 to point 2. The end points are cached in
// the state, so they are worked out again only when the segment changes. Clamping e keeps
// overshooting curves inside the last segment.
Vec3 ShakeOffset(TweenState& s, float e) {
  const int n = ShakePoints(s);
  const float pos = Math::Clamp01(e) * static_cast<float>(n);
  // At e = 1 pos equals n, one past the last segment; the min keeps j in range and the fraction
  // becomes 1.
  const int j = std::min(static_cast<int>(pos), n - 1);
  if (j != s.shakeSegment) {
    // Usually the next segment: its start is the end already known.
    s.shakeA = j == s.shakeSegment + 1 ? s.shakeB : ShakePoint(s, j - 1, n);
    s.shakeB = ShakePoint(s, j, n);
    s.shakeSegment = j;
  }
  return LerpExact(s.shakeA, s.shakeB, pos - static_cast<float>(j));
}

void BeginShake(TweenState& s, uint32_t seed) {
  s.seed = seed;
  s.shakeBase = HashUnit(seed, 0);
  // No segment is cached yet, so the first step always computes one.
  s.shakeSegment = -1;
}

}  // namespace

TweenSystem::TweenSystem() : world_(World::Current()) {
  Reserve(static_cast<int>(kChunkSize));
}

TweenSystem::~TweenSystem() = default;

void TweenSystem::AddChunk() {
  const uint32_t first = static_cast<uint32_t>(chunks_.size()) * kChunkSize;
  chunks_.push_back(std::make_unique<Chunk>());
  // Lowest indices on top of the free stack, so a small population stays in few cache lines.
  uint32_t fresh[kChunkSize];
  // Written in descending order because Allocate pops from the back. The block then goes in at the
  // front, below any slots that are still free.
  for (uint32_t i = 0; i < kChunkSize; ++i) fresh[i] = first + kChunkSize - 1 - i;
  free_.insert(free_.begin(), fresh, fresh + kChunkSize);
}

void TweenSystem::Reserve(int tweens) {
  const size_t want = static_cast<size_t>(std::max(0, tweens));
  while (chunks_.size() * kChunkSize < want) AddChunk();
  // All four arrays get room for every slot, so starting or ending tweens does not reallocate them
  // until the pool grows.
  const size_t cap = chunks_.size() * kChunkSize;
  active_.reserve(cap);
  activeTargets_.reserve(cap);
  activeIds_.reserve(cap);
  free_.reserve(cap);
}

// Hands out a slot that is already in the active list but still waiting, with default options.
// References to states and callbacks stay valid while the pool grows, since chunks are not moved,
// but the active arrays may be reallocated.
uint32_t TweenSystem::Allocate(TweenKind kind, Transform* transform, const void* target, GameObject* owner) {
  // Ended tweens may still hold slots, so those are collected before the pool grows. During the
  // pass this is put off, because compacting would shift the list being walked.
  if (free_.empty() && dirty_ && !inPass_) Compact();
  if (free_.empty()) {
    if (!grewWarned_) {
      Log::Warning("tweens: more than %zu running at once; growing the pool (raise the capacity)",
                   chunks_.size() * kChunkSize);
      grewWarned_ = true;
    }
    AddChunk();
    Reserve(static_cast<int>(chunks_.size() * kChunkSize));
  }
  const uint32_t index = free_.back();
  free_.pop_back();
  TweenState& s = State(index);
  // The generation has to outlive the reset; if it started over, an old handle could match the new
  // tween.
  const uint32_t generation = s.generation;
  s = TweenState{};
  s.generation = generation;
  s.phase = TweenPhase::Waiting;
  s.kind = kind;
  s.transform = transform;
  s.target = target;
  s.owner = owner;
  s.activePos = static_cast<uint32_t>(active_.size());
  active_.push_back(index);
  activeTargets_.push_back(target);
  // INT_MIN stands for "no id", which is why the id searches refuse it.
  activeIds_.push_back(INT_MIN);
  return index;
}

// A handle is live only if its generation matches and the slot is waiting or running; the chunk
// test guards against an index beyond the pool.
TweenState* TweenSystem::Live(uint32_t index, uint32_t generation) {
  if ((index >> kChunkShift) >= chunks_.size()) return nullptr;
  TweenState& s = State(index);
  if (s.generation != generation) return nullptr;
  if (s.phase != TweenPhase::Waiting && s.phase != TweenPhase::Running) return nullptr;
  return &s;
}

void TweenSystem::SetId(uint32_t index, int id) {
  TweenState& s = State(index);
  s.id = id;
  // The copy in the parallel array is the one that KillId and IsTweeningId search.
  activeIds_[s.activePos] = id;
}

// Ends a tween without giving its slot back: raising the generation cuts off its handles, and
// clearing the two search entries hides it from lookups. The slot and its callbacks stay in place
// until Compact, so a callback may end its own tween. Must be called on a live tween, as activePos
// has to point at its entry.
void TweenSystem::MarkDead(TweenState& s) {
  ++s.generation;
  s.phase = TweenPhase::Dead;
  activeTargets_[s.activePos] = nullptr;
  activeIds_[s.activePos] = INT_MIN;
  dirty_ = true;
}

void TweenSystem::Kill(uint32_t index) {
  TweenState& s = State(index);
  if (s.phase == TweenPhase::Waiting || s.phase == TweenPhase::Running) MarkDead(s);
}

int TweenSystem::KillTarget(const void* target) {
  return KillTarget(target, target);
}

int TweenSystem::KillTarget(const void* a, const void* b) {
  // Ended tweens hold a null target, so a null here must never match.
  const void* x = a ? a : b;
  const void* y = b ? b : a;
  if (!x) return 0;
  int n = 0;
  for (size_t k = 0; k < activeTargets_.size(); ++k) {
    const void* t = activeTargets_[k];
    if (t == x || t == y) {
      // Changes entries but not the array's length, and runs no callback, so the loop can go on.
      MarkDead(State(active_[k]));
      ++n;
    }
  }
  return n;
}

int TweenSystem::KillId(int id) {
  if (id == INT_MIN) return 0;
  int n = 0;
  for (size_t k = 0; k < activeIds_.size(); ++k)
    if (activeIds_[k] == id) {
      MarkDead(State(active_[k]));
      ++n;
    }
  return n;
}

void TweenSystem::KillAll() {
  for (uint32_t index : active_) Kill(index);
  // Inside the pass the dead slots wait for AfterUpdate to collect them.
  if (!inPass_) Compact();
}

bool TweenSystem::IsTweening(const void* target) const {
  if (!target) return false;
  return std::find(activeTargets_.begin(), activeTargets_.end(), target) != activeTargets_.end();
}

bool TweenSystem::IsTweeningId(int id) const {
  if (id == INT_MIN) return false;
  return std::find(activeIds_.begin(), activeIds_.end(), id) != activeIds_.end();
}

// Counts by phase, because the list can still hold dead entries that have not been compacted.
int TweenSystem::activeCount() const {
  int n = 0;
  for (uint32_t index : active_) {
    const TweenPhase p = State(index).phase;
    n += (p == TweenPhase::Waiting || p == TweenPhase::Running);
  }
  return n;
}

// Slides the live entries down in order and frees the rest. With slots 4, 7, 2 active and 7 dead,
// the list becomes 4, 2, slot 2 moves to position 1, and 7 goes on the free stack. It must not run
// inside the update pass.
void TweenSystem::Compact() {
  if (!dirty_) return;
  size_t w = 0;
  for (size_t k = 0; k < active_.size(); ++k) {
    const uint32_t index = active_[k];
    TweenState& s = State(index);
    if (s.phase == TweenPhase::Waiting || s.phase == TweenPhase::Running) {
      // Has to follow the entry, or SetId and MarkDead would write to another tween's place.
      s.activePos = static_cast<uint32_t>(w);
      active_[w] = index;
      activeTargets_[w] = activeTargets_[k];
      activeIds_[w] = activeIds_[k];
      ++w;
      continue;
    }
    // Captures are released here, never while one of the callbacks may still be running.
    TweenCallbacks& cb = Callbacks(index);
    cb.onStart.Reset();
    cb.onUpdate.Reset();
    cb.onComplete.Reset();
    cb.getter.Reset();
    cb.setter.Reset();
    s.phase = TweenPhase::Free;
    s.transform = nullptr;
    s.target = nullptr;
    s.owner = nullptr;
    free_.push_back(index);
  }
  active_.resize(w);
  activeTargets_.resize(w);
  activeIds_.resize(w);
  dirty_ = false;
}

// --- Update pass -----------------------------------------------------------------------------

void TweenSystem::AfterUpdate(float dt) {
  if (active_.empty()) return;
  // Holds off compaction, so positions stay put and no ended slot is reused while callbacks run.
  inPass_ = true;
  // Tweens started by callbacks during the pass wait for the next frame.
  const size_t n = active_.size();
  for (size_t k = 0; k < n; ++k) {
    const uint32_t index = active_[k];
    // Read afresh for each entry, since an earlier callback in this pass may have ended the tween.
    const TweenPhase p = State(index).phase;
    if (p == TweenPhase::Waiting || p == TweenPhase::Running) Advance(index, dt);
  }
  inPass_ = false;
  Compact();
}

// Starts a tween whose delay is over: reads the start value, prepares what its kind needs, then
// calls onStart. Returns false if onStart ended the tween, in which case the caller must not step
// it.
bool TweenSystem::Begin(uint32_t index) {
  TweenState& s = State(index);
  TweenCallbacks& cb = Callbacks(index);
  s.phase = TweenPhase::Running;
  s.loopIndex = 0;
  if (s.duration <= 0.0f && s.loops < 0) s.loops = 1;  // an endless zero-length loop would never end
  Transform* t = s.transform;
  switch (s.kind) {
    case TweenKind::Move:
    case TweenKind::Jump:
      s.from = Vec4(t->position(), 0.0f);
      break;
    case TweenKind::LocalMove:
    case TweenKind::LocalJump:
      s.from = Vec4(t->localPosition(), 0.0f);
      break;
    case TweenKind::LocalMoveAxis:
      s.from.x = t->localPosition()[AxisIndex(s.axis)];
      break;
    case TweenKind::Rotate:
    case TweenKind::LocalRotate: {
      const Quat q = s.kind == TweenKind::Rotate ? t->rotation() : t->localRotation();
      s.from = s.quatValues ? FromQuat(q) : Vec4(Math::ToEuler(q), 0.0f);
      break;
    }
    case TweenKind::LookAt: {
      const Quat q = t->rotation();
      s.from = FromQuat(q);
      const Vec3 dir = s.param - t->position();
      // Starts as the current rotation, so a point that coincides with the transform's position
      // causes no turn instead of an undefined direction.
      Quat end = q;
      if (glm::dot(dir, dir) > 1e-12f) {
        const Quat look = Math::LookRotation(dir, s.up);
        if (s.axis == AxisConstraint::None) {
          end = look;
        } else {
          // Only the constrained Euler angle turns; the others keep their start values.
          Vec3 euler = Math::ToEuler(q);
          const int a = AxisIndex(s.axis);
          euler[a] = Math::ToEuler(look)[a];
          end = Math::Euler(euler);
        }
      }
      s.to = FromQuat(end);
      break;
    }
    case TweenKind::Scale:
      s.from = Vec4(t->localScale(), 0.0f);
      break;
    case TweenKind::ShakeScale:
      s.from = Vec4(t->localScale(), 0.0f);
      // One draw from the world's generator seeds the whole shake; everything after that comes
      // from the hash.
      BeginShake(s, static_cast<uint32_t>(world_->rng()()));
      break;
    case TweenKind::ShakeRotation:
      s.from = FromQuat(t->localRotation());
      BeginShake(s, static_cast<uint32_t>(world_->rng()()));
      break;
    case TweenKind::Value:
      if (s.hasGetter && cb.getter) s.from = cb.getter();
      break;
  }
  // A rotation shake has no end rotation to turn towards, so it is left out.
  if (s.quatValues && s.kind != TweenKind::ShakeRotation) PrepareTurn(s);
  const uint32_t generation = s.generation;
  if (cb.onStart) cb.onStart();
  return s.generation == generation;
}

// Writes the value for progress t of the current loop; t is time before easing. It changes no
// timing, but a Value setter is user code and may end the tween, so callers compare the generation
// afterwards.
void TweenSystem::Apply(TweenState& s, TweenCallbacks& cb, float t) {
  // Odd loops run back along the same eased curve, so a yo-yo of two loops finishes on the start
  // value.
  const bool backwards = s.loopType == LoopType::Yoyo && (s.loopIndex & 1);
  const float e = Easing::Evaluate(s.ease, backwards ? 1.0f - t : t);
  Transform* tr = s.transform;
  switch (s.kind) {
    case TweenKind::Move:
      tr->SetPosition(Vec3(LerpExact(s.from, s.to, e)));
      break;
    case TweenKind::LocalMove:
      tr->SetLocalPosition(Vec3(LerpExact(s.from, s.to, e)));
      break;
    case TweenKind::LocalMoveAxis: {
      // Reads the position anew each step, so the other two axes keep changes made elsewhere.
      Vec3 p = tr->localPosition();
      p[AxisIndex(s.axis)] = LerpExact(s.from.x, s.to.x, e);
      tr->SetLocalPosition(p);
      break;
    }
    case TweenKind::Jump:
    case TweenKind::LocalJump: {
      Vec3 p = Vec3(LerpExact(s.from, s.to, e));
      // The fraction of the current hop feeds a parabola that is 0 at both ends and 1 in the
      // middle. With 2 hops and height 3, e = 0.25 gives f = 0.5 and a lift of 3, while e = 0.5
      // gives f = 0, back on the line. At e = 1 the lift is 0, so the jump lands on its end value.
      const float hops = std::max(1.0f, s.param.y);
      const float along = Math::Clamp01(e) * hops;
      const float f = along - std::floor(along);
      p.y += s.param.x * 4.0f * f * (1.0f - f);
      if (s.kind == TweenKind::Jump)
        tr->SetPosition(p);
      else
        tr->SetLocalPosition(p);
      break;
    }
    case TweenKind::Rotate:
    case TweenKind::LocalRotate: {
      const Quat q = s.quatValues ? Turn(s, e) : Math::Euler(Vec3(LerpExact(s.from, s.to, e)));
      if (s.kind == TweenKind::Rotate)
        tr->SetRotation(q);
      else
        tr->SetLocalRotation(q);
      break;
    }
    case TweenKind::LookAt:
      tr->SetRotation(Turn(s, e));
      break;
    case TweenKind::Scale:
      tr->SetLocalScale(Vec3(LerpExact(s.from, s.to, e)));
      break;
    case TweenKind::ShakeScale:
      // The last step writes the start value itself rather than adding an offset, so repeated
      // shakes do not drift.
      tr->SetLocalScale(t >= 1.0f ? Vec3(s.from) : Vec3(s.from) + ShakeOffset(s, e));
      break;
    case TweenKind::ShakeRotation:
      tr->SetLocalRotation(t >= 1.0f ? ToQuat(s.from) : ToQuat(s.from) * Math::Euler(ShakeOffset(s, e)));
      break;
    case TweenKind::Value:
      if (cb.setter) cb.setter(LerpExact(s.from, s.to, e));
      break;
  }
}

// Only incremental loops change their ends: the range moves on by its own length, so 2 to 5
// becomes 5 to 8. The step must be taken before from is overwritten.
void TweenSystem::NextLoop(TweenState& s) {
  if (s.loopType != LoopType::Incremental) return;
  switch (s.kind) {
    case TweenKind::ShakeScale:
    case TweenKind::ShakeRotation:
      return;  // a shake repeats around the same rest value
    default:
      break;
  }
  if (s.quatValues) {
    const Quat from = ToQuat(s.from), to = ToQuat(s.to);
    // The turn in the start rotation's own frame, matching the side on which it is multiplied
    // below.
    const Quat step = glm::inverse(from) * to;
    s.from = s.to;
    s.to = FromQuat(glm::normalize(to * step));
    PrepareTurn(s);
  } else {
    const Vec4 step = s.to - s.from;
    s.from = s.to;
    s.to += step;
  }
}

// Plays the final step and the closing callbacks. The generation is compared after each piece of
// user code, so a tween ended by its setter or by onUpdate does not complete.
void TweenSystem::Finish(uint32_t index) {
  TweenState& s = State(index);
  TweenCallbacks& cb = Callbacks(index);
  const uint32_t generation = s.generation;
  Apply(s, cb, 1.0f);
  if (s.generation != generation) return;
  if (cb.onUpdate) cb.onUpdate();
  if (s.generation != generation) return;
  // Marked dead before onComplete, so the callback sees the tween as inactive and can start
  // another on the same target or end that target's tweens. Its captures are still there, as the
  // slot is freed only after the pass.
  MarkDead(s);
  if (cb.onComplete) cb.onComplete();
}

// Moves one tween on by dt, through its delay, its start and as many loops as the time covers.
// Called only from the pass, which has checked that the tween is waiting or running.
void TweenSystem::Advance(uint32_t index, float dt) {
  TweenState& s = State(index);
  s.elapsed += static_cast<double>(dt);
  if (s.phase == TweenPhase::Waiting) {
    if (s.elapsed + kTimeEpsilon < static_cast<double>(s.delay)) return;
    // Time beyond the delay counts towards the tween: with a delay of 0.3 and 0.35 elapsed, it
    // starts 0.05 in.
    s.elapsed = std::max(0.0, s.elapsed - static_cast<double>(s.delay));
    if (!Begin(index)) return;
  }
  TweenCallbacks& cb = Callbacks(index);
  const uint32_t generation = s.generation;
  const double duration = static_cast<double>(s.duration);
  // A long frame may cross several loops. With a duration of 0.25 and 0.6 elapsed, two loops are
  // taken off and the step is applied at 0.1 of the third. Loops skipped this way write no value
  // and call no onUpdate, but NextLoop still moves an incremental range.
  for (;;) {
    if (duration > 0.0 && s.elapsed + kTimeEpsilon < duration) {
      Apply(s, cb, static_cast<float>(s.elapsed / duration));
      // The setter inside Apply may have ended the tween, and then onUpdate must stay silent.
      if (s.generation == generation && cb.onUpdate) cb.onUpdate();
      return;
    }
    // Checked before moving on, so the last loop ends through Finish at exactly t = 1. An endless
    // tween has loops below 0 and does not get here.
    if (s.loops >= 0 && s.loopIndex + 1 >= s.loops) {
      Finish(index);
      return;
    }
    s.elapsed = std::max(0.0, s.elapsed - duration);
    ++s.loopIndex;
    NextLoop(s);
  }
}

// --- Targets that went away --------------------------------------------------------------------

bool TweenSystem::OwnerGone(const TweenState& s) const {
  if (!s.owner) return false;
  // Reads the owner's memory, so the caller must know that it still exists.
  if (s.owner->isDestroyed()) return true;
  if (s.ownerIsComponentTarget) {
    // A component destroyed on its own is freed before the end of the frame: look it up by address.
    for (const auto& c : s.owner->components())
      if (c.get() == s.target) return false;
    return true;
  }
  return false;
}

// Ends tweens whose owner or component target went away this frame, without calling their
// callbacks. The Compact at the end also frees slots killed since the update pass. It rewrites the
// active list, so this must run outside that pass.
void TweenSystem::EndOfFrame() {
  for (uint32_t index : active_) {
    TweenState& s = State(index);
    if (s.owner && (s.phase == TweenPhase::Waiting || s.phase == TweenPhase::Running) && OwnerGone(s))
      MarkDead(s);
  }
  Compact();
}

void TweenSystem::OnSceneUnloaded() {
  // The scene's objects are already freed: compare addresses with the survivors, never dereference
  // a tween's owner before it is known to be alive. Tweens without an owner go too: their
  // callbacks almost always reach into scene components.
  scratch_.assign(world_->objects().begin(), world_->objects().end());
  // Sorted so that each tween's owner can be found by binary search.
  std::sort(scratch_.begin(), scratch_.end());
  for (uint32_t index : active_) {
    TweenState& s = State(index);
    if (s.phase != TweenPhase::Waiting && s.phase != TweenPhase::Running) continue;
    // The order of the tests matters: OwnerGone reads the owner and may run only after the search
    // has found it among the living objects.
    const bool survives =
        s.owner && std::binary_search(scratch_.begin(), scratch_.end(), s.owner) && !OwnerGone(s);
    if (!survives) MarkDead(s);
  }
  scratch_.clear();
  Compact();
}
