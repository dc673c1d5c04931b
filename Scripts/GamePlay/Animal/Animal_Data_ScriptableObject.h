// Settings of one animal species: its number (key of the carried count and of its cages), the
// carrying limit and the upgrade that raises it, the weapon that catches it, its wild and pet
// templates, speeds, damage, health, HUD icon, customer price and sounds.
#pragma once

#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Reflect/Asset.h"

class GameObject;
class Sprite;
class Integer_ScriptableObject;
class UpgradePanelScriptableObject;
class Upgrade_Data_Container_ScriptableObject;
class Animal_Sounds_ScriptableObject;

class Animal_Data_ScriptableObject : public ScriptableObject {
 public:
  // How many of this species the keeper may carry at the carrying upgrade's saved level:
  // from MinMaxMaximumCaptureAllowed.x (level 0) up to .y (last level), rounded down.
  int MaximumCaptureLimit();
  // The keeper carries as many as allowed.
  bool IsMax();
  // A saved carried count above the carrying limit was never collected (the weapon zone stops
  // at the limit): it is cut back to the limit, with a warning naming the key.
  void CheckSavedCarried();
  // What a customer pays for one animal (0 when no price is authored).
  double GivePrice() const;

  int Id = 1;
  Vec2 MinMaxMaximumCaptureAllowed{1, 10};
  UpgradePanelScriptableObject* UpgradePanelData = nullptr;
  Upgrade_Data_Container_ScriptableObject* UpgradeDataContainer = nullptr;
  Integer_ScriptableObject* _WeaponData = nullptr;
  // Templates for the species' pools when a pool has none of its own. Authored content gives
  // the pools their templates instead: an animal's template names this asset, so the asset
  // naming the template back would be a prefab reference cycle.
  GameObject* Animal_Prefab = nullptr;
  GameObject* Pet_Prefab = nullptr;
  int Damage = 1;
  float Boost = 1;
  float Full_Strength_Run_Speed = 1;
  float Full_Strength_Walkable_Speed = 1;
  float Injured_Run_Speed = 0.5f;
  float Injured_Walkable_Speed = 0.5f;
  Sprite* Icon = nullptr;
  std::vector<double> _Prices;
  Animal_Sounds_ScriptableObject* _SoundData = nullptr;
  float Pet_Distance_From_Customer = 1;
  float Line_Distance_From_Customer = 0;
  int MaxHealth = 1;
};
