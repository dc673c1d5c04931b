// Collision world: Bullet set-up and teardown, collider registration and syncing, trigger pair
// bookkeeping and event delivery, layer table, ray casts.
#include "Engine/Physics/PhysicsWorld.h"

#include <algorithm>
#include <fstream>

#include "Engine/Core/Log.h"
#include "Engine/Physics/BulletSupport.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Reflect/Content.h"

using bullet::ToBt;
using bullet::ToVec;

namespace {

Collider* ColliderOf(const btCollisionObject* o) {
  return static_cast<Collider*>(o->getUserPointer());
}

bool IsTrigger(const btCollisionObject* o) {
  return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Longest ray Bullet is asked to trace; "unlimited" rays are clipped to it.
constexpr float kMaxRayLength = 10000.0f;

// Shapes count as touching once their surfaces meet; Bullet also keeps points up to 2 cm apart.
constexpr float kTouchDistance = 0.0f;

bool RayAccepts(const btBroadphaseProxy* p, uint32_t mask, bool triggers) {
  if ((static_cast<uint32_t>(p->m_collisionFilterGroup) & mask) == 0) return false;
  return triggers || !IsTrigger(static_cast<const btCollisionObject*>(p->m_clientObject));
}

Vec3 WorldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
  return ToVec(inWorld ? n : o->getWorldTransform().getBasis() * n);
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return RayAccepts(p, mask_, triggers_); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
    // A ray that starts inside a convex shape reports it at distance 0 with no normal.
    if (r.m_hitFraction <= 0.0f && r.m_hitNormalLocal.length2() < 1e-12f) return m_closestHitFraction;
    return ClosestRayResultCallback::addSingleResult(r, inWorld);
  }
  uint32_t mask_;
  bool triggers_;
};

struct AllRays : btCollisionWorld::RayResultCallback {
  AllRays(const Vec3& from, const Vec3& dir, float length, uint32_t mask, bool triggers,
          std::vector<RaycastHit>& out)
      : from_(from), dir_(dir), length_(length), mask_(mask), triggers_(triggers), out_(out) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return RayAccepts(p, mask_, triggers_); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
    if (r.m_hitFraction <= 0.0f && r.m_hitNormalLocal.length2() < 1e-12f) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    RaycastHit h;
    h.collider = ColliderOf(r.m_collisionObject);
    h.distance = r.m_hitFraction * length_;
    h.point = from_ + dir_ * h.distance;
    h.normal = glm::normalize(WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, inWorld));
    out_.push_back(h);
    return m_closestHitFraction;  // keep going: every hit is wanted
  }
  Vec3 from_, dir_;
  float length_;
  uint32_t mask_;
  bool triggers_;
  std::vector<RaycastHit>& out_;
};

}  // namespace

