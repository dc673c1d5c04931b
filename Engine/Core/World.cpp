// Frame loop, lifecycle bookkeeping, destruction and scene changes.
#include "Engine/Core/World.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Reflect/Registry.h"

// Runs a game world: it owns the objects, drives their components through Awake, OnEnable, Start,
// the update hooks and OnDestroy, and replaces scenes. Activation sets a component live and queues
// it for Start; only after Start does it enter the update lists that Step runs. Destroy only
// queues its target, which Step tears down at the end of the frame, so handlers can go on using it
// until then. Loops over lists that handlers may change go by index, and removal nulls a slot
// instead of shifting the rest. The Random functions at the end, apart from those handed a
// generator, draw from the current world's generator.
World* World::current_ = nullptr;

// Worlds nest: the newest becomes current and remembers the one before, which the destructor puts
// back.
World::World() : previous_(current_) {
  current_ = this;
  objectList_.reserve(1024);
  updates_.reserve(1024);
  lates_.reserve(256);
  fixeds_.reserve(256);
  startQueue_.reserve(1024);
  delayed_.reserve(256);
}

// The world stays current until the last line, so handlers run by the teardown can still reach it.
// The raw pointers in ordered_ are cleared before services_ frees the systems they point to.
World::~World() {
  UnloadScene();
  // Persistent objects and templates go last, without running their lifecycle twice.
  for (GameObject* obj : std::vector<GameObject*>(objectList_))
    if (obj->transform()->parent() == nullptr) DestroyNow(obj);
  FlushDestroyed();
  templates_.clear();
  ordered_.clear();
  services_.clear();
  if (current_ == this) current_ = previous_;
}

// --- Objects -----------------------------------------------------------------------------

GameObject* World::NewObject(std::string name, Transform* parent, bool built, bool isTemplate) {
  // A template goes into templates_ alone, so Find, UnloadScene and the flush, which walk the
  // other lists, do not meet it. A built object is activated here while it has no components yet;
  // those added later are woken one by one through ComponentAdded.
  auto owned = std::make_unique<GameObject>(this, std::move(name));
  GameObject* obj = owned.get();
  obj->instanceId_ = nextInstanceId_++;
  obj->built_ = built;
  obj->isTemplate_ = isTemplate;
  if (isTemplate) {
    templates_.push_back(std::move(owned));
  } else {
    obj->worldSlot_ = static_cast<int32_t>(objects_.size());
    objects_.push_back(std::move(owned));
    objectList_.push_back(obj);
  }
  if (parent) obj->transform()->SetParent(parent, false);
  if (built && !isTemplate) RefreshActive(obj);
  return obj;
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, true, false);
}

GameObject* World::CreateUnbuilt(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, false, false);
}

GameObject* World::CreateTemplate(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, false, true);
}

// Appends the object and everything below it, parents before children. It sets no flag itself; the
// destruction code uses it too, to take a snapshot of a tree before handlers can change it.
static void MarkBuilt(GameObject* obj, std::vector<GameObject*>& out) {
  out.push_back(obj);
  for (Transform* c : obj->transform()->children()) MarkBuilt(c->gameObject(), out);
}

// The whole tree is flagged before activation starts, because Propagate turns back at an unbuilt
// object and would leave out everything below it. Awake thus first runs when the tree is complete.
void World::FinishBuild(GameObject* root) {
  std::vector<GameObject*> tree;
  MarkBuilt(root, tree);
  for (GameObject* o : tree) o->built_ = true;
  RefreshActive(root);
}

// A linear search in creation order, so the oldest active object wins when several share a name.
GameObject* World::Find(std::string_view name) const {
  for (GameObject* o : objectList_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o;
  return nullptr;
}

void World::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // UnloadScene looks at persistent_ on root objects only, so a child has to become a root or it
  // would go with its parent.
  if (obj->transform()->parent()) obj->transform()->SetParent(nullptr, true);
  obj->persistent_ = true;
}

// --- Activation ----------------------------------------------------------------------------

void World::RefreshActive(GameObject* obj) {
  if (!obj->built_ || obj->isTemplate_ || obj->destroyed_) return;
  const Transform* p = obj->transform()->parent();
  const bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
  Propagate(obj, parentActive);
}

