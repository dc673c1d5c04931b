// Scene queries for game code: ray casts against the current World's colliders.
//
//   RaycastHit hit;
//   if (Physics::Raycast(ray, Physics::kInfinity, mask, &hit)) hit.collider->gameObject() ...
//
// `layerMask` has one bit per layer (1u << layer). Triggers are skipped unless `hitTriggers`.
// A ray that starts inside a convex collider does not hit that collider. Queries see colliders
// where the last physics step (once per frame, before the per-frame calls) put them; after
// moving something by code, call SyncTransforms() if a query in the same frame must see it.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "Engine/Physics/Ray.h"

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};  // surface normal, facing the ray's origin
  float distance = 0.0f;
  GameObject* gameObject() const;
  Transform* transform() const;
};

namespace Physics {
constexpr uint32_t kAllLayers = 0xffffffffu;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool Raycast(const Ray& ray, float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
             RaycastHit* hit = nullptr, bool hitTriggers = false);
// Every hit, nearest first, into `hits` (cleared first); returns the count.
int RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, std::vector<RaycastHit>& hits,
               bool hitTriggers = false);
// Brings every moved collider up to date now.
void SyncTransforms();
}  // namespace Physics