// Sweep and prune with its ray tree kept up to date only where a query looks. Colliders move
// every step and queries (the keeper's sweeps, a touch's ray) are few and local, so a moved
// collider updates the sweep-and-prune lists at once and waits to be moved in the tree until a
// query's region meets its new bounds. A tree leaf left stale elsewhere costs at most a wasted
// narrow-phase test: every candidate is tested against its shape where it really is.
class PhysicsBroadphase : public bt32BitAxisSweep3 {
 public:
  PhysicsBroadphase(const btVector3& worldMin, const btVector3& worldMax, unsigned int maxHandles)
      : bt32BitAxisSweep3(worldMin, worldMax, maxHandles), where_(maxHandles + 2, kNotPending) {
    pending_.reserve(maxHandles + 2);
  }

  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override {
    Handle* h = static_cast<Handle*>(proxy);
    h->m_aabbMin = aabbMin;
    h->m_aabbMax = aabbMax;
    updateHandle(static_cast<unsigned int>(h->m_uniqueId), aabbMin, aabbMax, dispatcher);
    if (!m_raycastAccelerator) return;
    uint32_t& at = where_[static_cast<size_t>(h->m_uniqueId)];
    if (at == kNotPending) {
      at = static_cast<uint32_t>(pending_.size());
      pending_.push_back({h, aabbMin, aabbMax});
    } else {
      pending_[at].min = aabbMin;
      pending_[at].max = aabbMax;
    }
  }

  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    Drop(static_cast<size_t>(proxy->m_uniqueId));
    bt32BitAxisSweep3::destroyProxy(proxy, dispatcher);
  }

  void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin = btVector3(0, 0, 0),
               const btVector3& aabbMax = btVector3(0, 0, 0)) override {
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    Refresh(lo + aabbMin, hi + aabbMax);
    bt32BitAxisSweep3::rayTest(from, to, callback, aabbMin, aabbMax);
  }

  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                btBroadphaseAabbCallback& callback) override {
    Refresh(aabbMin, aabbMax);
    bt32BitAxisSweep3::aabbTest(aabbMin, aabbMax, callback);
  }

 private:
  static constexpr uint32_t kNotPending = ~0u;
  struct Pending {
    Handle* handle;
    btVector3 min, max;
  };

  // Moves into the tree every waiting collider whose bounds meet the query's region.
  void Refresh(const btVector3& lo, const btVector3& hi) {
    for (size_t i = 0; i < pending_.size();) {
      const Pending& p = pending_[i];
      if (p.min.x() > hi.x() || p.max.x() < lo.x() || p.min.y() > hi.y() || p.max.y() < lo.y() ||
          p.min.z() > hi.z() || p.max.z() < lo.z()) {
        ++i;
        continue;
      }
      m_raycastAccelerator->setAabb(p.handle->m_dbvtProxy, p.min, p.max, nullptr);
      Drop(static_cast<size_t>(p.handle->m_uniqueId));  // the last one takes slot i
    }
  }

  void Drop(size_t id) {
    const uint32_t at = where_[id];
    if (at == kNotPending) return;
    where_[id] = kNotPending;
    if (at + 1 != pending_.size()) {
      pending_[at] = pending_.back();
      where_[static_cast<size_t>(pending_[at].handle->m_uniqueId)] = at;
    }
    pending_.pop_back();
  }

  std::vector<uint32_t> where_;  // by handle: its place in pending_, or kNotPending
  std::vector<Pending> pending_;
};

// Decides which bounding-box overlaps become pairs: layers that collide, at least one trigger,
// two different objects. Solid-solid pairs would only cost time: they never report anything.
struct PhysicsPairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
      return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!IsTrigger(o0) && !IsTrigger(o1)) return false;
    const Collider* c0 = ColliderOf(o0);
    const Collider* c1 = ColliderOf(o1);
    return c0 && c1 && c0->gameObject() != c1->gameObject();
  }
};

struct PhysicsScratch {
  btManifoldArray manifolds;
};

// --- Set-up and teardown ---------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  // Sweep and prune: a collider that moves a little costs about the same whatever the crowd
  // (a tree broadphase re-queries its tree for every mover, which grows with the log of the
  // count), and pairs leave the list the moment their boxes part. Bounds cover any scene with
  // room to spare; rays and sweeps go through its built-in tree, refreshed where they look.
  broadphase_ =
      std::make_unique<PhysicsBroadphase>(btVector3(-5000, -1000, -5000), btVector3(5000, 1000, 5000),
                                          static_cast<unsigned int>(kMaxColliders + 2));
  filter_ = std::make_unique<PhysicsPairFilter>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  scratch_ = std::make_unique<PhysicsScratch>();
  world_ = std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get());
  world_->setForceUpdateAllAabbs(false);
  std::fill(std::begin(collides_), std::end(collides_), ~0u);
  layerNames_ = {"Default"};
  active_.reserve(1024);
  pairs_.reserve(1024);
  touching_.reserve(1024);
  merged_.reserve(1024);
}

