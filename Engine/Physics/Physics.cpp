// Scene-query facade over the current World's PhysicsWorld.
#include "Engine/Physics/Physics.h"

#include "Engine/Core/World.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/PhysicsWorld.h"

GameObject* RaycastHit::gameObject() const {
  // A hit that was never filled in has a null collider and gives a null object.
  return collider ? collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
  return collider ? collider->transform() : nullptr;
}

namespace Physics {

bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit* hit, bool hitTriggers) {
  World* w = World::Current();
  // Without a current world this is a miss, and `hit` keeps whatever the caller had in it.
  return w && w->Service<PhysicsWorld>().Raycast(ray, maxDistance, layerMask, hit, hitTriggers);
}

int RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, std::vector<RaycastHit>& hits,
               bool hitTriggers) {
  World* w = World::Current();
  if (!w) {
    // Emptied here too, so a caller reusing the vector does not read results of an earlier query.
    hits.clear();
    return 0;
  }
  return w->Service<PhysicsWorld>().RaycastAll(ray, maxDistance, layerMask, hits, hitTriggers);
}

void SyncTransforms() {
  if (World* w = World::Current()) w->Service<PhysicsWorld>().SyncTransforms();
}

}  // namespace Physics
