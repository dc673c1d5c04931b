// A walking capsule moved by code, not by forces: Move(displacement) sweeps it through the
// solid colliders (triggers never block it; they see it as a solid collider), sliding along
// what it hits, stepping up ledges no higher than `stepOffset` and refusing ground steeper than
// `slopeLimit`. It stays upright whatever the transform's rotation.
//
//   each frame:  velocity.y = controller->isGrounded() ? -2 : velocity.y + gravity * dt;
//                controller->Move((walk + velocity) * dt);
//
// `center` (from Collider) is the capsule's centre in the object's local space; `height` is its
// full length, caps included. The capsule keeps `skinWidth` of air between itself and what it
// touches, so it stands that far above the ground.
#pragma once

#include <cstdint>
#include <memory>

#include "Engine/Physics/Collider.h"

namespace bullet {
class SizedCapsule;
}

enum CollisionFlags : uint32_t {
  CollisionNone = 0,
  CollisionSides = 1u << 0,  // blocked while moving sideways
  CollisionAbove = 1u << 1,  // blocked while moving up
  CollisionBelow = 1u << 2,  // standing on something
};

class CharacterController : public Collider {
 public:
  CharacterController();
  ~CharacterController() override;

  float radius = 0.5f;
  float height = 2.0f;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  // degrees
  float skinWidth = 0.08f;

  // Moves by `motion` (world units, this frame) and returns the CollisionFlags met. Does
  // nothing while the controller is disabled or its object inactive.
  uint32_t Move(const Vec3& motion);
  // The last Move ended standing on something.
  bool isGrounded() const { return grounded_; }
  // What the last Move achieved, per second of that frame.
  Vec3 velocity() const { return velocity_; }
  uint32_t collisionFlags() const { return flags_; }

 protected:
  ShapeDesc Describe() const override;
  btCollisionShape* UpdateShape(const ShapeDesc& desc, const Vec3& scale) override;

 private:
  struct Probe;
  struct Pass;
  Pass Attempt(const Probe& probe, const Vec3& start, const Vec3& motion, bool step) const;
  Vec3 Slide(const Probe& probe, Vec3 p, const Vec3& move, uint32_t& flags) const;
  Vec3 Depenetrate(const Probe& probe, Vec3 p);

  std::unique_ptr<bullet::SizedCapsule> shape_;
  Vec3 velocity_{0, 0, 0};
  uint32_t flags_ = CollisionNone;
  bool grounded_ = false;
};