PhysicsWorld::~PhysicsWorld() {
  // Objects leave the world before it goes; colliders that outlive it keep their own Bullet
  // objects and shapes. Then broadphase, dispatcher and configuration, in that order.
  for (Collider* c : active_) {
    if (c->inWorld_) world_->removeCollisionObject(c->object_.get());
    c->inWorld_ = false;
    c->physics_ = nullptr;
    c->slot_ = -1;
    c->pairCount_ = 0;
  }
  active_.clear();
  world_.reset();
  broadphase_.reset();
  filter_.reset();
  scratch_.reset();
  dispatcher_.reset();
  config_.reset();
}

// --- Registration ----------------------------------------------------------------------------

void PhysicsWorld::Add(Collider* c) {
  if (c->physics_) return;
  if (!layersLoaded_) {
    // The first collider of a game run picks up the content's layer table; an explicit
    // LoadLayers call (start-up, tests) reports a bad table as a load error instead.
    layersLoaded_ = true;
    if (World* w = World::Current())
      if (AssetDatabase* db = w->FindService<AssetDatabase>()) {
        try {
          LoadLayers(*db);
        } catch (const ContentError& e) {
          Log::Error("%s", e.what());
        }
      }
  }
  c->physics_ = this;
  c->slot_ = static_cast<int32_t>(active_.size());
  c->order_ = c->transform()->arrayIndex();
  if (!active_.empty() && active_.back()->order_ > c->order_) activeUnsorted_ = true;
  active_.push_back(c);
  if (!c->object_) {
    c->object_ = std::make_unique<btCollisionObject>();
    c->object_->setUserPointer(c);
    c->object_->setActivationState(DISABLE_DEACTIVATION);
  }
  if (!owner_) owner_ = c->world();
  Sync(c, true);
}

void PhysicsWorld::Remove(Collider* c, bool report) {
  if (c->physics_ != this) return;
  // Out of Bullet and the tables first, so a handler below that enables it again starts clean.
  if (c->inWorld_) Extract(c);
  Collider* last = active_.back();
  active_[static_cast<size_t>(c->slot_)] = last;
  last->slot_ = c->slot_;
  active_.pop_back();
  if (last != c) activeUnsorted_ = true;
  c->slot_ = -1;
  c->physics_ = nullptr;
  c->syncedVersion_ = 0;
  // Index loop: handlers may end further pairs of this list (states change, the list does not).
  constexpr size_t kAll = ~size_t{0};
  for (size_t i = 0; i < pairs_.size() && c->pairCount_ > 0; ++i) {
    PairRecord& r = pairs_[i];
    if (r.state == PairState::Dead || (r.a != c && r.b != c)) continue;
    // An enter still going out is taken back only from the components it reached.
    const bool partial = r.state == PairState::Delivering;
    const bool entered = r.state != PairState::Entering;
    const size_t limitA = partial ? r.sentA : kAll;
    const size_t limitB = partial ? r.sentB : kAll;
    Collider* a = r.a;
    Collider* b = r.b;
    Kill(r);
    if (entered && report) {
      SendExit(a->gameObject(), b, limitA);
      SendExit(b->gameObject(), a, limitB);
    }
  }
}

