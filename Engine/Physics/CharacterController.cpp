// Character controller: a kinematic capsule moved in three passes (up by the step height, along
// the ground with sliding, down again onto the ground), built on Bullet convex sweeps.
#include "Engine/Physics/CharacterController.h"

#include "Engine/Core/World.h"
#include "Engine/Physics/BulletSupport.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Reflect/Registry.h"

using bullet::ToBt;
using bullet::ToVec;

namespace {

constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-6f;
// Extra reach of the downward sweep past the skin, so a controller resting on the ground finds
// it again without moving.
constexpr float kGroundProbe = 0.02f;
// Penetration tolerated before the controller is pushed out of a solid.
constexpr float kPenetrationSlop = 1e-3f;

bool IsTrigger(const btCollisionObject* o) {
  return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

const Collider* ColliderOf(const btCollisionObject* o) {
  return static_cast<const Collider*>(o->getUserPointer());
}

struct SweepHit {
  bool hit = false;
  float distance = 0.0f;
  Vec3 normal{0, 1, 0};
  Vec3 point{0, 0, 0};
  const btCollisionObject* object = nullptr;
};

// What blocks the controller: solids on layers that collide with its own, except itself and
// colliders of its own object.
struct Blockers {
  const btCollisionObject* self;
  const GameObject* owner;
  int group;
  int mask;
  bool Accept(const btBroadphaseProxy* p) const {
    if ((p->m_collisionFilterGroup & mask) == 0 || (group & p->m_collisionFilterMask) == 0) return false;
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (o == self || IsTrigger(o)) return false;
    const Collider* c = ColliderOf(o);
    return c && c->gameObject() != owner;
  }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const Blockers& b, const btVector3& dir) : blockers(b), dir(dir) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return blockers.Accept(p); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
    btVector3 n = inWorld ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() < 1e-12f) return m_closestHitFraction;
    n.normalize();
    // Surfaces the motion runs along or away from do not stop it; without this a controller
    // resting against a wall could not slide along it.
    if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    normal = n;
    point = r.m_hitPointLocal;  // world space for convex casts
    object = r.m_hitCollisionObject;
    return r.m_hitFraction;
  }
  Blockers blockers;
  btVector3 dir;
  btVector3 normal{0, 1, 0};
  btVector3 point{0, 0, 0};
  const btCollisionObject* object = nullptr;
};

struct PushOut : btCollisionWorld::ContactResultCallback {
  explicit PushOut(const Blockers& b) : blockers(b) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return blockers.Accept(p); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const float d = cp.getDistance();
    if (d >= -kPenetrationSlop) return 0;
    // The normal points from the second object to the first; push ourselves away from the other.
    const btVector3 n =
        w0->getCollisionObject() == blockers.self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    push += ToVec(n) * (-d);
    any = true;
    return 0;
  }
  Blockers blockers;
  Vec3 push{0, 0, 0};
  bool any = false;
};

struct SurfaceRay : btCollisionWorld::ClosestRayResultCallback {
  SurfaceRay(const btVector3& from, const btVector3& to, const btCollisionObject* target)
      : ClosestRayResultCallback(from, to), target(target) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return p->m_clientObject == target; }
  const btCollisionObject* target;
};

}  // namespace

// Everything a move needs, gathered once per Move.
struct CharacterController::Probe {
  btCollisionWorld* world;
  const btConvexShape* shape;
  btCollisionObject* self;
  Blockers blockers;
  float skin;
  float minGroundY;  // cosine of the slope limit
  float footBelowCenter;

  SweepHit Sweep(const Vec3& from, const Vec3& delta) const {
    SweepHit h;
    const float len = glm::length(delta);
    if (len < kMinMove) return h;
    SweepCallback cb(blockers, ToBt(delta / len));
    const btQuaternion up(0, 0, 0, 1);
    world->convexSweepTest(shape, btTransform(up, ToBt(from)), btTransform(up, ToBt(from + delta)), cb);
    if (!cb.object) return h;
    h.hit = true;
    h.distance = cb.m_closestHitFraction * len;
    h.normal = ToVec(cb.normal);
    h.point = ToVec(cb.point);
    h.object = cb.object;
    return h;
  }

