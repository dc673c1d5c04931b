// Engine-internal glue to Bullet: vector conversions and the two shape classes whose size can be
// set directly (Bullet's own only scale, which compounds rounding when a tween rescales them
// every frame). Game code never includes this file.
#pragma once

// Bullet's headers trip GCC's maybe-uninitialized analysis in their own inline code.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>
#pragma GCC diagnostic pop

#include <algorithm>

#include "Engine/Core/Math.h"

namespace bullet {

inline btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToVec(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform Pose(const Vec3& p, const Quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}

// Smallest extent a shape is given, so a collider tweened to zero size stays well formed.
constexpr float kMinExtent = 1e-4f;

// A box whose outer half extents are set as they are; the margin sits inside them.
class SizedBox : public btBoxShape {
 public:
  SizedBox() : btBoxShape(btVector3(0.5f, 0.5f, 0.5f)) {}
  void SetHalfExtents(const Vec3& h) {
    const Vec3 e = glm::max(h, Vec3(kMinExtent));
    const float margin = std::min(0.02f, 0.25f * std::min(e.x, std::min(e.y, e.z)));
    m_collisionMargin = margin;
    m_implicitShapeDimensions = ToBt(e) - btVector3(margin, margin, margin);
  }
};

// A capsule along Y with a given radius and half length of its straight part.
class SizedCapsule : public btCapsuleShape {
 public:
  SizedCapsule() : btCapsuleShape(0.5f, 1.0f) {}
  void SetSize(float radius, float halfHeight) {
    radius = std::max(radius, kMinExtent);
    m_implicitShapeDimensions = btVector3(radius, std::max(halfHeight, 0.0f), radius);
    m_collisionMargin = radius;
  }
};

}  // namespace bullet