void PhysicsWorld::Insert(Collider* c) {
  btCollisionObject* obj = c->object_.get();
  if (world_->getNumCollisionObjects() >= kMaxColliders) {
    Log::Error("PhysicsWorld: more than %d colliders; \"%s\" is left out", kMaxColliders,
               c->gameObject()->name().c_str());
    return;
  }
  const int layer = c->syncedLayer_;
  obj->setCollisionFlags(c->applied_.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
  world_->addCollisionObject(obj, static_cast<int>(1u << layer), static_cast<int>(collides_[layer]));
  c->inWorld_ = true;
}

void PhysicsWorld::Extract(Collider* c) {
  world_->removeCollisionObject(c->object_.get());
  c->inWorld_ = false;
}

// --- Syncing ---------------------------------------------------------------------------------

void PhysicsWorld::Sync(Collider* c, bool force, bool checkLayer) {
  Transform* t = c->transform();
  const uint64_t version = t->version();
  const int layer = force || checkLayer ? c->layer() : c->syncedLayer_;
  const Collider::ShapeDesc desc = c->Describe();
  const bool moved = force || version != c->syncedVersion_;
  const bool reshaped = force || !(desc == c->applied_);
  bool reinsert = force || filtersDirty_ || layer != c->syncedLayer_ || desc.trigger != c->applied_.trigger;
  if (!moved && !reshaped && !reinsert) return;

  btCollisionObject* obj = c->object_.get();
  const Vec3 scale = t->lossyScale();
  if (reshaped || scale != c->appliedScale_) {
    // A rebuilt mesh frees its old shape: leave Bullet before that happens.
    if (c->inWorld_ && desc.revision != c->applied_.revision) Extract(c);
    btCollisionShape* shape = c->UpdateShape(desc, scale);
    if (shape != obj->getCollisionShape()) {
      if (c->inWorld_) Extract(c);
      obj->setCollisionShape(shape);
      reinsert = true;
    }
    c->applied_ = desc;
    c->appliedScale_ = scale;
  }

  const Quat rot = t->rotation();
  Quat shapeRot = desc.upright ? Quat(1, 0, 0, 0) : rot;
  // Bullet's capsule runs along Y; turn it onto X or Z.
  if (desc.axis == 0) shapeRot = shapeRot * glm::angleAxis(-0.5f * Math::Pi, Vec3(0, 0, 1));
  if (desc.axis == 2) shapeRot = shapeRot * glm::angleAxis(0.5f * Math::Pi, Vec3(1, 0, 0));
  obj->setWorldTransform(bullet::Pose(t->position() + rot * (desc.center * scale), shapeRot));
  c->syncedVersion_ = version;
  c->syncedLayer_ = layer;
  c->changedStep_ = step_;

  if (reinsert || !c->inWorld_) {
    // Re-entering drops the collider's Bullet pairs; the next diff reports the ones that ended.
    if (c->inWorld_) Extract(c);
    if (obj->getCollisionShape()) Insert(c);
  } else {
    world_->updateSingleAabb(obj);
  }
}

void PhysicsWorld::SyncTransforms() {
  // One pass: what moved is synced; the rest only has its shape fields compared (plain values
  // that code may set at any time), and its layer once some object's layer has changed.
  const bool layers = filtersDirty_ || !owner_ || owner_->layerChanges() != seenLayerChanges_;
  if (owner_) seenLayerChanges_ = owner_->layerChanges();
  if (activeUnsorted_) SortActive();
  // Each collider leads through its object to its transform's records and its Bullet object, and
  // the crowd's data has pushed them all out of the cache since the last step: ask for each link
  // a few colliders ahead, so the loads of one collider overlap the work on the ones before.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 12 < n) __builtin_prefetch(active_[i + 12]);
    if (i + 8 < n) __builtin_prefetch(active_[i + 8]->transform());
    if (i + 4 < n) {
      const Collider* ahead = active_[i + 4];
      ahead->transform()->Prefetch();
      __builtin_prefetch(ahead->object_.get());
    }
    Collider* c = active_[i];
    // The version grows with every change of the pose, the parents' included; reading it in
    // this order walks the transform array forwards.
    if (c->transform()->version() != c->syncedVersion_ || (layers && c->layer() != c->syncedLayer_) ||
        filtersDirty_ || !(c->Describe() == c->applied_)) {
      Sync(c, false, layers);
    }
  }
  filtersDirty_ = false;
}

