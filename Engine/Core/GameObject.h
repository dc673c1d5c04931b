// A scene object: name, tag, layer, active flag, a Transform and an ordered list of components.
// Objects are owned by the World; create them with World::CreateObject or Instantiate and
// remove them with World::Destroy, which takes effect at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Transform.h"

class Component;
class World;
struct TypeInfo;

class GameObject {
 public:
  GameObject(World* world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  // A change is counted by the World (World::layerChanges), so systems need not watch layers.
  void SetLayer(int l);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  World* world() const { return world_; }
  uint32_t instanceId() const { return instanceId_; }
  // A prefab template: a pattern for Instantiate that never runs itself.
  bool isTemplate() const { return isTemplate_; }
  bool isDestroyed() const { return destroyed_; }

  template <class T> T* AddComponent();
  Component* AddComponent(const TypeInfo* type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T> T* GetComponent() const;
  template <class T> void GetComponents(std::vector<T*>& out) const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> void GetComponentsInChildren(std::vector<T*>& out,
                                                  bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Called by Transform when the parent changes, to refresh the active-in-hierarchy state.
  void OnParentChanged();

 private:
  friend class World;
  Component* Attach(std::unique_ptr<Component> c, const TypeInfo* type, uint32_t hooks);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool built_ = false;       // the lifecycle runs only once the loader has finished the tree
  bool awoken_ = false;
  bool isTemplate_ = false;
  bool persistent_ = false;  // survives scene changes
  bool destroyed_ = false;
  uint32_t instanceId_ = 0;
  int32_t worldSlot_ = -1;
  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
};

#include "Engine/Core/Component.h"

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(Attach(std::make_unique<T>(), nullptr, HookMaskOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && !isTemplate_ && built_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const Transform* c : transform_.children())
    if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && !isTemplate_ && built_) return;
  GetComponents<T>(out);
  for (const Transform* c : transform_.children())
    c->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}
