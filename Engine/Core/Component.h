// Base of every behaviour attached to a GameObject, engine and game alike.
//
// Lifecycle, in the order the World calls it:
//   Awake       once, the first time the object is active in the hierarchy ("when created");
//   OnEnable    each time the component becomes enabled and active in the hierarchy;
//   Start       once, at the start of the next frame in which it is enabled ("first frame");
//   Update / LateUpdate every frame, FixedUpdate every fixed step (0.02 s game time);
//   OnDisable   each time it stops being enabled and active (destruction disables first);
//   OnDestroy   once, at the end of the frame in which it was destroyed.
// The World calls Update, LateUpdate and FixedUpdate only for classes that override them.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class GameObject;
class Transform;
class Collider;
class World;
struct TypeInfo;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  World* world() const;
  const TypeInfo* type() const { return type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, and its object active in the hierarchy: the component is live.
  bool isActiveAndEnabled() const { return live_; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  bool CompareTag(const char* tag) const;

  // Calls the operation registered under `operation` on this component after `delay` seconds
  // of game time; unknown names are reported once and ignored.
  void Invoke(const char* operation, float delay);
  void CancelInvoke();

  // Hooks (see the top of this file). Public so the World can tell which ones a class overrides.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}

 private:
  friend class World;
  friend class GameObject;

  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint32_t hooks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;       // OnEnable called and OnDisable not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  int32_t updateSlot_ = -1;
  int32_t lateSlot_ = -1;
  int32_t fixedSlot_ = -1;
};

// Which per-frame hooks a class overrides, found at compile time: &T::Update names
// Component::Update exactly when no class between T and Component declares it.
enum ComponentHooks : uint32_t {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
};

template <class T>
constexpr uint32_t HookMaskOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    m |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    m |= kHookFixedUpdate;
  return m;
}

#include "Engine/Core/GameObject.h"

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