// Brings activeInHierarchy_ up to date for a tree and fires the handlers that follow from a
// change. Children are visited even when this object's state stays the same, as theirs may still
// be out of date.
void World::Propagate(GameObject* obj, bool parentActive) {
  if (!obj->built_) return;
  const bool now = parentActive && obj->activeSelf_ && !obj->destroyed_;
  if (now != obj->activeInHierarchy_) {
    // Set before any handler runs: a component added from inside Awake then finds an active
    // object, and ComponentAdded wakes and enables it at once.
    obj->activeInHierarchy_ = now;
    if (now) {
      if (!obj->awoken_) {
        obj->awoken_ = true;
        // Index loop: Awake may add components to this object.
        for (size_t i = 0; i < obj->components_.size(); ++i) {
          Component* c = obj->components_[i].get();
          if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
          }
          // The nested deactivation has already disabled the components and visited the children,
          // so going on here would only undo it.
          if (!obj->activeInHierarchy_) return;  // Awake deactivated its own object
        }
      }
      // A second loop, so on first activation every component has had Awake before the first
      // OnEnable from here. The awoken_ test also catches components added while the object was
      // inactive, which ComponentAdded left alone.
      for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (!c->awoken_) {
          c->awoken_ = true;
          c->Awake();
        }
        if (c->enabled_ && obj->activeInHierarchy_) Enable(c);
      }
    } else {
      for (size_t i = 0; i < obj->components_.size(); ++i) Disable(obj->components_[i].get());
    }
  }
  // Children, over a copy of the list as it stands: handlers may reparent.
  const auto& kids = obj->transform()->children();
  for (size_t i = 0; i < kids.size(); ++i) Propagate(kids[i]->gameObject(), obj->activeInHierarchy_);
}

// On an unbuilt or inactive object nothing happens yet; Propagate wakes the component when the
// object becomes active.
void World::ComponentAdded(Component* c) {
  GameObject* obj = c->gameObject_;
  if (!obj->built_ || obj->isTemplate_ || !obj->activeInHierarchy_) return;
  c->awoken_ = true;
  c->Awake();
  // Awake may have disabled the component, deactivated its object or destroyed it, so all three
  // are read again.
  if (c->enabled_ && obj->activeInHierarchy_ && !c->destroyed_) Enable(c);
}

void World::SetComponentEnabled(Component* c, bool on) {
  if (c->enabled_ == on) return;
  c->enabled_ = on;
  GameObject* obj = c->gameObject_;
  if (!obj->built_ || obj->isTemplate_ || !obj->activeInHierarchy_) return;
  if (on) {
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_) Enable(c);
  } else {
    Disable(c);
  }
}

// Does nothing when already live, so overlapping activation paths call OnEnable once. A component
// that has not started waits in startQueue_ and joins the update lists only after Start;
// startQueued_ keeps it from being queued twice when it is switched off and on before then.
void World::Enable(Component* c) {
  if (c->live_ || c->destroyed_) return;
  c->live_ = true;
  if (!c->started_) {
    if (!c->startQueued_) {
      c->startQueued_ = true;
      startQueue_.push_back(c);
    }
  } else {
    AddToLists(c);
  }
  c->OnEnable();
}

// live_ is cleared first, so a nested call from OnDisable returns at once. An entry in startQueue_
// stays; RunStarts skips it if the component is still not live.
void World::Disable(Component* c) {
  if (!c->live_) return;
  c->live_ = false;
  RemoveFromLists(c);
  c->OnDisable();
}

// A slot of -1 means "not in that list", which makes a second call harmless; otherwise it holds
// the index, so removal needs no search.
void World::AddToLists(Component* c) {
  if ((c->hooks_ & kHookUpdate) && c->updateSlot_ < 0) {
    c->updateSlot_ = static_cast<int32_t>(updates_.size());
    updates_.push_back(c);
  }
  if ((c->hooks_ & kHookLateUpdate) && c->lateSlot_ < 0) {
    c->lateSlot_ = static_cast<int32_t>(lates_.size());
    lates_.push_back(c);
  }
  if ((c->hooks_ & kHookFixedUpdate) && c->fixedSlot_ < 0) {
    c->fixedSlot_ = static_cast<int32_t>(fixeds_.size());
    fixeds_.push_back(c);
  }
}

void World::RemoveFromLists(Component* c) {
  // Slots are nulled, not erased, so a loop in progress keeps its indices; Compact closes
  // the gaps after the loop and keeps the order.
  if (c->updateSlot_ >= 0) {
    updates_[static_cast<size_t>(c->updateSlot_)] = nullptr;
    c->updateSlot_ = -1;
    updatesDirty_ = true;
  }
  if (c->lateSlot_ >= 0) {
    lates_[static_cast<size_t>(c->lateSlot_)] = nullptr;
    c->lateSlot_ = -1;
    latesDirty_ = true;
  }
  if (c->fixedSlot_ >= 0) {
    fixeds_[static_cast<size_t>(c->fixedSlot_)] = nullptr;
    c->fixedSlot_ = -1;
    fixedsDirty_ = true;
  }
}

