// Pooling_Objects_Manager.
#include "GamePlay/Pooling_Objects_Manager.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Reflect/Content.h"

WK_REGISTER(Pooling_Objects_Manager, Component) { t.Field("Prefab", &Pooling_Objects_Manager::Prefab); }

GameObject* Pooling_Objects_Manager::GetObject() {
  if (!Prefab) {
    // The scene must author a template; report it once rather than handing out nothing silently.
    static bool reported = false;
    if (!reported) Log::Error("Pooling_Objects_Manager on '%s' has no template", gameObject()->name().c_str());
    reported = true;
    return nullptr;
  }
  // Copies made from an inactive template start inactive.
  Prefab->SetActive(false);
  if (!_PoolObjects.empty()) {
    GameObject* obj = _PoolObjects.back();
    _PoolObjects.pop_back();
    return obj;
  }
  return Instantiate(Prefab, nullptr);
}

void Pooling_Objects_Manager::Release(GameObject* obj) {
  if (!obj) return;
  if (std::find(_PoolObjects.begin(), _PoolObjects.end(), obj) == _PoolObjects.end()) _PoolObjects.push_back(obj);
  obj->transform()->SetParent(transform(), true);
  obj->SetActive(false);
}
