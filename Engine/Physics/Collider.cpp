// Collider base: registration with the scene's collision world while enabled and active.
#include "Engine/Physics/Collider.h"

#include "Engine/Core/World.h"
#include "Engine/Physics/BulletSupport.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Reflect/Registry.h"

namespace {
// Creation order across the program; orders event delivery independently of addresses.
uint32_t nextSerial = 1;
}  // namespace

Collider::Collider() : serial_(nextSerial++) {}

Collider::~Collider() {
  // Destruction disables first, so this only matters if the world went away in between.
  if (physics_) physics_->Remove(this, false);
}

int Collider::layer() const {
  const int l = gameObject() ? gameObject()->layer() : 0;
  return (l >= 0 && l < PhysicsWorld::kMaxLayers) ? l : 0;
}

void Collider::OnEnable() {
  if (!physics_) world()->Service<PhysicsWorld>().Add(this);
}

void Collider::OnDisable() {
  if (physics_) physics_->Remove(this);
}

WK_REGISTER(Collider, Component) {
  t.Field("center", &Collider::center);
  t.Field("isTrigger", &Collider::isTrigger);
}
