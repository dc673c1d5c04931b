// Base of every collision shape an object can carry: box, sphere, capsule, mesh and the
// character controller's capsule. A collider is solid or a trigger. While it is enabled and its
// object is active it lives in the scene's PhysicsWorld, which follows the object's transform
// (world scale included), its layer, and reports trigger contacts to the components of both
// objects through Component::OnTriggerEnter / OnTriggerExit.
//
// Shape fields (center, size, radius, ...) may be changed at any time; the change reaches the
// collision world at the next physics step (or PhysicsWorld::SyncTransforms).
#pragma once

#include <cstdint>
#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Transform.h"

class btCollisionObject;
class btCollisionShape;
class PhysicsWorld;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // Offset of the shape from the object's pivot, in the object's local space.
  Vec3 center{0, 0, 0};
  // A trigger reports who is inside it and never blocks; a solid blocks character controllers
  // and rays, and is reported to the triggers it touches.
  bool isTrigger = false;

  // The object's layer (0..31), which picks what this collider meets.
  int layer() const;
  // Creation order of colliders; event delivery is ordered by it.
  uint32_t serial() const { return serial_; }
  // True while the collider is part of a collision world (enabled and active).
  bool isRegistered() const { return physics_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // What a subclass asks for, before the transform's scale.
  struct ShapeDesc {
    Vec3 center{0, 0, 0};
    Vec3 dims{0, 0, 0};     // box: size; sphere: radius in x; capsule: radius, height
    int axis = 1;           // capsule direction: 0 X, 1 Y, 2 Z
    uint32_t revision = 0;  // mesh data version
    bool trigger = false;
    bool upright = false;  // ignores the transform's rotation (character controller)
    bool operator==(const ShapeDesc&) const = default;
  };
  virtual ShapeDesc Describe() const = 0;
  // Creates or resizes the Bullet shape for `desc` at the world scale `scale` and returns it; it
  // may return a new shape (the old one is then no longer used) or null for no shape at all.
  virtual btCollisionShape* UpdateShape(const ShapeDesc& desc, const Vec3& scale) = 0;

  PhysicsWorld* physics() const { return physics_; }
  btCollisionObject* collisionObject() const { return object_.get(); }

 private:
  friend class PhysicsWorld;

  PhysicsWorld* physics_ = nullptr;
  std::unique_ptr<btCollisionObject> object_;
  ShapeDesc applied_;
  Vec3 appliedScale_{0, 0, 0};
  uint64_t syncedVersion_ = 0;
  int syncedLayer_ = -1;
  uint32_t serial_ = 0;
  int32_t slot_ = -1;         // index in the world's list of registered colliders
  uint32_t order_ = 0;        // its transform's array index: the list is kept sorted by it
  int32_t pairCount_ = 0;     // live trigger pairs this collider is part of
  uint64_t changedStep_ = 0;  // the world's step count when its pose, shape or layer last changed
  bool inWorld_ = false;      // has a shape and sits in the Bullet world
};
