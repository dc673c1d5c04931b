// Animal_Capture_Place_Handler: saved counts, spots, hand-over and restore of pets.
#include "GamePlay/Environment Info/Cage/Animal_Capture_Place_Handler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Pet/Animal_Pet_Handler.h"
#include "GamePlay/Environment Info/Cage/Cage_Communicator.h"
#include "GamePlay/Environment Info/Cage/Cage_Customer_Handler.h"
#include "GamePlay/Environment Info/Cage/Cage_UI_Handler.h"
#include "GamePlay/Environment Info/Path_Info.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/UI/Upgrade/Cage_Upgrade_ScriptableObject.h"
#include "GameSetting_ScriptableObject.h"
#include "Logs.h"
#include "Static_Events.h"
#include "Tags.h"

WK_REGISTER(Animal_Capture_Place_Handler, Timer_Update) {
  t.Field("_Id", &Animal_Capture_Place_Handler::_Id);
  t.Field("_AnimalData_ScriptableObject", &Animal_Capture_Place_Handler::_AnimalData_ScriptableObject);
  t.Field("_Trigger_Enter", &Animal_Capture_Place_Handler::_Trigger_Enter);
  t.Field("_SpawnPoints", &Animal_Capture_Place_Handler::_SpawnPoints);
  t.Field("_AudioSource", &Animal_Capture_Place_Handler::_AudioSource);
  t.Field("_GameSetting", &Animal_Capture_Place_Handler::_GameSetting);
  t.Field("_Cage_Upgrade_Data", &Animal_Capture_Place_Handler::_Cage_Upgrade_Data);
  t.Field("_Cage_Communicator", &Animal_Capture_Place_Handler::_Cage_Communicator);
  t.Field("_Show_Duration", &Animal_Capture_Place_Handler::_Show_Duration).Min(0);
}

namespace {
// Two steps stand out: a placement that found no pet object (tried again later) and one that
// found no free spot (the saved count can never be shown).
enum class Placed { Yes, NoSpot, NoPet };
}  // namespace

void Animal_Capture_Place_Handler::Awake() {
  _SpawnPoints_Stack.reserve(_SpawnPoints.size());
  _PetObjects.reserve(_SpawnPoints.size());
  _PetShownUntil.reserve(_SpawnPoints.size());
  LoadSavedData();
  if (_AnimalData_ScriptableObject) _AnimalData_ScriptableObject->CheckSavedCarried();
  RefreshSpawnList();
  UpdateUI();
}

void Animal_Capture_Place_Handler::LoadSavedData() {
  // What is mended here (the cage's record, a rebuilt upgrade record) is one commit.
  SettingsStore::Batch batch(SettingsStore::Current());
  const int species = _AnimalData_ScriptableObject ? _AnimalData_ScriptableObject->Id : 0;
  const int base = _AnimalData_ScriptableObject
                       ? static_cast<int>(_AnimalData_ScriptableObject->MinMaxMaximumCaptureAllowed.x)
                       : 0;
  const bool haveRecord = GameData::Animal_CapturePlace.HasKey_AnimalCapturePlace(species, _Id);
  Animal_Capture_Place_SaveData& d = animal_Capture_Place_SaveData;
  if (haveRecord) d = GameData::Animal_CapturePlace.Get_AnimalCapturePlace(species, _Id);
  bool changed = !haveRecord;
  if (!haveRecord) d = {0, base};

  // The capacity is the species' base plus one place per cage upgrade bought. The upgrade's
  // record is the one the player paid through; when it is there but cannot be read, the
  // levels bought are rebuilt from the cage's capacity (a missing one is a fresh start).
  if (_Cage_Upgrade_Data) {
    SettingsStore* store = SettingsStore::Current();
    const bool upgradeStored = store && store->HasKey(GameData::UpgradeKey(species, _Cage_Upgrade_Data->Id));
    if (upgradeStored && !_Cage_Upgrade_Data->Saved(species) && haveRecord && d.TotalCaptureCount > base) {
      ::Upgrade rebuilt;
      rebuilt.index = static_cast<int>(
          std::min<int64_t>(int64_t{d.TotalCaptureCount} - base, _Cage_Upgrade_Data->LevelCount()));
      GameData::SetUpgrade(species, _Cage_Upgrade_Data->Id, rebuilt);
      Log::Info("%s rebuilt at level %d from the capacity of %s",
                GameData::UpgradeKey(species, _Cage_Upgrade_Data->Id).c_str(), rebuilt.index,
                SaveKey().c_str());
    }
    const std::optional<::Upgrade> bought = _Cage_Upgrade_Data->SetData(species);
    const int capacity = base + (bought ? bought->index : 0);
    if (d.TotalCaptureCount != capacity) {
      if (haveRecord)
        GameData::ReportDamaged(SaveKey(), "TotalCaptureCount " + std::to_string(d.TotalCaptureCount) +
                                               " is not the base " + std::to_string(base) + " plus the " +
                                               std::to_string(capacity - base) + " upgrades bought");
      d.TotalCaptureCount = capacity;
      changed = true;
    }
  }
  // Every pet in the cage stood on a place within its capacity.
  if (d.CaptureCount > d.TotalCaptureCount || d.CaptureCount < 0) {
    if (haveRecord)
      GameData::ReportDamaged(SaveKey(), "CaptureCount " + std::to_string(d.CaptureCount) +
                                             " is outside the capacity of " +
                                             std::to_string(d.TotalCaptureCount));
    d.CaptureCount = std::clamp(d.CaptureCount, 0, std::max(0, d.TotalCaptureCount));
    changed = true;
  }
  if (changed) Save();
}

