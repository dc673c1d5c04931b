// Component: the small part of the lifecycle that lives on the component itself.
#include "Engine/Core/Component.h"

#include "Engine/Core/World.h"

Transform* Component::transform() const { return gameObject_->transform(); }
World* Component::world() const { return gameObject_->world(); }

void Component::SetEnabled(bool on) {
  if (gameObject_ && gameObject_->world()) {
    gameObject_->world()->SetComponentEnabled(this, on);
  } else {
    enabled_ = on;
  }
}

bool Component::CompareTag(const char* tag) const { return gameObject_->CompareTag(tag); }

void Component::Invoke(const char* operation, float delay) { world()->Invoke(this, operation, delay); }

void Component::CancelInvoke() { world()->CancelInvoke(this); }
