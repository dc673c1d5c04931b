// A solid or trigger capsule around `center`: `height` is the full length, caps included, along
// `direction` (0 X, 1 Y, 2 Z of the object). The scale along that axis scales the height; the
// larger of the other two scales the radius.
#pragma once

#include <memory>

#include "Engine/Physics/Collider.h"

namespace bullet {
class SizedCapsule;
}

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider();
  ~CapsuleCollider() override;

  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

 protected:
  ShapeDesc Describe() const override;
  btCollisionShape* UpdateShape(const ShapeDesc& desc, const Vec3& scale) override;

 private:
  std::unique_ptr<bullet::SizedCapsule> shape_;
};