std::string Animal_Capture_Place_Handler::SaveKey() const {
  const int species = _AnimalData_ScriptableObject ? _AnimalData_ScriptableObject->Id : 0;
  return GameData::Animal_CapturePlace.Animal_CapturePlace + std::to_string(species) + std::to_string(_Id);
}

void Animal_Capture_Place_Handler::OnEnable() {
  if (!_Trigger_Enter) return;
  _Trigger_Enter->Trigger_Enter_Event.Add(this, &Animal_Capture_Place_Handler::_On_TriggerEnter);
  // Leaving runs the same handler as entering, so animals still carried on the way out are handed
  // over if a spot is free.
  _Trigger_Enter->Trigger_Exit_Event.Add(this, &Animal_Capture_Place_Handler::_On_TriggerEnter);
}

void Animal_Capture_Place_Handler::OnDisable() {
  if (!_Trigger_Enter) return;
  _Trigger_Enter->Trigger_Enter_Event.Remove(this, &Animal_Capture_Place_Handler::_On_TriggerEnter);
  _Trigger_Enter->Trigger_Exit_Event.Remove(this, &Animal_Capture_Place_Handler::_On_TriggerEnter);
}

void Animal_Capture_Place_Handler::Start() {
  SetTimer(1);
}

void Animal_Capture_Place_Handler::Save() {
  const int species = _AnimalData_ScriptableObject ? _AnimalData_ScriptableObject->Id : 0;
  GameData::Animal_CapturePlace.Set_AnimalCapturePlace(species, _Id, animal_Capture_Place_SaveData);
}

// One timer serves two phases, told apart by `_ReproductionCheck`: until the restore has gone
// through, no customer is served from here.
void Animal_Capture_Place_Handler::Timer_Complete() {
  if (!_ReproductionCheck) {
    ReProductionCheck();
    return;
  }
  if (_Cage_Communicator && _Cage_Communicator->Pub_Cage_Customer_Handler)
    _Cage_Communicator->Pub_Cage_Customer_Handler->Check_CustomerQueue();
}

void Animal_Capture_Place_Handler::RefreshSpawnList() {
  _SpawnPoints_Stack.clear();
  // The capacity may exceed the placed spots: 8 allowed with 6 spots gives 6. The inner max keeps
  // a negative capacity from turning into a huge size_t.
  const size_t n = std::min(static_cast<size_t>(std::max(0, animal_Capture_Place_SaveData.TotalCaptureCount)),
                            _SpawnPoints.size());
  for (size_t i = 0; i < n; ++i) {
    Path_Info* spot = _SpawnPoints[i];
    if (!spot) continue;
    // Spots leave the cage's level looks, so showing another look never moves the pets.
    if (spot->transform()->parent()) spot->transform()->SetParent(nullptr, true);
    spot->transform()->SetLocalScale(_OneVector);
    // Leaving out occupied spots makes a rebuild during play possible, because a spot with a pet
    // on it is not offered twice.
    if (!spot->IsOccupied()) _SpawnPoints_Stack.push_back(spot);
  }
}

