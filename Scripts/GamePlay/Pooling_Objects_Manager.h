// Recycles copies of one template object instead of creating and destroying them. Idle
// objects wait inactive under the pool; GetObject hands one out (inactive), Release takes it
// back. The pool grows to the largest number of objects out at once and never destroys any.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"

class Pooling_Objects_Manager : public Component {
 public:
  // An inactive object: the most recently released one, else a new copy at the scene root.
  // A prefab template is never changed; a template that is a scene object is deactivated.
  GameObject* GetObject();
  // Puts `obj` back (once, however often it is released), under the pool and inactive.
  void Release(GameObject* obj);

  GameObject* Prefab = nullptr;
  std::vector<GameObject*> _PoolObjects;  // a stack: last in, first out

 private:
  bool _ReportedNoTemplate = false;
  int _Made = 0;  // copies made by this pool
};
