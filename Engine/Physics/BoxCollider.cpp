// Box collider: shape sizing and registration.
#include "Engine/Physics/BoxCollider.h"

#include "Engine/Physics/BulletSupport.h"
#include "Engine/Reflect/Registry.h"

BoxCollider::BoxCollider() = default;
// Defined here, where SizedBox is complete, because unique_ptr needs the whole type to delete it.
BoxCollider::~BoxCollider() = default;

Collider::ShapeDesc BoxCollider::Describe() const {
  ShapeDesc d;
  d.center = center;
  d.dims = size;
  d.trigger = isTrigger;
  return d;
}

btCollisionShape* BoxCollider::UpdateShape(const ShapeDesc& desc, const Vec3& scale) {
  if (!shape_) shape_ = std::make_unique<bullet::SizedBox>();
  // Taking the absolute value keeps mirrored scales usable: size 2 at scale -3 gives a half extent
  // of 3.
  shape_->SetHalfExtents(0.5f * glm::abs(desc.dims * scale));
  return shape_.get();
}

WK_REGISTER(BoxCollider, Collider) {
  t.Field("size", &BoxCollider::size);
}
