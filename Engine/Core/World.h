// The running game: the objects of the current scene, the frame loop, time, random numbers,
// delayed calls, deferred destruction, scene changes and the engine services (systems).
//
// Frame order (Step): fixed steps -> physics step (trigger events) -> first-frame calls ->
// per frame -> delayed calls -> systems' AfterUpdate (agents, tweens, animators) ->
// late per frame -> end-of-frame destruction -> pending scene change. Rendering is separate.
//
// One World is current at a time (World::Current()); engine facades such as Time and Random
// read it. Tests create their own World on the stack.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <vector>

#include "Engine/Core/GameObject.h"

struct Operation;

// An engine service driven by the frame loop. Services are created on first use by
// World::Service<T>() and run in ascending `order`.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int order() const { return 0; }
  virtual void FixedStep(float /*dt*/) {}
  virtual void PhysicsStep(float /*dt*/) {}
  virtual void AfterUpdate(float /*dt*/) {}
  virtual void EndOfFrame() {}
  // The scene's objects are gone; drop anything tied to them.
  virtual void OnSceneUnloaded() {}
};

struct TimeState {
  float deltaTime = 1.0f / 60.0f;          // scaled frame time
  float unscaledDeltaTime = 1.0f / 60.0f;  // frame time before the time scale
  float timeScale = 1.0f;
  double time = 0.0;      // game time since start
  double realtime = 0.0;  // unscaled time since start
  double timeSinceLevelLoad = 0.0;
  float fixedDeltaTime = 0.02f;
  int targetFrameRate = -1;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current() { return current_; }

  // --- Objects ------------------------------------------------------------------------
  // A new object in the current scene, live at once (unless its parent is inactive).
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // A new object whose lifecycle waits for FinishBuild (loaders and Instantiate).
  GameObject* CreateUnbuilt(std::string name, Transform* parent = nullptr);
  // Starts the lifecycle of a tree made with CreateUnbuilt.
  void FinishBuild(GameObject* root);
  // A template object (prefab pattern); never runs, kept until the World ends.
  GameObject* CreateTemplate(std::string name, Transform* parent = nullptr);

  void Destroy(GameObject* obj);
  void Destroy(Component* c);
  // Frees a tree now, outside the frame (failed loads, tests).
  void DestroyImmediate(GameObject* obj);
  void DontDestroyOnLoad(GameObject* obj);
  // Every live object in creation order (roots and children).
  const std::vector<GameObject*>& objects() const { return objectList_; }
  // Grows whenever an object's layer changes.
  uint64_t layerChanges() const { return layerChanges_; }
  void NoteLayerChange() { ++layerChanges_; }
  GameObject* Find(std::string_view name) const;

  // --- Scenes -------------------------------------------------------------------------
  using SceneLoader = std::function<void(World&, const std::string&)>;
  void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
  // Replaces the current scene at the end of the frame.
  void LoadScene(const std::string& name) { pendingScene_ = name; }
  // Replaces the current scene now (start-up, tests).
  void LoadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  // Disables and destroys every object that does not survive scene changes.
  void UnloadScene();

  // --- Frame --------------------------------------------------------------------------
  void Step(float dt);
  TimeState& time() { return time_; }
  std::mt19937& rng() { return rng_; }
  void Seed(uint32_t seed) { rng_.seed(seed); }

  // --- Services -----------------------------------------------------------------------
  template <class S>
  S& Service();
  template <class S>
  S* FindService() const;

  // --- Delayed calls ------------------------------------------------------------------
  void Invoke(Component* c, const char* operation, float delay);
  void CancelInvoke(Component* c);

  // --- Lifecycle plumbing (GameObject / Component call these) ---------------------------
  void RefreshActive(GameObject* obj);
  void SetComponentEnabled(Component* c, bool on);
  void ComponentAdded(Component* c);

 private:
  struct DelayedCall {
    double due;
    uint64_t seq;
    Component* target;
    const Operation* op;
  };
  struct ServiceSlot {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
  };

