// The scene's collision world (Bullet collision detection only; nothing is simulated).
// Created on first use: world.Service<PhysicsWorld>(); colliders register themselves while
// enabled and active.
//
// Each physics step (once per frame, before the first-frame and per-frame calls) it
//   1. copies the pose of every collider whose transform's version moved, the shape field
//      changes of any collider (public values, so compared each step) and layer changes (counted
//      by the World, so looked at only after one) into Bullet;
//   2. finds the pairs whose bounding boxes overlap, for pairs where at least one side is a
//      trigger, the two layers collide and the colliders sit on different objects (solid-solid
//      pairs are never generated);
//   3. keeps the pairs whose shapes really touch (an overlap test for convex shapes, Bullet's
//      contact algorithms for meshes; a pair whose two sides did not change since it was last
//      tested keeps that answer) and diffs them against the last step: every
//      exit, then every enter, in the order of the colliders' creation. An event goes to every
//      component of both objects; each side receives the other collider.
// A collider that is disabled, deactivated or destroyed reports the exit of every pair it was in
// at once, from its OnDisable, so no listener keeps a stale occupant. Handlers may enable,
// disable or destroy colliders while events are delivered: a pair that ended meanwhile is not
// reported again, and an enter that has not been delivered yet is dropped.
//
// Layers: 32 of them, every pair colliding until a layer table says otherwise (LoadLayers reads
// the "ignore" pairs of Content/Layers.json). Ray casts filter by their own layer mask instead.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/World.h"
#include "Engine/Physics/Physics.h"

class AssetDatabase;
class Collider;
class btCollisionWorld;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btBroadphaseInterface;
struct PhysicsPairFilter;
struct PhysicsScratch;
struct btBroadphasePair;

class PhysicsWorld : public EngineSystem {
 public:
  static constexpr int kMaxLayers = 32;
  // Colliders that can be in the world at once (the broadphase preallocates for them).
  static constexpr int kMaxColliders = 16000;

  PhysicsWorld();
  ~PhysicsWorld() override;

  int order() const override { return 100; }
  void PhysicsStep(float dt) override;
  void OnSceneUnloaded() override;

  // --- Layers ------------------------------------------------------------------------------
  // Takes the layer names from the database and the pairs that never collide from the
  // "ignore" list of its Layers.json ([["A", "B"], ...]); throws ContentError on unknown names.
  void LoadLayers(const AssetDatabase& db);
  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;
  // Bit per layer that `layer` collides with.
  uint32_t CollisionMask(int layer) const;
  // Index of a layer name from the loaded table, or -1.
  int LayerFromName(std::string_view name) const;
  // Bits of the named layers (unknown names add nothing). Resolve once, not per frame.
  uint32_t LayerMask(std::initializer_list<std::string_view> names) const;
  // Every layer except "Ignore Raycast", when the table has one.
  uint32_t defaultRaycastLayers() const;

  // --- Queries -----------------------------------------------------------------------------
  // Queries see the colliders as the last physics step left them. Something moved by code
  // since then and needed by a query in the same frame: call SyncTransforms() first.
  bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit* hit, bool hitTriggers);
  // Every hit along the ray, nearest first; `hits` is cleared first. Returns the count.
  int RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, std::vector<RaycastHit>& hits,
                 bool hitTriggers);
  // Copies moved transforms and changed shapes into Bullet now (each step does this first).
  void SyncTransforms();

  struct Stats {
    int colliders = 0;          // registered
    int broadphasePairs = 0;    // pairs with overlapping bounding boxes, last step
    int touchingPairs = 0;      // of those, really touching
    int enters = 0, exits = 0;  // reported by the last step
  };
  const Stats& stats() const { return stats_; }

  // Engine-internal: the Bullet world, for character controller sweeps.
  btCollisionWorld* collisionWorld() const { return world_.get(); }
  // Engine-internal: brings one collider up to date (character controllers after a move).
  void SyncCollider(Collider* c) { Sync(c, false); }

 private:
  friend class Collider;

  // Entering: found this step, not yet reported. Delivering: its enter is going out (sentA /
  // sentB count the components reached so far). Exiting: ended this step, not yet reported.
  enum class PairState : uint8_t { Entering, Delivering, Touching, Exiting, Dead };
  struct PairRecord {
    uint64_t key;  // lower serial << 32 | higher serial
    Collider* a;   // lower serial
    Collider* b;
    PairState state;
    uint32_t sentA = 0, sentB = 0;
  };

  void Add(Collider* c);
  // Leaves the world; with `report`, every pair it was in reports its exit to both sides.
  void Remove(Collider* c, bool report = true);
  // With `checkLayer` false the layer is taken as unchanged (no object's layer changed since).
  void Sync(Collider* c, bool force, bool checkLayer = true);
  // Restores the order of active_ after additions and removals.
  void SortActive();
  void Insert(Collider* c);
  void Extract(Collider* c);
  void CollectTouching();
  bool Touching(btBroadphasePair& pair);
  void MergePairs();
  void DeliverStep();
  void Kill(PairRecord& r);
  // Enter of `r` to the components of one side, stopping if the pair ends meanwhile.
  void SendEnter(PairRecord& r, bool sideA);
  // Exit to the first `limit` components of `obj` (those that saw the enter).
  static void SendExit(GameObject* obj, Collider* other, size_t limit);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<PhysicsPairFilter> filter_;
  std::unique_ptr<PhysicsScratch> scratch_;
  std::unique_ptr<btCollisionWorld> world_;

  // Registered colliders in the order of their transforms in memory, so the per-step pass walks
  // the transform arrays (and, as objects are made in the same order, the colliders) forwards.
  std::vector<Collider*> active_;
  bool activeUnsorted_ = false;
  uint64_t step_ = 1;       // physics steps so far, counting from 1
  World* owner_ = nullptr;  // the World of the colliders, for its layer change count
  uint64_t seenLayerChanges_ = 0;
  std::vector<PairRecord> pairs_;     // sorted by key; Dead entries wait for the next merge
  std::vector<PairRecord> touching_;  // scratch: touching pairs of this step, sorted
  std::vector<PairRecord> merged_;    // scratch: next pairs_
  uint32_t collides_[kMaxLayers];
  std::vector<std::string> layerNames_;
  bool filtersDirty_ = false;
  bool layersLoaded_ = false;
  Stats stats_;
};