void PhysicsWorld::SortActive() {
  // Insertion sort: between two steps only a few colliders come or go, so the list is nearly
  // in order and this costs one pass.
  for (size_t i = 1; i < active_.size(); ++i) {
    Collider* c = active_[i];
    size_t j = i;
    for (; j > 0 && active_[j - 1]->order_ > c->order_; --j) active_[j] = active_[j - 1];
    active_[j] = c;
  }
  for (size_t i = 0; i < active_.size(); ++i) active_[i]->slot_ = static_cast<int32_t>(i);
  activeUnsorted_ = false;
}

// --- Step ------------------------------------------------------------------------------------

void PhysicsWorld::PhysicsStep(float /*dt*/) {
  SyncTransforms();
  world_->computeOverlappingPairs();
  stats_.colliders = static_cast<int>(active_.size());
  stats_.broadphasePairs = broadphase_->getOverlappingPairCache()->getNumOverlappingPairs();
  CollectTouching();
  // Changes from here on (handlers, per-frame code, character moves) belong to the next step.
  ++step_;
  MergePairs();
  DeliverStep();
}

void PhysicsWorld::CollectTouching() {
  // Bounding boxes overlap for many pairs whose shapes do not; only real contact counts.
  touching_.clear();
  btBroadphasePairArray& pairs = broadphase_->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    btBroadphasePair& pair = pairs[i];
    Collider* a = ColliderOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    Collider* b = ColliderOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    if (!a || !b || !a->physics_ || !b->physics_) continue;
    // The pair remembers the step of its last test and the answer (Bullet zeroes the field for a
    // new pair); while neither side changed since, the answer stands.
    const auto memo = reinterpret_cast<uintptr_t>(pair.m_internalInfo1);
    const uint64_t tested = memo >> 1;
    bool touching;
    if (memo != 0 && a->changedStep_ <= tested && b->changedStep_ <= tested) {
      touching = (memo & 1u) != 0;
    } else {
      touching = Touching(pair);
      pair.m_internalInfo1 =
          reinterpret_cast<void*>(static_cast<uintptr_t>((step_ << 1) | (touching ? 1u : 0u)));
    }
    if (!touching) continue;
    if (a->serial_ > b->serial_) std::swap(a, b);
    touching_.push_back({(static_cast<uint64_t>(a->serial_) << 32) | b->serial_, a, b, PairState::Entering});
  }
  std::sort(touching_.begin(), touching_.end(),
            [](const PairRecord& x, const PairRecord& y) { return x.key < y.key; });
  touching_.erase(std::unique(touching_.begin(), touching_.end(),
                              [](const PairRecord& x, const PairRecord& y) { return x.key == y.key; }),
                  touching_.end());
  stats_.touchingPairs = static_cast<int>(touching_.size());
}

bool PhysicsWorld::Touching(btBroadphasePair& pair) {
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const btCollisionShape* s0 = o0->getCollisionShape();
  const btCollisionShape* s1 = o1->getCollisionShape();
  const btTransform& t0 = o0->getWorldTransform();
  const btTransform& t1 = o1->getWorldTransform();
  if (s0->isConvex() && s1->isConvex()) {
    // A yes/no overlap is all a trigger needs: GJK on the inner shapes, margins added back.
    // Bullet's contact algorithm would also measure the penetration (EPA), at several times the
    // cost, for a depth nobody reads.
    const auto* c0 = static_cast<const btConvexShape*>(s0);
    const auto* c1 = static_cast<const btConvexShape*>(s1);
    btVector3 guess = t1.getOrigin() - t0.getOrigin();
    if (guess.length2() < 1e-12f) guess = btVector3(1, 0, 0);
    btGjkEpaSolver2::sResults r;
    if (!btGjkEpaSolver2::Distance(c0, t0, c1, t1, guess, r)) return true;  // inner shapes overlap
    return r.distance <= c0->getMargin() + c1->getMargin() + kTouchDistance;
  }
  // A mesh on one side: Bullet's algorithm for the pair, kept with it, and its contact points.
  btCollisionObjectWrapper w0(nullptr, s0, o0, t0, -1, -1);
  btCollisionObjectWrapper w1(nullptr, s1, o1, t1, -1, -1);
  if (!pair.m_algorithm)
    pair.m_algorithm = dispatcher_->findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  if (!pair.m_algorithm) return false;
  btManifoldResult result(&w0, &w1);
  pair.m_algorithm->processCollision(&w0, &w1, world_->getDispatchInfo(), &result);
  btManifoldArray& manifolds = scratch_->manifolds;
  manifolds.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int m = 0; m < manifolds.size(); ++m)
    for (int k = 0; k < manifolds[m]->getNumContacts(); ++k)
      if (manifolds[m]->getContactPoint(k).getDistance() <= kTouchDistance) return true;
  return false;
}