  GameObject* NewObject(std::string name, Transform* parent, bool built, bool isTemplate);
  void Propagate(GameObject* obj, bool parentActive);
  void Enable(Component* c);
  void Disable(Component* c);
  void AddToLists(Component* c);
  void RemoveFromLists(Component* c);
  void RunStarts();
  void RunList(std::vector<Component*>& list, void (Component::*hook)());
  void Compact(std::vector<Component*>& list, int32_t Component::*slot);
  void DestroyNow(GameObject* obj);
  void FlushDestroyed();
  void RegisterService(std::type_index type, std::unique_ptr<EngineSystem> s);

  static World* current_;
  World* previous_ = nullptr;

  std::vector<std::unique_ptr<GameObject>> objects_;  // slot order; freed slots are reused
  std::vector<GameObject*> objectList_;               // creation order
  std::vector<std::unique_ptr<GameObject>> templates_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;  // scratch of FlushDestroyed
  size_t destroyedUnflushed_ = 0;                       // objects marked destroyed and not yet freed
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<Component*> startQueue_;
  std::vector<Component*> updates_, lates_, fixeds_;
  bool updatesDirty_ = false, latesDirty_ = false, fixedsDirty_ = false;
  std::vector<DelayedCall> delayed_;
  uint64_t delayedSeq_ = 0;
  std::vector<ServiceSlot> services_;
  std::vector<EngineSystem*> ordered_;
  SceneLoader sceneLoader_;
  std::string sceneName_;
  std::string pendingScene_;
  TimeState time_;
  std::mt19937 rng_{12345u};
  uint32_t nextInstanceId_ = 1;
  uint64_t layerChanges_ = 0;
  float fixedAccumulator_ = 0.0f;
};

template <class S>
S& World::Service() {
  if (S* s = FindService<S>()) return *s;
  auto owned = std::make_unique<S>();
  S* raw = owned.get();
  RegisterService(std::type_index(typeid(S)), std::move(owned));
  return *raw;
}

template <class S>
S* World::FindService() const {
  for (const auto& slot : services_)
    if (slot.type == std::type_index(typeid(S))) return static_cast<S*>(slot.system.get());
  return nullptr;
}

// Game-facing clock of the current World.
namespace Time {
inline float deltaTime() {
  return World::Current()->time().deltaTime;
}
inline float unscaledDeltaTime() {
  return World::Current()->time().unscaledDeltaTime;
}
inline float timeScale() {
  return World::Current()->time().timeScale;
}
inline void SetTimeScale(float s) {
  World::Current()->time().timeScale = s;
}
inline float time() {
  return static_cast<float>(World::Current()->time().time);
}
inline float realtimeSinceStartup() {
  return static_cast<float>(World::Current()->time().realtime);
}
inline float fixedDeltaTime() {
  return World::Current()->time().fixedDeltaTime;
}
inline int frameCount() {
  return static_cast<int>(World::Current()->time().frameCount);
}
inline void SetTargetFrameRate(int fps) {
  World::Current()->time().targetFrameRate = fps;
}
inline int targetFrameRate() {
  return World::Current()->time().targetFrameRate;
}
}  // namespace Time

// The one engine-wide generator. Integer ranges exclude the upper bound, real ranges include it.
namespace Random {
// A whole number in [0, range) from `rng` (range > 0), the same on every standard library.
uint32_t Below(std::mt19937& rng, uint32_t range);
// A real number in [0, 1) from `rng`, the same on every standard library.
float Unit(std::mt19937& rng);
int Range(int minInclusive, int maxExclusive);
float Range(float minInclusive, float maxInclusive);
float value();  // in [0, 1]
Vec3 insideUnitSphere();
}  // namespace Random

// Frees a destroyed-later object tree: removes it from the world at the end of the frame.
inline void Destroy(GameObject* obj) {
  if (obj) obj->world()->Destroy(obj);
}