// Must not run while RunList is walking the list, since it moves entries. For example [A, null, B]
// becomes [A, B] and B's slot goes from 2 to 1.
void World::Compact(std::vector<Component*>& list, int32_t Component::*slot) {
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r) {
    if (Component* c = list[r]) {
      c->*slot = static_cast<int32_t>(w);
      list[w++] = c;
    }
  }
  list.resize(w);
}

// --- Destruction ---------------------------------------------------------------------------

void World::Destroy(GameObject* obj) {
  // An object requested twice in a frame is queued twice; DestroyNow returns on the second because
  // destroyed_ is set by then.
  if (!obj || obj->destroyed_ || obj->isTemplate_) return;
  pendingDestroy_.push_back(obj);
}

void World::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  pendingComponentDestroy_.push_back(c);
}

void World::DestroyImmediate(GameObject* obj) {
  if (!obj) return;
  DestroyNow(obj);
  FlushDestroyed();
}

// Marks a whole tree destroyed and runs its handlers, but frees nothing; FlushDestroyed does that.
// Every component in the tree is disabled before the first OnDestroy, and OnDestroy goes only to
// components that had Awake.
void World::DestroyNow(GameObject* obj) {
  if (obj->destroyed_) return;
  // Children first in the hierarchy sense of "everything below goes too".
  std::vector<GameObject*> tree;
  MarkBuilt(obj, tree);
  for (GameObject* o : tree)
    for (auto& c : o->components_) Disable(c.get());
  for (GameObject* o : tree) {
    o->activeInHierarchy_ = false;
    o->destroyed_ = true;
    if (!o->isTemplate_) ++destroyedUnflushed_;
    for (auto& c : o->components_) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
    }
  }
  // After the OnDestroy calls, so delayed calls requested there are dropped as well.
  for (GameObject* o : tree)
    for (auto& c : o->components_) CancelInvoke(c.get());
  // Takes the root out of a surviving parent's child list, which would otherwise keep a pointer to
  // a freed transform.
  obj->transform()->SetParent(nullptr, false);
}

void World::FlushDestroyed() {
  // Counted as they are marked, so a frame that destroyed nothing does not look at the objects.
  if (destroyedUnflushed_ == 0) return;
  destroyedUnflushed_ = 0;
  // Done while the components still exist, because the test reads destroyed_ from them.
  for (auto& c : startQueue_)
    if (c && c->destroyed_) c = nullptr;
  objectList_.erase(
      std::remove_if(objectList_.begin(), objectList_.end(), [](GameObject* o) { return o->destroyed_; }),
      objectList_.end());
  // Detach transforms between freed objects before freeing, so no child points at a dead parent.
  for (auto& owned : objects_)
    if (owned && owned->destroyed_) {
      // Iterates over a copy, as each SetParent erases an entry from the list itself.
      for (Transform* c : std::vector<Transform*>(owned->transform()->children()))
        c->SetParent(nullptr, false);
    }
  // Close the gaps in place (slot order is creation order), then free what was taken out.
  size_t w = 0;
  // With slots [A, dead, B], B moves to index 1, gets worldSlot_ 1, and the resize cuts the list
  // to two. The dead object waits in graveyard_, so its destructor runs only once objects_ is
  // consistent again.
  for (size_t r = 0; r < objects_.size(); ++r) {
    if (!objects_[r]) continue;
    if (objects_[r]->destroyed_) {
      graveyard_.push_back(std::move(objects_[r]));
      continue;
    }
    if (w != r) objects_[w] = std::move(objects_[r]);
    objects_[w]->worldSlot_ = static_cast<int32_t>(w);
    ++w;
  }
  objects_.resize(w);
  graveyard_.clear();
  startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), nullptr), startQueue_.end());
}

// --- Scenes --------------------------------------------------------------------------------

void World::UnloadScene() {
  std::vector<GameObject*> doomed;
  for (GameObject* o : objectList_)
    if (!o->destroyed_ && o->transform()->parent() == nullptr && !o->persistent_) doomed.push_back(o);
  // Every old component is disabled before any is destroyed, so the hub empties cleanly.
  for (GameObject* o : doomed) {
    std::vector<GameObject*> tree;
    MarkBuilt(o, tree);
    for (GameObject* t : tree)
      for (auto& c : t->components_) Disable(c.get());
  }
  for (GameObject* o : doomed) DestroyNow(o);
  // These queues hold raw pointers, so they are emptied before the flush frees objects they may
  // name.
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  Compact(updates_, &Component::updateSlot_);
  Compact(lates_, &Component::lateSlot_);
  Compact(fixeds_, &Component::fixedSlot_);
  FlushDestroyed();
  for (EngineSystem* s : ordered_) s->OnSceneUnloaded();
}

