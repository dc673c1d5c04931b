// GameObject: activation and component attachment; the World runs the lifecycle.
#include "Engine/Core/GameObject.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"

// Changes an object's own state and passes the consequences to the World, which counts layer
// changes, recomputes activity and runs hooks for new components. With a null world_ only the
// fields change.
GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int l) {
  if (layer_ == l) return;
  layer_ = l;
  if (world_) world_->NoteLayerChange();
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  if (world_) world_->RefreshActive(this);
}

void GameObject::OnParentChanged() {
  // Unbuilt objects get their state from FinishBuild, and templates are never activated.
  if (world_ && built_ && !isTemplate_) world_->RefreshActive(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo* type, uint32_t hooks) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->type_ = type ? type : Registry::Get().FindByTypeId(typeid(*raw));
  raw->hooks_ = hooks;
  components_.push_back(std::move(c));
  // Comes last, because the World may run Awake and OnEnable inside this call.
  if (world_) world_->ComponentAdded(raw);
  return raw;
}

Component* GameObject::AddComponent(const TypeInfo* type) {
  if (!type || !type->makeComponent) return nullptr;
  return Attach(type->makeComponent(), type, type->hooks);
}