static Placed PlaceOne(Animal_Capture_Place_Handler& cage, bool SaveData, GameObject* other, float Speed,
                       float total, std::vector<Path_Info*>& stack, std::vector<Animal_Pet_Handler*>& pets,
                       std::vector<double>& shownUntil, Animal_Capture_Place_SaveData& data);

void Animal_Capture_Place_Handler::CaptureAnimation(bool SaveData, GameObject* other, float Speed,
                                                    float total) {
  PlaceOne(*this, SaveData, other, Speed, total, _SpawnPoints_Stack, _PetObjects, _PetShownUntil,
           animal_Capture_Place_SaveData);
}

// Steps of one placement; returns what happened so the hand-over and the restore can react.
static Placed PlaceOne(Animal_Capture_Place_Handler& cage, bool SaveData, GameObject* other, float Speed,
                       float total, std::vector<Path_Info*>& stack, std::vector<Animal_Pet_Handler*>& pets,
                       std::vector<double>& shownUntil, Animal_Capture_Place_SaveData& data) {
  if (stack.empty()) {
    Logs::Print("Error ------- Stack is Empty");
    return Placed::NoSpot;
  }
  Path_Info* spot = stack.back();
  stack.pop_back();
  GameObject* obj = cage.Get_PetObject();
  Animal_Pet_Handler* pet = obj ? obj->GetComponent<Animal_Pet_Handler>() : nullptr;
  if (!pet) {
    Logs::Print("Error -------Null");
    stack.push_back(spot);  // the spot stays free: nothing stands on it
    return Placed::NoPet;
  }
  spot->Adjust_Occupation(true);
  obj->SetActive(true);
  // A delivered pet is shown once it has landed; a restored one may go at once.
  const double until = SaveData ? static_cast<double>(Time::time()) + std::max(0.0f, Speed) +
                                      std::max(0.0f, total) + std::max(0.0f, cage._Show_Duration)
                                : 0.0;
  const auto known = std::find(pets.begin(), pets.end(), pet);
  if (known == pets.end()) {
    pets.push_back(pet);
    shownUntil.push_back(until);
  } else {
    shownUntil[static_cast<size_t>(known - pets.begin())] = until;
  }
  if (SaveData) {
    ++data.CaptureCount;
    GameData::Animal_CapturePlace.Set_AnimalCapturePlace(
        cage._AnimalData_ScriptableObject ? cage._AnimalData_ScriptableObject->Id : 0, cage._Id, data);
  }
  pet->path = spot;
  Transform* t = pet->transform();
  Tween::Pause(t);
  if (other) {
    t->SetParent(other->transform(), false);
    t->SetLocalPosition(Vec3(0));
    t->SetLocalRotation(Quat(1, 0, 0, 0));
    t->SetLocalScale(Vec3(1));
  }
  t->SetParent(spot->transform(), true);
  if (Speed > 0) {
    Tween::DOLocalJump(t, Vec3(0), 3, 1, Speed).SetDelay(total).SetEase(Ease::Linear);
    Tween::DOLocalRotate(t, Vec3(0), Speed, RotateMode::Fast).SetDelay(total).SetEase(Ease::Linear);
    t->SetLocalScale(Vec3(0));
    Tween::DOScale(t, Vec3(1), Speed).SetDelay(total).SetEase(Ease::OutBack);
  } else {
    t->SetLocalPosition(Vec3(0));
    t->SetLocalRotation(Quat(1, 0, 0, 0));
    t->SetLocalScale(Vec3(1));
  }
  cage.UpdateUI();
  pet->SetTimer(Speed + total + 0.1f);
  return Placed::Yes;
}

void Animal_Capture_Place_Handler::ReProductionCheck() {
  _ReproductionCheck = true;
  const int wanted = animal_Capture_Place_SaveData.CaptureCount;
  while (static_cast<int>(_PetObjects.size()) < wanted) {
    const Placed r = PlaceOne(*this, false, nullptr, 0, 0, _SpawnPoints_Stack, _PetObjects, _PetShownUntil,
                              animal_Capture_Place_SaveData);
    if (r == Placed::Yes) continue;
    if (r == Placed::NoPet) {
      // The pet pool is not serving yet: the saved animals are kept and placed a second later.
      _ReproductionCheck = false;
      SetTimer(1);
    } else {
      // More saved than the cage has spots: only what it can show is in it.
      animal_Capture_Place_SaveData.CaptureCount = static_cast<int>(_PetObjects.size());
      Save();
      UpdateUI();
    }
    break;
  }
}