void PhysicsWorld::MergePairs() {
  merged_.clear();
  size_t i = 0, j = 0;
  const size_t n = pairs_.size(), m = touching_.size();
  while (i < n || j < m) {
    if (i < n && pairs_[i].state == PairState::Dead) {
      ++i;
    } else if (j == m || (i < n && pairs_[i].key < touching_[j].key)) {
      PairRecord r = pairs_[i++];
      r.state = PairState::Exiting;
      merged_.push_back(r);
    } else if (i == n || touching_[j].key < pairs_[i].key) {
      PairRecord r = touching_[j++];
      r.state = PairState::Entering;
      ++r.a->pairCount_;
      ++r.b->pairCount_;
      merged_.push_back(r);
    } else {
      PairRecord r = pairs_[i++];
      ++j;
      r.state = PairState::Touching;
      merged_.push_back(r);
    }
  }
  pairs_.swap(merged_);
}

void PhysicsWorld::DeliverStep() {
  // The list is fixed for the whole delivery (handlers only change states), so indices and
  // record addresses stay valid; each record is checked when its turn comes.
  stats_.enters = stats_.exits = 0;
  for (size_t i = 0; i < pairs_.size(); ++i) {
    PairRecord& r = pairs_[i];
    if (r.state != PairState::Exiting) continue;
    Collider* a = r.a;
    Collider* b = r.b;
    Kill(r);
    ++stats_.exits;
    SendExit(a->gameObject(), b, ~size_t{0});
    SendExit(b->gameObject(), a, ~size_t{0});
  }
  for (size_t i = 0; i < pairs_.size(); ++i) {
    PairRecord& r = pairs_[i];
    if (r.state != PairState::Entering) continue;
    r.state = PairState::Delivering;
    r.sentA = r.sentB = 0;
    ++stats_.enters;
    SendEnter(r, true);
    if (r.state == PairState::Delivering) SendEnter(r, false);
    if (r.state == PairState::Delivering) r.state = PairState::Touching;
  }
}

void PhysicsWorld::Kill(PairRecord& r) {
  r.state = PairState::Dead;
  --r.a->pairCount_;
  --r.b->pairCount_;
}

void PhysicsWorld::SendEnter(PairRecord& r, bool sideA) {
  GameObject* obj = (sideA ? r.a : r.b)->gameObject();
  Collider* other = sideA ? r.b : r.a;
  uint32_t& sent = sideA ? r.sentA : r.sentB;
  // Components added by a handler wait for the next event; the count is fixed here.
  const auto& comps = obj->components();
  const size_t n = comps.size();
  for (size_t k = 0; k < n && k < comps.size(); ++k) {
    if (r.state != PairState::Delivering) return;
    sent = static_cast<uint32_t>(k + 1);  // counted before the call: a handler may end the pair
    comps[k]->OnTriggerEnter(other);
  }
}

void PhysicsWorld::SendExit(GameObject* obj, Collider* other, size_t limit) {
  const auto& comps = obj->components();
  const size_t n = std::min(comps.size(), limit);
  for (size_t k = 0; k < n && k < comps.size(); ++k) comps[k]->OnTriggerExit(other);
}

