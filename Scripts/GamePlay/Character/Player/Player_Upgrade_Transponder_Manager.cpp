// Player_Upgrade_Transponder_Manager.
#include "GamePlay/Character/Player/Player_Upgrade_Transponder_Manager.h"

#include <algorithm>
#include <cmath>

#include "Engine/Reflect/Registry.h"
#include "GameData/GameData.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Character/Player/Player_Data_ScriptableObject.h"
#include "GamePlay/UI/Upgrade/UpgradeHandler.h"
#include "GamePlay/UI/Upgrade/UpgradeScriptableObject.h"
#include "GamePlay/UI/Upgrade/Upgrade_Data_Container_ScriptableObject.h"
#include "GameSetting_ScriptableObject.h"
#include "Static_Events.h"

// Applies saved upgrade levels to the player's values. Upgrade looks up the saved record for a
// container id and an entry id, then chooses by entry id which value to change. Start runs it once
// for each entry present in the container, and Awake hands this object to the upgrade handler so
// that later upgrades arrive through the same method. While enabled, the object also answers two
// hub events, one returning the communicator and one collecting animal data.
WK_REGISTER(Player_Upgrade_Transponder_Manager, Upgrade_Transponder) {
  t.Field("_Container", &Player_Upgrade_Transponder_Manager::_Container);
  t.Field("_CharacterCommunicator", &Player_Upgrade_Transponder_Manager::_CharacterCommunicator);
  t.Field("_UpgradeHandler", &Player_Upgrade_Transponder_Manager::_UpgradeHandler);
  t.Field("_GameSetting", &Player_Upgrade_Transponder_Manager::_GameSetting);
  t.Field("_PlayerData", &Player_Upgrade_Transponder_Manager::_PlayerData);
}

void Player_Upgrade_Transponder_Manager::Awake() {
  // Purchases at the keeper's board come back here.
  if (_UpgradeHandler) {
    _UpgradeHandler->Set_Container(_Container);
    _UpgradeHandler->Set_UpgradeTransponder(this);
  }
}

void Player_Upgrade_Transponder_Manager::OnEnable() {
  Static_Events::Player_Upgrade.AddIn_AnimalData.Add(
      this, &Player_Upgrade_Transponder_Manager::AddIn_AnimalData_List);
  Static_Events::Player.Get_Player.Add(this, &Player_Upgrade_Transponder_Manager::Get_Player);
}

// Removes the same object and method pairs that OnEnable added, so enabling again does not
// register them twice.
void Player_Upgrade_Transponder_Manager::OnDisable() {
  Static_Events::Player_Upgrade.AddIn_AnimalData.Remove(
      this, &Player_Upgrade_Transponder_Manager::AddIn_AnimalData_List);
  Static_Events::Player.Get_Player.Remove(this, &Player_Upgrade_Transponder_Manager::Get_Player);
}

void Player_Upgrade_Transponder_Manager::Start() {
  if (!_Container) return;
  const auto& list = _Container->UpgradesData_List;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]) Upgrade(_Container->Id, list[i]->Id, static_cast<int>(i));
}

// Damage grows evenly from 1 at level 0 to `steps` at the top level, and levels beyond that are
// clamped. Level 2 of 5 gives t = 0.4 and 1 + 4 * 0.4 = 2.6, so 3. With 0 steps the division is
// skipped and the result is 1.
int Player_Upgrade_Transponder_Manager::DamageFor(int level, int steps) {
  const float t =
      steps == 0 ? 0.0f : std::clamp(static_cast<float>(level) / static_cast<float>(steps), 0.0f, 1.0f);
  // Nearest integer, an exact half to the even neighbour.
  return static_cast<int>(std::nearbyint(1.0f + static_cast<float>(steps - 1) * t));
}

void Player_Upgrade_Transponder_Manager::Upgrade(int id, int Id, int /*index*/) {
  // The leading :: picks the global Upgrade type, since inside this class the plain name means the
  // method. Without a record the current values stay as they are.
  const std::optional<::Upgrade> record = GameData::GetUpgrade(id, Id);
  if (!record || !_Container) return;
  // A missing or null entry counts as 0 steps, which DamageFor turns into damage 1.
  auto steps = [this](size_t entry) {
    const auto& list = _Container->UpgradesData_List;
    return entry < list.size() && list[entry] ? list[entry]->LevelCount() : 0;
  };
  switch (Id) {
    case 1:  // walking speed, from the second entry's price steps
      if (_CharacterCommunicator) _CharacterCommunicator->SetUpgrade(record->index, steps(1));
      break;
    case 2:  // melee damage, from the third entry's price steps
      if (_PlayerData) _PlayerData->Damage = DamageFor(record->index, steps(2));
      break;
    case 3:  // carrying capacity: the HUD re-reads the limits
      Static_Events::Animals.UI.UpdateCredentials();
      break;
    default:
      break;
  }
}

void Player_Upgrade_Transponder_Manager::AddIn_AnimalData_List(Animal_Data_ScriptableObject* data) {
  // Null is ignored and a repeated asset is kept only once.
  if (data && std::find(_AnimalData_List.begin(), _AnimalData_List.end(), data) == _AnimalData_List.end())
    _AnimalData_List.push_back(data);
}
