// A solid or trigger box: `size` edge lengths around `center`, scaled by the object's scale.
#pragma once

#include <memory>

#include "Engine/Physics/Collider.h"

namespace bullet {
class SizedBox;
}

class BoxCollider : public Collider {
 public:
  BoxCollider();
  ~BoxCollider() override;

  Vec3 size{1, 1, 1};

 protected:
  ShapeDesc Describe() const override;
  btCollisionShape* UpdateShape(const ShapeDesc& desc, const Vec3& scale) override;

 private:
  std::unique_ptr<bullet::SizedBox> shape_;
};
