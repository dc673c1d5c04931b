// A solid or trigger sphere around `center`; the largest axis of the object's scale scales it.
#pragma once

#include <memory>

#include "Engine/Physics/Collider.h"

class btSphereShape;

class SphereCollider : public Collider {
 public:
  SphereCollider();
  ~SphereCollider() override;

  float radius = 0.5f;

 protected:
  ShapeDesc Describe() const override;
  btCollisionShape* UpdateShape(const ShapeDesc& desc, const Vec3& scale) override;

 private:
  std::unique_ptr<btSphereShape> shape_;
};
