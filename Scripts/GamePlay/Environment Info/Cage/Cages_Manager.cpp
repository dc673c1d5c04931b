// Cages_Manager.
#include "GamePlay/Environment Info/Cage/Cages_Manager.h"

#include <utility>

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Environment Info/Cage/Cage_Communicator.h"

WK_REGISTER(Cages_Manager, Component) {}

namespace {
// Hierarchy order, skipping objects switched off below the manager. The objects' own flags are
// read, since children may not be marked active yet while their parent is being created.
void Collect(Transform* t, std::vector<Cage_Communicator*>& out) {
  if (!t->gameObject()->activeSelf()) return;
  std::vector<Cage_Communicator*> here;
  t->gameObject()->GetComponents<Cage_Communicator>(here);
  out.insert(out.end(), here.begin(), here.end());
  for (Transform* c : t->children()) Collect(c, out);
}
}  // namespace

void Cages_Manager::Awake() {
  Cages_List.clear();
  Collect(transform(), Cages_List);
}

Cage_Communicator* Cages_Manager::Get_AvailableCage() {
  for (size_t k = Cages_List.size(); k >= 2; --k) {
    const size_t j = static_cast<size_t>(Random::Range(0, static_cast<int>(k)));
    std::swap(Cages_List[j], Cages_List[k - 1]);
  }
  for (Cage_Communicator* c : Cages_List)
    if (c && !c->IsEmpty() && !c->IsLocked()) return c;
  for (Cage_Communicator* c : Cages_List)
    if (c && !c->IsLocked()) return c;
  return nullptr;
}
