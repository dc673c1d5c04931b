// Pooling_Objects_Manager.
#include "GamePlay/Pooling_Objects_Manager.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Content.h"

WK_REGISTER(Pooling_Objects_Manager, Component) {
  t.Field("Prefab", &Pooling_Objects_Manager::Prefab).Required();
}

GameObject* Pooling_Objects_Manager::GetObject() {
  if (!Prefab) {
    // Loaded content always has a template; a pool made in code without one hands out nothing.
    if (!_ReportedNoTemplate)
      Log::Error("Pooling_Objects_Manager on '%s' has no template", gameObject()->name().c_str());
    _ReportedNoTemplate = true;
    return nullptr;
  }
  // A template that lives in the scene is put to sleep, so it does not play along with its
  // copies; a prefab template is shared (a placement of the same prefab copies it when the
  // scene loads again) and is never changed.
  if (!Prefab->isTemplate()) Prefab->SetActive(false);
  if (!_PoolObjects.empty()) {
    GameObject* obj = _PoolObjects.back();
    _PoolObjects.pop_back();
    return obj;
  }
  // The copy is made inactive before its lifecycle starts, whatever the template's own flag.
  CopyContext map;
  GameObject* copy = InstantiateUnbuilt(Prefab, nullptr, map);
  if (Prefab->name().find("(Clone)") == std::string::npos) copy->SetName(Prefab->name() + "(Clone)");
  copy->SetActive(false);
  World::Current()->FinishBuild(copy);
  // Room to take every copy made so far back, so that a release (mid-play) allocates nothing.
  ++_Made;
  _PoolObjects.reserve(static_cast<size_t>(_Made));
  // (The pool's own children plus every copy made; the idle copies are among the children.)
  const size_t children = transform()->children().size(), idle = _PoolObjects.size();
  transform()->ReserveChildren((children > idle ? children - idle : 0) + static_cast<size_t>(_Made));
  return copy;
}

void Pooling_Objects_Manager::Release(GameObject* obj) {
  if (!obj) return;
  if (std::find(_PoolObjects.begin(), _PoolObjects.end(), obj) == _PoolObjects.end())
    _PoolObjects.push_back(obj);
  obj->transform()->SetParent(transform(), true);
  obj->SetActive(false);
}
