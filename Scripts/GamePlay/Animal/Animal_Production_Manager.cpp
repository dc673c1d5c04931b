// Animal_Production_Manager.
#include "GamePlay/Animal/Animal_Production_Manager.h"

#include <algorithm>

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Pet/Animal_Pet_Handler.h"
#include "GamePlay/Animal_Waypoint_Manager.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "Static_Events.h"

// Keeps a herd of one species topped up from an object pool. Update counts a production timer down
// and, when it runs out, spawns one animal if _AnimalsList holds fewer than _TotalAnimalCount.
// Spawn_Animal places a pooled animal at the next shuffled spawn point, hands it this manager and
// lists it; Release_Animal takes it off the list and returns it to the pool, which opens a place
// for a later spawn.
WK_REGISTER(Animal_Production_Manager, Timer_Update) {
  t.Field("_AnimalData", &Animal_Production_Manager::_AnimalData);
  t.Field("_PoolingObjects_Manager", &Animal_Production_Manager::_PoolingObjects_Manager);
  t.Field("_Pet_PoolingObjects_Manager", &Animal_Production_Manager::_Pet_PoolingObjects_Manager);
  t.Field("SpawnPoints", &Animal_Production_Manager::SpawnPoints);
  t.Field("_TotalAnimalCount", &Animal_Production_Manager::_TotalAnimalCount);
  t.Field("_ResetProductionTimer", &Animal_Production_Manager::_ResetProductionTimer);
  t.Field("_Animal_Waypoint_Manager", &Animal_Production_Manager::_Animal_Waypoint_Manager);
}

void Animal_Production_Manager::Awake() {
  ResetProductionTimer();
  // The pools carry their authored templates; a species that names its own overrides them
  // (fixtures build species in code that way).
  if (_AnimalData) {
    if (_PoolingObjects_Manager && _AnimalData->Animal_Prefab)
      _PoolingObjects_Manager->Prefab = _AnimalData->Animal_Prefab;
    if (_Pet_PoolingObjects_Manager && _AnimalData->Pet_Prefab)
      _Pet_PoolingObjects_Manager->Prefab = _AnimalData->Pet_Prefab;
  }
  // The max matters because a negative count cast to size_t would become an enormous reservation.
  _AnimalsList.reserve(static_cast<size_t>(std::max(_TotalAnimalCount, 0)) + 1);
  // A spawn point holds each new animal for a moment (to place it): room made now, not at the
  // first spawn there.
  for (GameObject* p : SpawnPoints)
    if (p) p->transform()->ReserveChildren(1);
  InitializeRandomSpawnPoints();
}

void Animal_Production_Manager::Start() {
  Static_Events::Player_Upgrade.AddIn_AnimalData(_AnimalData);
}

void Animal_Production_Manager::Update() {
  Timer_Update::Update();
  _ProductionTimer -= Time::deltaTime();
  if (_ProductionTimer > 0) return;
  if (static_cast<int>(_AnimalsList.size()) < _TotalAnimalCount) Spawn_Animal();
  // Restarted even when the herd is full, so a freed place is filled when the current period ends,
  // not at once. At most one animal appears per period.
  ResetProductionTimer();
}

void Animal_Production_Manager::InitializeRandomSpawnPoints() {
  _SpawnPointsStack.clear();
  shuffle_.assign(SpawnPoints.begin(), SpawnPoints.end());
  // Fisher-Yates shuffle from the back: entry k - 1 swaps with a random entry at or before it.
  // This needs j below k, so Range must exclude its upper bound. Lists of zero or one point skip
  // the loop.
  for (size_t k = shuffle_.size(); k >= 2; --k) {
    const size_t j = static_cast<size_t>(Random::Range(0, static_cast<int>(k)));
    std::swap(shuffle_[j], shuffle_[k - 1]);
  }
  // Pushed in list order: the last entry is used first.
  for (GameObject* p : shuffle_) _SpawnPointsStack.push_back(p);
}

GameObject* Animal_Production_Manager::GetNextSpawnPoint() {
  // Reshuffles only once the stack is used up, so every entry serves once per round, though the
  // last point of one round may also be the first of the next. The second test covers an empty
  // SpawnPoints list.
  if (_SpawnPointsStack.empty()) InitializeRandomSpawnPoints();
  if (_SpawnPointsStack.empty()) return nullptr;
  GameObject* p = _SpawnPointsStack.back();
  _SpawnPointsStack.pop_back();
  return p;
}

void Animal_Production_Manager::Spawn_Animal() {
  GameObject* animal = _PoolingObjects_Manager ? _PoolingObjects_Manager->GetObject() : nullptr;
  // Taken before the animal is checked, so a spawn that gets nothing from the pool still uses up a
  // point.
  GameObject* point = GetNextSpawnPoint();
  if (!animal) return;
  Transform* t = animal->transform();
  if (point) {
    // Parenting to the point with a zero offset and identity rotation gives the animal the point's
    // pose; the later SetParent passes true to keep that world pose under the new parent. With no
    // point, the animal stays where the pool left it.
    t->SetParent(point->transform(), false);
    t->SetLocalPosition(Vec3(0));
    t->SetLocalRotation(Quat(1, 0, 0, 0));
  }
  GameObject* clones = Static_Events::Game_Play_Events.Get_CloneParent();
  t->SetParent(clones ? clones->transform() : nullptr, true);
  // Set after the final reparenting, since keeping the world pose can leave a scaled spawn point's
  // size in the local scale.
  t->SetLocalScale(Vec3(1));
  animal->SetActive(true);
  if (Animal_Communicator* c = animal->GetComponent<Animal_Communicator>())
    c->Intialize(this, _Animal_Waypoint_Manager);
  // An animal listed twice would fill two places in the herd, and Release_Animal would free only
  // one of them.
  if (std::find(_AnimalsList.begin(), _AnimalsList.end(), animal) == _AnimalsList.end())
    _AnimalsList.push_back(animal);
}

// Bypasses _AnimalsList, so an animal taken this way does not count towards the herd size.
GameObject* Animal_Production_Manager::Get_Object() {
  return _PoolingObjects_Manager ? _PoolingObjects_Manager->GetObject() : nullptr;
}

GameObject* Animal_Production_Manager::Get_PetObject() {
  GameObject* pet = _Pet_PoolingObjects_Manager ? _Pet_PoolingObjects_Manager->GetObject() : nullptr;
  // The pet is told which pool it came from, as this manager keeps no list of pets.
  if (pet)
    if (Animal_Pet_Handler* handler = pet->GetComponent<Animal_Pet_Handler>())
      handler->Set_Pooling_Objects_Manager(_Pet_PoolingObjects_Manager);
  return pet;
}

void Animal_Production_Manager::Release_Animal(GameObject* animal) {
  auto it = std::find(_AnimalsList.begin(), _AnimalsList.end(), animal);
  // An animal that was never listed, such as one from Get_Object, skips the erase but still goes
  // back to the pool.
  if (it != _AnimalsList.end()) _AnimalsList.erase(it);
  if (_PoolingObjects_Manager) _PoolingObjects_Manager->Release(animal);
}