void World::LoadSceneNow(const std::string& name) {
  UnloadScene();
  // Name and level time are set before the loader runs, so objects it wakes see the new scene's
  // values.
  sceneName_ = name;
  time_.timeSinceLevelLoad = 0.0;
  if (sceneLoader_) sceneLoader_(*this, name);
}

// --- Delayed calls -------------------------------------------------------------------------

void World::Invoke(Component* c, const char* operation, float delay) {
  if (!c || !c->type_) {
    Log::Warning("Invoke(\"%s\"): component has no registered type", operation);
    return;
  }
  auto fn = c->type_->FindOperation(operation);
  if (!fn) {
    Log::Warning("Invoke: %s has no operation \"%s\"", c->type_->name.c_str(), operation);
    return;
  }
  delayed_.push_back({time_.time + std::max(0.0f, delay), delayedSeq_++, c, fn});
}

// Entries are nulled, not erased, because Step may be in the middle of its index loop over
// delayed_.
void World::CancelInvoke(Component* c) {
  for (auto& d : delayed_)
    if (d.target == c) d.target = nullptr;
}

// --- Frame ---------------------------------------------------------------------------------

void World::RunList(std::vector<Component*>& list, void (Component::*hook)()) {
  // Components added during the loop run from the next frame: the end is fixed at the start.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    // Components lie all over the heap: ask for the one a few calls ahead while this one runs.
    if (i + 4 < n && list[i + 4]) __builtin_prefetch(list[i + 4]);
    // The slot is read at its turn, so a component disabled by an earlier hook in this pass is
    // skipped.
    if (Component* c = list[i]) (c->*hook)();
  }
}

void World::RunStarts() {
  // Index loop: a Start may enable further components, which start in this same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    // Cleared even when the entry is skipped, so a component disabled before its Start can be
    // queued again by a later Enable.
    c->startQueued_ = false;
    if (!c->live_ || c->started_) continue;
    // Set before the call: if Start switches its component off and on, Enable puts it straight
    // into the update lists instead of the queue.
    c->started_ = true;
    c->Start();
    if (c->live_) AddToLists(c);
  }
  startQueue_.clear();
}

void World::Step(float dt) {
  TimeState& t = time_;
  t.unscaledDeltaTime = dt;
  t.deltaTime = dt * t.timeScale;
  t.time += t.deltaTime;
  t.realtime += dt;
  t.timeSinceLevelLoad += t.deltaTime;
  ++t.frameCount;

  // Fixed steps at 0.02 s of game time.
  fixedAccumulator_ += t.deltaTime;
  const float frameDt = t.deltaTime;
  int guard = 0;
  // The small tolerance keeps rounding in the accumulator from delaying a step that is due. A 0.05
  // s frame with 0.02 s steps runs two and carries 0.01 s over.
  while (fixedAccumulator_ >= t.fixedDeltaTime - 1e-6f && guard++ < 8) {
    fixedAccumulator_ -= t.fixedDeltaTime;
    t.inFixedStep = true;
    // Hooks that read deltaTime see the fixed step while it runs; the frame's own value is put
    // back afterwards.
    t.deltaTime = t.fixedDeltaTime;
    RunList(fixeds_, &Component::FixedUpdate);
    for (EngineSystem* s : ordered_) s->FixedStep(t.fixedDeltaTime);
    t.inFixedStep = false;
    t.deltaTime = frameDt;
  }
  // At eight steps the leftover time is dropped, so one slow frame does not burden the next ones.
  // A 0.5 s frame with 0.02 s steps simulates 0.16 s and forgets the rest.
  if (guard >= 8) fixedAccumulator_ = 0.0f;

  for (EngineSystem* s : ordered_) s->PhysicsStep(t.deltaTime);
  RunStarts();
  RunList(updates_, &Component::Update);

  // Delayed calls whose time has come, in due order (ties in order of request).
  if (!delayed_.empty()) {
    bool due = false;
    // Looks for a due call first, so frames without one skip the sort.
    for (const auto& d : delayed_) due |= (d.target && d.due <= t.time);
    if (due) {
      std::stable_sort(delayed_.begin(), delayed_.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
      });
      // The end is fixed here, so calls requested by an operation wait at least until the next
      // frame, even with no delay.
      const size_t n = delayed_.size();
      for (size_t i = 0; i < n; ++i) {
        if (!delayed_[i].target || delayed_[i].due > t.time) continue;
        Component* c = delayed_[i].target;
        // Spent before the call, so the operation can request itself again without the new entry
        // being touched.
        delayed_[i].target = nullptr;
        delayed_[i].op->call(c);
      }
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const DelayedCall& d) { return d.target == nullptr; }),
                   delayed_.end());
  }

  for (EngineSystem* s : ordered_) s->AfterUpdate(t.deltaTime);
  RunList(lates_, &Component::LateUpdate);

  // End of frame: destruction, then a pending scene change.
  if (!pendingComponentDestroy_.empty()) {
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (Component* c : comps) {
      if (c->destroyed_) continue;
      Disable(c);
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
      CancelInvoke(c);
      auto& list = c->gameObject_->components_;
      for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) {
          // A component enabled after this frame's RunStarts may still be queued; its entry is
          // cleared before the erase below destroys the component.
          for (auto& sq : startQueue_)
            if (sq == c) sq = nullptr;
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
    }
  }
  if (!pendingDestroy_.empty()) {
    auto doomed = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (GameObject* o : doomed) DestroyNow(o);
  }
  for (EngineSystem* s : ordered_) s->EndOfFrame();
  // The hook loops are over for this frame, so entries can move now.
  if (updatesDirty_) Compact(updates_, &Component::updateSlot_), updatesDirty_ = false;
  if (latesDirty_) Compact(lates_, &Component::lateSlot_), latesDirty_ = false;
  if (fixedsDirty_) Compact(fixeds_, &Component::fixedSlot_), fixedsDirty_ = false;
  FlushDestroyed();

  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    // A moved-from string has no guaranteed content; without the clear the same scene could load
    // again next frame.
    pendingScene_.clear();
    LoadSceneNow(name);
  }
}