  bool Walkable(const Vec3& n) const { return n.y >= minGroundY - 1e-4f; }

  // The slope of the face under a contact, not of the contact: a capsule resting on the edge of
  // a step touches it at an angle, but stands on the step's flat top.
  Vec3 SurfaceNormal(const SweepHit& h) const {
    Vec3 into(-h.normal.x, 0, -h.normal.z);
    const float l = glm::length(into);
    into = l > 1e-4f ? into * (0.01f / l) : Vec3(0);
    const Vec3 from = h.point + into + Vec3(0, 0.05f, 0);
    const Vec3 to = h.point + into - Vec3(0, 0.05f, 0);
    SurfaceRay cb(ToBt(from), ToBt(to), h.object);
    world->rayTest(ToBt(from), ToBt(to), cb);
    return cb.hasHit() ? glm::normalize(ToVec(cb.m_hitNormalWorld)) : h.normal;
  }
};

struct CharacterController::Pass {
  Vec3 position;
  uint32_t flags = CollisionNone;
  bool steepLanding = false;  // the step lifted it onto ground it may not stand on
};

CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

Collider::ShapeDesc CharacterController::Describe() const {
  ShapeDesc d;
  d.center = center;
  d.dims = Vec3(radius, height, 0);
  d.upright = true;
  return d;
}

btCollisionShape* CharacterController::UpdateShape(const ShapeDesc& desc, const Vec3& scale) {
  const Vec3 s = glm::abs(scale);
  const float r = std::fabs(desc.dims.x) * std::max(s.x, s.z);
  const float h = std::max(std::fabs(desc.dims.y) * s.y, 2.0f * r);
  if (!shape_) shape_ = std::make_unique<bullet::SizedCapsule>();
  shape_->SetSize(r, 0.5f * h - r);
  return shape_.get();
}

uint32_t CharacterController::Move(const Vec3& motion) {
  PhysicsWorld* pw = physics();
  if (!pw || !shape_) {
    flags_ = CollisionNone;
    grounded_ = false;
    velocity_ = Vec3(0);
    return flags_;
  }
  // Its own pose must be current (code may have placed it); the rest is as the step left it.
  pw->SyncCollider(this);
  btCollisionObject* self = collisionObject();
  const int layer = this->layer();
  Probe probe{
      pw->collisionWorld(),
      shape_.get(),
      self,
      Blockers{self, gameObject(), static_cast<int>(1u << layer), static_cast<int>(pw->CollisionMask(layer))},
      std::max(skinWidth, 0.0f),
      std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * Math::Deg2Rad),
      static_cast<float>(shape_->getHalfHeight() + shape_->getRadius())};

  Transform* t = transform();
  const Vec3 offset = t->rotation() * (center * t->lossyScale());
  const Vec3 before = t->position() + offset;
  const Vec3 start = Depenetrate(probe, before);

  const bool step =
      grounded_ && stepOffset > 0.0f && (motion.x * motion.x + motion.z * motion.z) > kMinMove * kMinMove;
  Pass pass = Attempt(probe, start, motion, step);
  if (pass.steepLanding) pass = Attempt(probe, start, motion, false);

  t->SetPosition(pass.position - offset);
  pw->SyncCollider(this);
  flags_ = pass.flags;
  grounded_ = (flags_ & CollisionBelow) != 0;
  const float dt = World::Current() ? World::Current()->time().deltaTime : 0.0f;
  velocity_ = dt > 0.0f ? (pass.position - before) / dt : Vec3(0);
  return flags_;
}

