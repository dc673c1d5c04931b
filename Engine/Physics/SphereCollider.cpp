// Sphere collider: shape sizing and registration.
#include "Engine/Physics/SphereCollider.h"

#include "Engine/Physics/BulletSupport.h"
#include "Engine/Reflect/Registry.h"

// Describes a sphere by its centre and radius, and keeps a single Bullet sphere that is resized in
// place, so a change of scale does not build a new shape.
SphereCollider::SphereCollider() = default;
SphereCollider::~SphereCollider() = default;

Collider::ShapeDesc SphereCollider::Describe() const {
  ShapeDesc d;
  d.center = center;
  d.dims = Vec3(radius, 0, 0);
  d.trigger = isTrigger;
  return d;
}

btCollisionShape* SphereCollider::UpdateShape(const ShapeDesc& desc, const Vec3& scale) {
  const Vec3 s = glm::abs(scale);
  // Radius 0.5 under scale (1, -3, 2) gives 0.5 * 3 = 1.5; a zero radius or scale is lifted to
  // kMinExtent.
  const float r = std::max(std::fabs(desc.dims.x) * std::max(s.x, std::max(s.y, s.z)), bullet::kMinExtent);
  if (!shape_) shape_ = std::make_unique<btSphereShape>(r);
  shape_->setUnscaledRadius(r);
  return shape_.get();
}

WK_REGISTER(SphereCollider, Collider) {
  t.Field("radius", &SphereCollider::radius).Min(0);
}