// ordered_ is kept sorted by order(), and upper_bound places a system behind those of equal order,
// so ties run in order of registration.
void World::RegisterService(std::type_index type, std::unique_ptr<EngineSystem> s) {
  EngineSystem* raw = s.get();
  services_.push_back({type, std::move(s)});
  auto at = std::upper_bound(ordered_.begin(), ordered_.end(), raw,
                             [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
  ordered_.insert(at, raw);
}

// --- Random --------------------------------------------------------------------------------

namespace Random {
// Returns a value in [0, range) from the high word of a 64-bit product: with range 6, a draw of
// 0x90000000 gives 0x360000000, so 3. A low word under the threshold is drawn again to keep
// results equally likely; for 6 the threshold is 2^32 mod 6 = 4. The remainder is only computed
// when the low word is below range, so a range of 0 returns 0 without dividing.
uint32_t Below(std::mt19937& rng, uint32_t range) {
  // Lemire's nearly divisionless draw, the one GCC's std::uniform_int_distribution makes from
  // a 32-bit generator, so desktop runs keep their numbers; written out because other
  // standard libraries draw differently, and a recording must play the same on every build.
  uint64_t product = static_cast<uint64_t>(rng()) * range;
  auto low = static_cast<uint32_t>(product);
  if (low < range) {
    const uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = static_cast<uint64_t>(rng()) * range;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<uint32_t>(product >> 32);
}

float Unit(std::mt19937& rng) {
  // As GCC's std::uniform_real_distribution<float>(0, 1) draws it from a 32-bit generator.
  const float r = static_cast<float>(static_cast<uint32_t>(rng())) / 4294967296.0f;
  // The largest draws round up to 2^32 as a float and would give exactly 1, which is outside the
  // half-open range.
  return r >= 1.0f ? std::nextafter(1.0f, 0.0f) : r;
}

int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Subtracted in 64 bits, since the span from the lowest to the highest int overflows an int but
  // fits in uint32_t. An empty range returned above without advancing the generator.
  const auto range = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + Below(World::Current()->rng(), range));
}
float Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // Draw on a 2^24 grid that includes both ends.
  const uint32_t r = World::Current()->rng()() >> 8;
  return minInclusive + (maxInclusive - minInclusive) * (static_cast<float>(r) / 16777215.0f);
}
// Can return 1 itself, unlike Unit.
float value() {
  return Range(0.0f, 1.0f);
}
// Draws points in the enclosing cube until one falls inside the sphere, which keeps the density
// even. About 52% are accepted, so the number of draws used varies from call to call.
Vec3 insideUnitSphere() {
  for (;;) {
    Vec3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}
}  // namespace Random