void PhysicsWorld::OnSceneUnloaded() {
  // Every scene collider has been disabled by now, so every pair is dead; forget them.
  for (PairRecord& r : pairs_)
    if (r.state != PairState::Dead) Kill(r);
  pairs_.clear();
}

// --- Layers ----------------------------------------------------------------------------------

void PhysicsWorld::LoadLayers(const AssetDatabase& db) {
  layersLoaded_ = true;
  db.LayerFromName("Default");  // makes the database read its table
  const std::vector<std::string>& names = db.layerNames();
  if (names.size() > static_cast<size_t>(kMaxLayers))
    throw ContentError("Layers.json: field 'layers': at most 32 layers");
  layerNames_ = names;
  std::fill(std::begin(collides_), std::end(collides_), ~0u);
  filtersDirty_ = true;
  if (!std::ifstream(db.FullPath("Layers.json"))) return;
  const Json doc = db.ReadJson("Layers.json");
  if (!doc.is_object() || !doc.contains("ignore")) return;
  const Json& ignore = doc["ignore"];
  if (!ignore.is_array()) throw ContentError("Layers.json: field 'ignore': expected a list of layer pairs");
  for (size_t i = 0; i < ignore.size(); ++i) {
    const Json& p = ignore[i];
    const std::string where = "Layers.json: field 'ignore[" + std::to_string(i) + "]': ";
    if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
      throw ContentError(where + "expected two layer names");
    int l[2];
    for (int k = 0; k < 2; ++k) {
      const std::string name = p[static_cast<size_t>(k)].get<std::string>();
      l[k] = LayerFromName(name);
      if (l[k] < 0) throw ContentError(where + "unknown layer \"" + name + "\"");
    }
    SetLayerCollision(l[0], l[1], false);
  }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return;
  if (collide) {
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  } else {
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  }
  filtersDirty_ = true;
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return false;
  return (collides_[a] >> b) & 1u;
}

uint32_t PhysicsWorld::CollisionMask(int layer) const {
  return (layer >= 0 && layer < kMaxLayers) ? collides_[layer] : 0u;
}

int PhysicsWorld::LayerFromName(std::string_view name) const {
  for (size_t i = 0; i < layerNames_.size(); ++i)
    if (layerNames_[i] == name) return static_cast<int>(i);
  return -1;
}

uint32_t PhysicsWorld::LayerMask(std::initializer_list<std::string_view> names) const {
  uint32_t m = 0;
  for (std::string_view n : names) {
    const int l = LayerFromName(n);
    if (l >= 0) m |= 1u << l;
  }
  return m;
}

uint32_t PhysicsWorld::defaultRaycastLayers() const {
  const int l = LayerFromName("Ignore Raycast");
  return l >= 0 ? ~(1u << l) : ~0u;
}

// --- Ray casts -------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit* hit,
                           bool hitTriggers) {
  const float length = std::min(maxDistance, kMaxRayLength);
  if (!(length > 0.0f)) return false;
  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + ray.direction * length);
  ClosestRay cb(from, to, layerMask, hitTriggers);
  world_->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->collider = ColliderOf(cb.m_collisionObject);
    hit->distance = cb.m_closestHitFraction * length;
    hit->point = ray.GetPoint(hit->distance);
    hit->normal = glm::normalize(ToVec(cb.m_hitNormalWorld));
  }
  return true;
}

int PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                             std::vector<RaycastHit>& hits, bool hitTriggers) {
  hits.clear();
  const float length = std::min(maxDistance, kMaxRayLength);
  if (!(length > 0.0f)) return 0;
  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + ray.direction * length);
  AllRays cb(ray.origin, ray.direction, length, layerMask, hitTriggers, hits);
  world_->rayTest(from, to, cb);
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
    return x.distance != y.distance ? x.distance < y.distance : x.collider->serial() < y.collider->serial();
  });
  return static_cast<int>(hits.size());
}