CharacterController::Pass CharacterController::Attempt(const Probe& probe, const Vec3& start,
                                                       const Vec3& motion, bool step) const {
  Pass pass;
  Vec3 p = start;
  const float up = std::max(motion.y, 0.0f);
  const float down = std::max(-motion.y, 0.0f);

  // Up: the requested rise plus the step height, as far as the ceiling allows.
  const float rise = up + (step ? stepOffset : 0.0f);
  float climbed = 0.0f;
  if (rise > 0.0f) {
    const SweepHit h = probe.Sweep(p, Vec3(0, rise, 0));
    climbed = h.hit ? std::clamp(h.distance - probe.skin, 0.0f, rise) : rise;
    if (h.hit && climbed < up) pass.flags |= CollisionAbove;
    p.y += climbed;
  }

  // Along: slide around what blocks the horizontal motion.
  p = Slide(probe, p, Vec3(motion.x, 0, motion.z), pass.flags);

  // Down: take back the step height, add the requested fall, and look a little further for
  // ground to stand on.
  const float drop = std::max(climbed - up, 0.0f) + down;
  const SweepHit h = probe.Sweep(p, Vec3(0, -(drop + probe.skin + kGroundProbe), 0));
  if (h.hit) {
    p.y -= std::clamp(h.distance - probe.skin, 0.0f, drop);
    pass.flags |= CollisionBelow;
    // The step lifted it onto something it may not stand on: ground too steep, or the rim of a
    // ledge higher than the step height (the round bottom would otherwise creep up it).
    const float startFoot = start.y - probe.footBelowCenter;
    pass.steepLanding =
        step && p.y > start.y + 1e-4f &&
        (h.point.y > startFoot + stepOffset + 1e-3f || !probe.Walkable(probe.SurfaceNormal(h)));
  } else {
    p.y -= drop;
  }
  pass.position = p;
  return pass;
}

Vec3 CharacterController::Slide(const Probe& probe, Vec3 p, const Vec3& move, uint32_t& flags) const {
  Vec3 remaining = move;
  Vec3 lastPlane(0);
  bool hasLast = false;
  for (int it = 0; it < kSlideIterations; ++it) {
    const float len = glm::length(remaining);
    if (len < kMinMove) break;
    const Vec3 dir = remaining / len;
    const SweepHit h = probe.Sweep(p, remaining);
    if (!h.hit) {
      p += remaining;
      break;
    }
    const float travel = std::clamp(h.distance - probe.skin, 0.0f, len);
    p += dir * travel;
    flags |= CollisionSides;
    Vec3 rest = dir * (len - travel);
    // A face it may walk on is climbed along its slope. Anything steeper, and any edge (the
    // contact leans away from the face under it, as on the rim of a ledge too high to step
    // onto), counts as an upright wall, so sliding along it never lifts the controller; ledges
    // within the step height never reach this pass, the up pass lifted it above them.
    Vec3 plane = h.normal;
    const bool face = glm::dot(probe.SurfaceNormal(h), h.normal) > 0.996f;
    if (!(face && probe.Walkable(h.normal) && h.normal.y > 0.0f)) {
      const Vec3 flat(h.normal.x, 0, h.normal.z);
      if (glm::length(flat) > 1e-4f) plane = glm::normalize(flat);
    }
    rest -= glm::dot(rest, plane) * plane;
    if (hasLast && glm::dot(rest, lastPlane) < 0.0f) {
      // Wedged between two surfaces: follow the crease they make, if any.
      Vec3 crease = glm::cross(lastPlane, plane);
      const float cl = glm::length(crease);
      rest = cl > 1e-4f ? (crease / cl) * glm::dot(rest, crease / cl) : Vec3(0);
    }
    if (glm::dot(rest, move) <= 0.0f) break;  // never turn back against the request
    lastPlane = plane;
    hasLast = true;
    remaining = rest;
  }
  return p;
}

Vec3 CharacterController::Depenetrate(const Probe& probe, Vec3 p) {
  // Something moved into the controller (a closing door, a respawned prop): push it out
  // before moving, a few rounds at most.
  btCollisionObject* self = probe.self;
  const btTransform saved = self->getWorldTransform();
  for (int it = 0; it < 4; ++it) {
    self->setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), ToBt(p)));
    PushOut cb(probe.blockers);
    probe.world->contactTest(self, cb);
    if (!cb.any) break;
    p += cb.push;
  }
  self->setWorldTransform(saved);
  return p;
}

WK_REGISTER(CharacterController, Collider) {
  t.Field("radius", &CharacterController::radius).Min(0);
  t.Field("height", &CharacterController::height).Min(0);
  t.Field("stepOffset", &CharacterController::stepOffset);
  t.Field("slopeLimit", &CharacterController::slopeLimit);
  t.Field("skinWidth", &CharacterController::skinWidth);
}