// Asks the Tiger_Events group; being virtual, it is the one method a derived cage has to replace
// to draw from another pool.
GameObject* Animal_Capture_Place_Handler::Get_PetObject() {
  return Static_Events::Animals.Tiger_Events.Get_PetObject();
}

// Reads the carried count from GameData on each call, so the hand-over loop sees it fall as
// animals are given up.
bool Animal_Capture_Place_Handler::CanCapture() const {
  if (!_AnimalData_ScriptableObject) return false;
  return GameData::Get_Animal(_AnimalData_ScriptableObject->Id) > 0 && !_SpawnPoints_Stack.empty();
}

void Animal_Capture_Place_Handler::_On_TriggerEnter(GameObject* other) {
  if (!CanCapture()) return;
  if (!other || !other->CompareTag(Tags::Character_Detection)) return;
  _CharacterDetection = other;
  float delay = 0;
  int handed = 0;
  while (CanCapture()) {
    // The cage's record and the carried count change together or not at all.
    SettingsStore::Batch batch(SettingsStore::Current());
    // Only an animal that really stands in the cage leaves the keeper's count; every placement
    // takes a spot, so the loop ends even when nothing lowers the carried count.
    if (PlaceOne(*this, true, other, 1, delay, _SpawnPoints_Stack, _PetObjects, _PetShownUntil,
                 animal_Capture_Place_SaveData) != Placed::Yes)
      break;
    Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter.CaptureUpdate(1, _AnimalData_ScriptableObject);
    delay += 0.25f;
    ++handed;
  }
  Static_Events::Tutorial.Complete(gameObject());
  // The waiting customers are served once the last pet has landed and been shown.
  SetTimer(1 + 0.25f * static_cast<float>(handed) + (handed > 0 ? std::max(0.0f, _Show_Duration) : 0.0f));
}

Animal_Pet_Handler* Animal_Capture_Place_Handler::Get_Animal() {
  // The newest pet that is done showing goes first.
  const double now = static_cast<double>(Time::time());
  size_t i = _PetObjects.size();
  while (i > 0 && _PetShownUntil[i - 1] > now) --i;
  if (i == 0) return nullptr;
  Animal_Pet_Handler* pet = _PetObjects[i - 1];
  _PetObjects.erase(_PetObjects.begin() + static_cast<std::ptrdiff_t>(i - 1));
  _PetShownUntil.erase(_PetShownUntil.begin() + static_cast<std::ptrdiff_t>(i - 1));
  animal_Capture_Place_SaveData.CaptureCount = std::max(0, animal_Capture_Place_SaveData.CaptureCount - 1);
  Save();
  UpdateUI();
  if (pet && pet->path) {
    Path_Info* spot = pet->path;
    spot->Adjust_Occupation(false);
    if (std::find(_SpawnPoints_Stack.begin(), _SpawnPoints_Stack.end(), spot) == _SpawnPoints_Stack.end())
      _SpawnPoints_Stack.push_back(spot);
    pet->path = nullptr;
  }
  return pet;
}

void Animal_Capture_Place_Handler::Upgrade() {
  ++animal_Capture_Place_SaveData.TotalCaptureCount;
  Save();
  UpdateUI();
  // Has to follow the increment: going from 3 to 4 is what brings the spot at index 3 onto the
  // stack.
  RefreshSpawnList();
}

// Looks from the highest index down and only reads the occupation, so the returned spot is not
// reserved.
Path_Info* Animal_Capture_Place_Handler::Get_Waypoint() const {
  for (size_t i = _SpawnPoints.size(); i-- > 0;)
    if (_SpawnPoints[i] && !_SpawnPoints[i]->IsOccupied()) return _SpawnPoints[i];
  return nullptr;
}

// Shows text such as "3/5" with a full flag; `>=` also reports full when the count is above the
// capacity.
void Animal_Capture_Place_Handler::UpdateUI() {
  if (!_Cage_Communicator || !_Cage_Communicator->Pub_Cage_UI_Handler) return;
  const Animal_Capture_Place_SaveData& d = animal_Capture_Place_SaveData;
  _Cage_Communicator->Pub_Cage_UI_Handler->UpdateUI(
      std::to_string(d.CaptureCount) + "/" + std::to_string(d.TotalCaptureCount),
      d.CaptureCount >= d.TotalCaptureCount,
      _AnimalData_ScriptableObject ? _AnimalData_ScriptableObject->Icon : nullptr);
}
