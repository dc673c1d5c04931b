// Capsule collider: shape sizing and registration. The Bullet shape always runs along Y; the
// world turns it onto the chosen axis.
#include "Engine/Physics/CapsuleCollider.h"

#include "Engine/Physics/BulletSupport.h"
#include "Engine/Reflect/Registry.h"

CapsuleCollider::CapsuleCollider() = default;
CapsuleCollider::~CapsuleCollider() = default;

Collider::ShapeDesc CapsuleCollider::Describe() const {
  ShapeDesc d;
  d.center = center;
  d.dims = Vec3(radius, height, 0);
  // UpdateShape indexes the scale with this value, so an authored direction of 5 becomes 2 rather
  // than reading out of range.
  d.axis = std::clamp(direction, 0, 2);
  d.trigger = isTrigger;
  return d;
}

btCollisionShape* CapsuleCollider::UpdateShape(const ShapeDesc& desc, const Vec3& scale) {
  const Vec3 s = glm::abs(scale);
  const int a = desc.axis;
  // The modulo picks the two axes other than a: for a = 2 they are 0 and 1.
  const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  const float r = std::fabs(desc.dims.x) * across;
  const float h = std::fabs(desc.dims.y) * s[a];
  if (!shape_) shape_ = std::make_unique<bullet::SizedCapsule>();
  // Half the full length less one cap: height 2 and radius 0.5 give 0.5. If the height is under
  // two radii this goes negative, and SetSize raises it to 0, leaving a sphere.
  shape_->SetSize(r, 0.5f * h - r);
  return shape_.get();
}

WK_REGISTER(CapsuleCollider, Collider) {
  t.Field("radius", &CapsuleCollider::radius).Min(0);
  t.Field("height", &CapsuleCollider::height).Min(0);
  t.Field("direction", &CapsuleCollider::direction);
}
